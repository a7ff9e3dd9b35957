// The biker police: the bikes ride their loops, hits and an armed player start a chase, the rider gets off on the
// animation's word, runs after the player and searches him, walks back and rides on; the obstacle ray, the rider's
// death and revival, and the wander points of the district entered.
#include <gtest/gtest.h>

#include <vector>

#include "mapstore/ShopManager.h"
#include "platform/animator.h"
#include "platform/bike.h"
#include "platform/fps_body.h"
#include "platform/minimap.h"
#include "platform/nav.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "police_fixture.h"
#include "shell/EventManager.h"
#include "shell/SoundManager.h"
#include "world/BikeManager.h"
#include "world/BikerPoliceBehaviour.h"
#include "world/BikerPoliceManOnFoot.h"
#include "world/BikerPoliceManager.h"
#include "world/CheckIfAgentIsInCorrectPosition.h"
#include "world/PlayerBikes.h"
#include "world/PoliceManOnFootDecider.h"
#include "world/WeaponManager.h"

namespace {

using platform::Vector3;
using S = PoliceGenralStates;

// Distance on the ground, with the height difference dropped: from (0, 0, 0) to (3, 5, 4) it gives
// 5. Figures and bikes have their origins at different heights, which would otherwise count as
// distance.
float Flat(Vector3 a, Vector3 b) {
  Vector3 d = a - b;
  d.y = 0;
  return d.Length();
}

// Reduces the city's biker police to a single bike and gives short ways to its parts. The
// accessors look their component up at each call and dereference it unchecked, so a bike without
// one of them crashes the test.
class BikerPolice : public testing_support::PoliceCity {
 protected:
  void SetUp() override {
    PoliceCity::SetUp();
    // A fatal failure in the base set-up returns from that function alone; without this check the
    // lines below would run on a city that is not there.
    if (HasFatalFailure()) return;
    OnlyPairs({});
    bike_ = Bikers().BikerPolice.at(0).get();
    // The other bikes are switched off so that what a test measures comes from one bike. They stay
    // in the manager's list.
    for (auto& b : Bikers().BikerPolice)
      if (b.get() != bike_) b->SetActive(false);
    // One frame lets the changes take effect before a test begins.
    engine->Step();
  }
  static BikerPoliceManager& Bikers() { return *BikerPoliceManager::Instance(); }
  platform::Object& BikeObject() { return *bike_; }
  BikerPoliceBehaviour& Riding() { return *bike_->GetComponent<BikerPoliceBehaviour>(); }
  PoliceManOnFootDecider& Decider() { return *bike_->GetComponent<PoliceManOnFootDecider>(); }
  platform::BikeController& Controller() { return *bike_->GetComponent<platform::BikeController>(); }
  platform::LightBar& Lights() { return *bike_->GetComponent<platform::LightBar>(); }
  // The rider on foot is an object of his own, reached through the bike's decider. He is inactive
  // while the seated figure is shown, so his components can be read then but do not run.
  platform::Object& RiderObject() { return *Decider().PoliceManOnFoot; }
  BikerPoliceManOnFoot& Rider() { return *RiderObject().GetComponent<BikerPoliceManOnFoot>(); }
  platform::Animator& RiderAnimator() { return *RiderObject().GetComponent<platform::Animator>(); }
  S State() { return Riding().bikerPoliceState; }

  // The bike stands at kBase facing +z, the player `gap` metres ahead of it (off its path when `aside`).
  void Meet(float gap, bool aside = false) {
    // Turning the bike to zero angles makes z its forward axis. Meet(30) puts the player at kBase
    // + (0, 0, 30), in its path; Meet(8, true) puts him at kBase + (8, 0, 0), beside it.
    BikeObject().transform().SetPosition(kBase);
    BikeObject().transform().SetEulerAngles({0, 0, 0});
    PlacePlayer(kBase + (aside ? Vector3{gap, 0, 0} : Vector3{0, 0, gap}));
    // Two frames, so that the behaviours have seen the new positions before the caller checks or
    // changes anything.
    engine->Step(2);
  }
  // Steps until the condition holds, at most `seconds` of play; false when it never did.
  template <class F>
  bool StepUntil(F done, double seconds) {
    // Play runs at 60 steps a second, so 0.5 s is at most 30 steps. The condition is tested before
    // each step, and a condition that already holds costs no time.
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      if (done()) return true;
      engine->Step();
    }
    // Asked once more, for a condition that came true in the very last step.
    return done();
  }
  // The chase of a player standing 8 m ahead, up to the rider on foot running after him.
  void ChaseUntilTheRiderRuns() {
    // Eight metres is inside the range in which the rider gets off, so the started chase leads to
    // him on foot without the bike having to close in. The asserts leave just this helper; callers
    // must check HasFatalFailure afterwards.
    Meet(8, true);
    Riding().StartChase();
    ASSERT_TRUE(StepUntil([&] { return Decider().isPoliceManOnFoot; }, 1));
    ASSERT_TRUE(StepUntil([&] { return Rider()._startChase; }, 3)) << "the get-off animation ends";
  }
  void Arm() {
    // The list is replaced whole, so the pistol is the one weapon in the shop. SelectWeapon below
    // takes its weaponIndex, 2, and not its place in the list, 0.
    ShopManager::Instance()->weaponItems = {{.name = "Pistol", .itemPrice = 100, .isBaughted = true, .weaponIndex = 2}};
    // The bought weapons are configured first, since the selection depends on them.
    WeaponManager::Instance()->ConfigureBaughtedWeapons();
    WeaponManager::Instance()->SelectWeapon(2);
    // Time for the weapon to come into the hand; the flag checked next is what the police go by.
    engine->StepSeconds(1);
    ASSERT_TRUE(Lm().isPlayerHoldWeapon);
  }

  platform::Object* bike_ = nullptr;
};

TEST_F(BikerPolice, AWanderingBikeRidesItsLoopDarkAndDimmedAtMarchingSpeed) {
  platform::Object& loop = *Riding().wanderPointParent;
  ASSERT_EQ(Riding()._numOfNodes, loop.transform().childCount());
  // Starting on the loop's first point spares the test a ride of unknown length from where the
  // bike was placed.
  BikeObject().transform().SetPosition(loop.transform().GetChild(0).position());
  // Holds the node the bike is heading for at the start, then one entry for each change of it.
  std::vector<int> visited{Riding()._currentIndex};
  float fastest = 0;
  // Forty seconds of play, 2400 steps. The highest speed is kept because the last one could be
  // read in a bend.
  for (int i = 0; i < 60 * 40; ++i) {
    engine->Step();
    fastest = std::max(fastest, Controller().speed());
    if (Riding()._currentIndex != visited.back()) visited.push_back(Riding()._currentIndex);
  }
  // Five entries are four changes of node; fewer would leave too little to judge the order by.
  ASSERT_GE(visited.size(), 5u) << "around the loop and on";
  // Starts at 1 to compare each node with the one before. On a loop of 4 nodes, 3 must be followed
  // by (3 + 1) % 4 = 0.
  for (std::size_t i = 1; i < visited.size(); ++i)
    EXPECT_EQ(visited[i], (visited[i - 1] + 1) % Riding()._numOfNodes) << "in child order, back to 0 after the last";
  EXPECT_NEAR(fastest, Bikers().maxSpeedMarch, 0.1f);
  EXPECT_FALSE(Lights().on());
  EXPECT_LT(BikeObject().GetComponent<platform::MapItem>()->color.a, 1) << "dimmed";
  EXPECT_EQ(State(), S::Wondering);
}

// The hits are handed to HitByPlayer directly, with no frames between them, so the strengths are
// exact and the hit timer cannot run down inside a case.
TEST_F(BikerPolice, HardOrRepeatedHitsStartTheChase) {
  struct Case {
    const char* what;
    float timeLimitToHit, maxHits;
    std::vector<float> hits;
    bool chases;
  };
  // The limit must be exceeded, not met: with a maximum of 2 the third hit chases and the second
  // does not. At a maximum of 0 one counted hit would be enough, so the row of 9.9 shows that such
  // bumps are not counted. A hit of 20 chases even with counting switched off by a time limit of
  // 0.
  const Case cases[] = {
      {"counting off", 0, 2, {12, 12, 12, 12}, false},
      {"the third counted hit", 5, 2, {12, 12, 12}, true},
      {"two counted hits", 5, 2, {12, 12}, false},
      {"soft bumps", 5, 0, {9.9f, 9.9f, 9.9f}, false},
      {"one hard hit", 0, 2, {20}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // State and count live on the one behaviour that all cases share, so they are put back before
    // each; the two limits sit on the manager.
    Riding().bikerPoliceState = S::Wondering;
    Riding()._numberOfHits = 0;
    Bikers().timeLimitToHit = c.timeLimitToHit;
    Bikers().maxNumberOfHitBeforeChase = c.maxHits;
    for (float h : c.hits) Riding().HitByPlayer(h);
    EXPECT_EQ(State(), c.chases ? S::Chasing : S::Wondering);
  }
  // Counted hits never expire: the timer runs down and the count stays.
  Riding().bikerPoliceState = S::Wondering;
  // The maximum is still 2 from the last case, so the single hit of 15 is counted without starting
  // a chase.
  Riding()._numberOfHits = 0;
  Bikers().timeLimitToHit = 5;
  Riding().HitByPlayer(15);
  // A counted hit sets the timer to the full time limit.
  EXPECT_EQ(Riding()._timer, 5);
  // One second more than the limit: the timer must stop at 0 and not run below it.
  engine->StepSeconds(6);
  EXPECT_EQ(Riding()._timer, 0);
  EXPECT_EQ(Riding()._numberOfHits, 1);
}

TEST_F(BikerPolice, ABumpAt25ThrowsTheRiderAndTheBikeChasesAfterHisRest) {
  // Thirty metres is outside the get-off range, so the bike's chase can be seen with the rider
  // still seated.
  Meet(30);
  // Built by hand with just the speed filled in, which spares the test a real crash at exactly 25.
  platform::Collision bump;
  bump.relativeSpeed = 25;
  Riding().OnCollisionEnter(bump);
  EXPECT_TRUE(Controller().crashed());
  EXPECT_EQ(State(), S::Wondering);
  // Looks shortly before and shortly after the end of the rest: 0.2 s before it the bike must
  // still be idle, and 0.4 s later, 0.2 s past it, the chase must be on.
  engine->StepSeconds(Controller().crashRestTime - 0.2);
  EXPECT_EQ(State(), S::Wondering);
  engine->StepSeconds(0.4);
  EXPECT_FALSE(Controller().crashed());
  EXPECT_EQ(State(), S::Chasing);
  EXPECT_EQ(Riding()._target.get(), &Player());
  EXPECT_TRUE(Lights().on());
  EXPECT_EQ(Controller().topSpeed, Bikers().maxSpeedChase);
  // A bump while the rider is off the bike counts for nothing.
  Riding().bikerPoliceState = S::ChasingOnFoot;
  // The state is set by hand while the rider is in fact seated, so the state alone decides that
  // the same bump of 25 is ignored.
  Riding().OnCollisionEnter(bump);
  EXPECT_FALSE(Controller().crashed());
}

TEST_F(BikerPolice, AnArmedPlayerComingIntoTheGetOffRangeIsChasedAtOnce) {
  // The weapon is in hand before the player comes near, so entering the range is the one thing
  // that can start the chase.
  Arm();
  // A failed assert inside Arm ends Arm and not this test.
  if (HasFatalFailure()) return;
  Meet(30, true);
  ASSERT_EQ(State(), S::Wondering);
  // From 30 m to 8 m. No hit and no StartChase are involved.
  PlacePlayer(kBase + Vector3{8, 0, 0});
  engine->Step(2);
  EXPECT_TRUE(Riding().attackedByPlayer);
  // Not compared with Chasing, because within these two frames the state can already have moved on
  // to the chase on foot.
  EXPECT_NE(State(), S::Wondering);
  EXPECT_TRUE(Decider().isPoliceManOnFoot) << "and the rider gets off to face him";
}

TEST_F(BikerPolice, TheRiderGetsOffOnTheAnimationsWordAndRunsAtTwiceTheRunningSpeed) {
  Meet(8, true);
  Riding().StartChase();
  // Two frames are enough to begin getting off and far too few for the animation to end, so the
  // checks below see the state in between.
  engine->Step(2);
  EXPECT_TRUE(Decider().isPoliceManOnFoot);
  EXPECT_EQ(State(), S::ChasingOnFoot);
  EXPECT_TRUE(RiderObject().activeSelf());
  EXPECT_FALSE(Decider().PoliceManOnBike->activeSelf());
  EXPECT_TRUE(RiderAnimator().IsInState(BikerPoliceManOnFoot::kGetOffBikeState));
  // While he gets off, the animation itself moves the figure.
  EXPECT_TRUE(RiderAnimator().applyRootMotion);
  EXPECT_FALSE(Rider()._startChase) << "not before the animation ends";
  EXPECT_EQ(Controller().speed(), 0);
  EXPECT_FALSE(Controller().canDrive);
  EXPECT_FALSE(Lights().on());
  // Kinematic, so that physics neither tips nor pushes the bike while nobody rides it.
  EXPECT_TRUE(BikeObject().GetComponent<platform::Rigidbody>()->isKinematic);

  // The end of the animation is what hands him over from the animation to the navigation agent.
  ASSERT_TRUE(StepUntil([&] { return Rider()._startChase; }, 2));
  auto* agent = RiderObject().GetComponent<platform::NavAgent>();
  EXPECT_TRUE(agent->isActiveAndEnabled());
  EXPECT_FLOAT_EQ(agent->speed, 2 * Police().PoliceManRunningSpeed());
  EXPECT_TRUE(RiderObject().GetComponent<platform::CapsuleCollider>()->enabled());
  // Root motion has to be off by now, or the animation and the agent would both move him.
  EXPECT_FALSE(RiderAnimator().applyRootMotion);
  EXPECT_TRUE(RiderAnimator().GetBool("Running"));
  EXPECT_EQ(Plays(SoundManager::Instance()->policeAlartSound->clip), 1);
  Vector3 bikeAt = BikeObject().transform().position();
  // He starts from a bike 8 m away from the player, so less than 7 m after half a second means he
  // has gained ground.
  engine->StepSeconds(0.5);
  EXPECT_LT(Flat(RiderObject().transform().position(), Player().transform().position()), 7) << "he runs at the player";
  EXPECT_LT(Flat(BikeObject().transform().position(), bikeAt), 1e-3f) << "his bike stands";
}

TEST_F(BikerPolice, TheRiderSearchesThePlayerOnceWithinTwoMetresThenRidesOnWithoutChasing) {
  ChaseUntilTheRiderRuns();
  if (HasFatalFailure()) return;
  CutSceneManager& cs = *CutSceneManager::Instance();
  // Near enough: the arrest is asked for once, however many frames he stays near.
  ASSERT_TRUE(StepUntil([&] { return Rider().IsCallPending(BikerPoliceManOnFoot::kArrestPlayer); }, 3));
  // The arrest is a delayed call. Half a second later he is still near and it is still waiting, so
  // staying near has not set it off early.
  engine->StepSeconds(0.5);
  EXPECT_TRUE(Rider().IsCallPending(BikerPoliceManOnFoot::kArrestPlayer));
  ASSERT_TRUE(StepUntil([&] { return cs.isCutSceneRunning; }, 1.2));
  // The player carries nothing, so the search without a find is the scene that runs.
  EXPECT_TRUE(cs.isDealerCheckingNoDrugsCutSceneRunning);
  EXPECT_FALSE(Rider().IsCallPending(BikerPoliceManOnFoot::kArrestPlayer));
  EXPECT_FALSE(Rider()._startChase);
  // The figure is hidden by its renderers while the scene plays and the object stays active.
  // Passing true includes inactive children, so a part that is switched off is checked as well.
  for (auto* r : RiderObject().GetComponentsInChildren<platform::Renderer>(true)) EXPECT_FALSE(r->enabled());

  ASSERT_TRUE(StepUntil([&] { return !cs.isCutSceneRunning; }, 8)) << "the clean search ends";
  // The search is remembered on the rider, and that decides what the bike does once he is back on
  // it.
  EXPECT_TRUE(Rider()._arrested);
  // The same flag that sent him after the player lets him move again, this time towards his bike.
  EXPECT_TRUE(Rider()._startChase);
  EXPECT_TRUE(RiderObject().transform().GetChild(3).object().GetComponent<platform::Renderer>()->enabled());
  ASSERT_TRUE(StepUntil([&] { return !Decider().isPoliceManOnFoot; }, 10)) << "back to the bike and on";
  EXPECT_FALSE(RiderObject().activeSelf());
  EXPECT_TRUE(Decider().PoliceManOnBike->activeSelf());
  EXPECT_EQ(State(), S::Wondering) << "a searched player is not chased again";
  EXPECT_FALSE(cs.isCutSceneRunning);
  engine->StepSeconds(2);
  // The bike was made kinematic and barred from driving when he got off; a speed above 0 shows
  // that both were undone.
  EXPECT_GT(Controller().speed(), 0) << "it rides on";
}

TEST_F(BikerPolice, AnArrestDueWhileTheGameIsPausedWaitsForPlayToGoOn) {
  ChaseUntilTheRiderRuns();
  if (HasFatalFailure()) return;
  // The pause must fall between the asking and the arrest, so the test waits for the pending call
  // first.
  ASSERT_TRUE(StepUntil([&] { return Rider().IsCallPending(BikerPoliceManOnFoot::kArrestPlayer); }, 3));
  Lm().isGamePaused = true;
  // Longer than the delay of the arrest, so the call comes due during the pause. It is used up
  // without a scene and is not kept for later.
  engine->StepSeconds(2);
  EXPECT_FALSE(CutSceneManager::Instance()->isCutSceneRunning);
  EXPECT_FALSE(Rider().IsCallPending(BikerPoliceManOnFoot::kArrestPlayer));
  // Because he goes on acting, he can ask for the arrest anew once play resumes, which is how the
  // scene below comes about.
  EXPECT_TRUE(Rider()._startChase) << "he still acts";
  Lm().isGamePaused = false;
  EXPECT_TRUE(StepUntil([&] { return CutSceneManager::Instance()->isCutSceneRunning; }, 3));
}

TEST_F(BikerPolice, TheRiderGoesForThePlayersBikeAndTurnsBackAtTheHouse) {
  // Index 1 is the same bike in the shop's list and in playerBikes, so the bike bought here is the
  // one mounted below. It is bought before the chase, as the seconds waited next would otherwise
  // let the rider reach the player.
  ShopManager::Instance()->bikeShopItems[1].isBaughted = true;
  engine->StepSeconds(3);
  ChaseUntilTheRiderRuns();
  if (HasFatalFailure()) return;
  // The player gets on his bike beside the rider: the rider now goes for the bike.
  platform::Object& parked = *Refs().playerBikes[1].nonDriveableBike;
  // Beside the player, so that mounting does not carry him away from the rider.
  parked.transform().SetPosition(Player().transform().position() + Vector3{1, 0, 0});
  parked.GetComponent<PlayerNonDriveableBike>()->PickUpItem();
  engine->Step(2);
  ASSERT_TRUE(BikeManager::Instance()->isPlayeronBike);
  // The bike behaviour answers with the driveable bike instead of the player while he rides, and
  // the rider's own target must follow that answer.
  EXPECT_EQ(Riding().GetActivePlayer(), Refs().playerBikes[1].driveableBike.get());
  EXPECT_EQ(Rider()._target.get(), Refs().playerBikes[1].driveableBike.get());
  // On foot again, so that the house is the only reason left for the rider to turn back.
  BikeManager::Instance()->PlayerGetoutFromBike();
  engine->Step();
  // In the house the rider gives up and walks back.
  Rider().CancelCall(BikerPoliceManOnFoot::kArrestPlayer);
  // The arrest that may have been pending was cancelled just before; had it come due, its scene
  // would spoil the check that no search takes place.
  Lm().isPlayerInHouse = true;
  ASSERT_TRUE(StepUntil([&] { return !Decider().isPoliceManOnFoot; }, 10));
  EXPECT_FALSE(CutSceneManager::Instance()->isCutSceneRunning);
  EXPECT_EQ(State(), S::Chasing) << "he would chase again: the player is still in the chase range";
}

TEST_F(BikerPolice, AKilledRiderLiesDeadAndStandsUpFiveSecondsAfterThePlayerLeavesHisRange) {
  ChaseUntilTheRiderRuns();
  if (HasFatalFailure()) return;
  engine->StepSeconds(0.4);  // away from his bike
  // Two hits of 60: the first turns him to attack and marks the bike and the whole police as
  // attacked, the second kills him.
  Rider().Take_Damage({}, 60);
  EXPECT_EQ(Rider().myState, S::Attacking);
  EXPECT_TRUE(Riding().attackedByPlayer);
  EXPECT_TRUE(Police().isPlayerShootOnPolice);
  Rider().Take_Damage({}, 60);
  EXPECT_TRUE(Rider()._isDie);
  EXPECT_EQ(Rider().myState, S::Dead);
  // The agent is off so that navigation does not move the body.
  EXPECT_FALSE(RiderObject().GetComponent<platform::NavAgent>()->enabled());
  Vector3 fell = RiderObject().transform().position();
  // Twice the time he needs to stand up, which shows that the wait does not begin while the player
  // is near.
  engine->StepSeconds(10);
  EXPECT_TRUE(Rider()._isDie) << "he lies while the player is near";

  // Taken before he stands up. A second subscription would make one pause reach him twice.
  const std::size_t handlers = EventManager::TogglePause.size();
  PlacePlayer(kBase + Vector3{0, 0, 200});
  // The player's absence is noticed with a delay of up to about half a second, hence the small
  // margin on top.
  engine->StepSeconds(0.5 + 0.2);
  EXPECT_FALSE(Rider()._playerInRange);
  // By now 5.2 s have passed since the player left and he still lies; he must be up by 5.7 s. The
  // five seconds thus count from when the absence is noticed and not from the move itself.
  engine->StepSeconds(4.5);
  EXPECT_TRUE(Rider()._isDie);
  ASSERT_TRUE(StepUntil([&] { return !Rider()._isDie; }, 0.5));
  EXPECT_EQ(Rider().health, BikerPoliceManOnFoot::kFullHealth);
  EXPECT_TRUE(RiderObject().GetComponent<platform::NavAgent>()->enabled());
  EXPECT_FALSE(RiderAnimator().GetBool("isAttack"));
  EXPECT_TRUE(RiderAnimator().GetBool("Idle"));
  // Standing up does not send him back to his bike; compared on the ground, since lying and
  // standing may differ in height.
  EXPECT_LT(Flat(RiderObject().transform().position(), fell), 0.5f) << "where he fell";
  EXPECT_EQ(EventManager::TogglePause.size(), handlers) << "standing up does not subscribe him again";
  EXPECT_TRUE(Rider().subscribed());
}

TEST_F(BikerPolice, TheRiderShootsBackAtAnArmedAttacker) {
  ChaseUntilTheRiderRuns();
  if (HasFatalFailure()) return;
  // The player arms himself after the chase has begun, so the rider got off for an unarmed one.
  Arm();
  if (HasFatalFailure()) return;
  // A light hit, enough to make him an attacker without killing him.
  Rider().Take_Damage({}, 10);
  PlacePlayer(RiderObject().transform().position() + Vector3{0, 0, 6});
  engine->Step();
  EXPECT_EQ(Rider().myState, S::Attacking);
  EXPECT_TRUE(Rider().pistolInHands->activeSelf());
  // He stands still to shoot; the agent is stopped but not switched off, as it would be on a dead
  // rider.
  EXPECT_TRUE(RiderObject().GetComponent<platform::NavAgent>()->isStopped);
  auto& body = *Player().GetComponent<platform::FirstPersonBody>();
  const int before = body.hitPoints();
  // The shot hangs on an event of the attack animation. Firing it by hand gives exactly one shot,
  // whose damage has landed when the call returns.
  RiderAnimator().FireEvent(BikerPoliceManOnFoot::kAttack);
  EXPECT_EQ(body.hitPoints(), before - Rider().currentDamage);
  EXPECT_EQ(Rider().currentDamage, Police().PoliceGunDamage() + BikerPoliceManOnFoot::kExtraDamage);
  // Six shots and the magazine reloads for 5 s.
  for (int i = 0; i < 5; ++i) RiderAnimator().FireEvent(BikerPoliceManOnFoot::kAttack);
  // One shot above and five in the loop make the six. The frame is needed for the empty magazine
  // to show in the animator.
  engine->Step();
  EXPECT_TRUE(RiderAnimator().GetBool("isLoading"));
  // Slightly more than the 5 s of the reload, after which he goes back to attacking.
  engine->StepSeconds(5.2);
  EXPECT_FALSE(RiderAnimator().GetBool("isLoading"));
  EXPECT_TRUE(RiderAnimator().GetBool("isAttack"));
}

TEST_F(BikerPolice, SomethingAheadStopsTheBikeDeadUntilTheWayIsClear) {
  BikeObject().transform().SetPosition(kBase);
  BikeObject().transform().SetEulerAngles({0, 0, 0});
  // Straight ahead and 40 m away, so the bike drives along z and the rider has no cause to get
  // off.
  PlacePlayer(kBase + Vector3{0, 0, 40});
  Riding().StartChase();
  engine->StepSeconds(1);
  // A standing bike would pass the checks for a stop below without having stopped.
  ASSERT_GT(Controller().speed(), 2);
  Vector3 at = BikeObject().transform().position();
  // Centred 4 m ahead and 1 m up, across the bike's path, where the ray meets it.
  platform::Object& wall = Wall(at + Vector3{0, 1, 4}, {6, 2, 0.5f});
  // A single frame: the bike loses its whole speed at once and does not brake.
  engine->Step();
  EXPECT_EQ(Controller().speed(), 0);
  EXPECT_FALSE(Controller().canDrive);
  // Measured again after the stop, so that the last movement before it does not count.
  at = BikeObject().transform().position();
  engine->StepSeconds(2);
  EXPECT_LT(Flat(BikeObject().transform().position(), at), 1e-3f);
  // The body's velocity is checked besides the controller's speed, because physics could carry the
  // bike on by itself.
  EXPECT_EQ(BikeObject().GetComponent<platform::Rigidbody>()->velocity, Vector3{});
  platform::Destroy(wall);
  engine->StepSeconds(1);
  EXPECT_TRUE(Controller().canDrive);
  EXPECT_GT(Controller().speed(), 0);
  // Paused, it stands as if blocked.
  EventManager::CallTogglePause(true);
  // The pause comes through the event here and not through the level manager's flag, so it also
  // tests that the behaviour is subscribed.
  engine->Step();
  EXPECT_EQ(Controller().speed(), 0);
  EventManager::CallTogglePause(false);
}

TEST_F(BikerPolice, ALeftChaseRangeEndsTheChaseASecondLater) {
  // Beside the bike and 30 m off: inside the chase range, outside the one for getting off.
  Meet(30, true);
  Riding().StartChase();
  engine->Step();
  PlacePlayer(kBase + Vector3{300, 0, 0});
  // Half a second outside is too short; together with the 0.7 s below it makes 1.2 s, past the
  // limit of one second.
  engine->StepSeconds(0.5);
  EXPECT_EQ(State(), S::Chasing);
  engine->StepSeconds(0.7);
  EXPECT_EQ(State(), S::Wondering);
  // Back in range before the second is up: the chase goes on.
  Meet(30, true);
  Riding().StartChase();
  PlacePlayer(kBase + Vector3{300, 0, 0});
  // Outside for 0.3 s, so the end of the chase is already on its way when he returns.
  engine->StepSeconds(0.3);
  PlacePlayer(kBase + Vector3{30, 0, 0});
  // Well beyond the moment at which that end would have come, so it must have been dropped and not
  // merely put off for a few frames.
  engine->StepSeconds(1.5);
  EXPECT_EQ(State(), S::Chasing);
}

TEST_F(BikerPolice, AfterARevivedPlayerARiderLeftOffHisBikeWalksBackToIt) {
  ChaseUntilTheRiderRuns();
  if (HasFatalFailure()) return;
  // Called directly in place of the player's death and revival, while the rider is in the middle
  // of his run.
  Police().MakePolicesNormal();
  engine->StepSeconds(2.2);
  EXPECT_EQ(Rider().myState, S::Wondering);
  // This flag decides what follows once he is back on the bike. With it cleared he wanders on,
  // unlike after the turn at the house, where the chase is taken up again.
  EXPECT_FALSE(Rider()._chaseAfterGettingOnBike);
  ASSERT_TRUE(StepUntil([&] { return !Decider().isPoliceManOnFoot; }, 10));
  EXPECT_EQ(State(), S::Wondering);
}

TEST_F(BikerPolice, TheDistrictEnteredGivesTheBikersItsWanderPoints) {
  // Gathers the expected points from the scene: the bikers are the second set of a district, and
  // their loops are read bike by bike in child order. The lists are compared in order, so the
  // manager has to fill its own the same way.
  auto loopPoints = [&](std::vector<platform::Ref<platform::Object>>& sets) {
    std::vector<platform::Object*> points;
    platform::Transform& set = sets.at(1)->transform();
    for (int i = 0; i < set.childCount(); ++i)
      if (auto* b = set.GetChild(i).object().GetComponent<BikerPoliceBehaviour>())
        for (int p = 0; p < b->wanderPointParent->transform().childCount(); ++p)
          points.push_back(&b->wanderPointParent->transform().GetChild(p).object());
    return points;
  };
  // Plain pointers, so that the comparison is about the same objects and not about equal
  // positions.
  auto listed = [&] {
    std::vector<platform::Object*> out;
    for (auto& p : Bikers().BikerPoliceWonderPoint) out.push_back(p.get());
    return out;
  };
  // Moves the player to the other district. The change runs over several frames, hence the seconds
  // of play before the index is read.
  Lm().LoadCityRoutines();
  engine->StepSeconds(5);
  ASSERT_EQ(GameManager::Instance().CityIndex, 2);
  // Guards the comparison below, which two empty lists would pass.
  EXPECT_FALSE(listed().empty());
  EXPECT_EQ(listed(), loopPoints(Refs().WesternNPCs));
  // The same call leads back, so the points must be replaced again and not added to the western
  // ones.
  Lm().LoadCityRoutines();
  engine->StepSeconds(5);
  ASSERT_EQ(GameManager::Instance().CityIndex, 1);
  EXPECT_EQ(listed(), loopPoints(Refs().EasternNPCs));
  // A district without its biker set leaves the points as they are.
  Refs().WesternNPCs.resize(1);
  // With one set left there is no second one to read. The district still changes to 2, and the
  // list must keep the eastern points, neither emptied nor half filled.
  Lm().LoadCityRoutines();
  engine->StepSeconds(5);
  ASSERT_EQ(GameManager::Instance().CityIndex, 2);
  EXPECT_EQ(listed(), loopPoints(Refs().EasternNPCs));
}

}  // namespace
