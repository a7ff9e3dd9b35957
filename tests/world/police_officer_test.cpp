// The officer on foot: its handlers on the event hub, the state it picks, suspicion and forgetting, bumps and the
// arrest, shooting, death and revival, and the patrol on its walk graph.
#include <gtest/gtest.h>

#include <map>

#include "platform/animator.h"
#include "platform/fps_body.h"
#include "platform/random.h"
#include "police_fixture.h"
#include "story/QuestsManager.h"
#include "support/engine_fixture.h"
#include "world/BikeManager.h"
#include "world/BikerPoliceBehaviour.h"
#include "world/BikerPoliceManager.h"
#include "world/InputControl.h"
#include "world/WonderNod.h"

using platform::Vector3;
using testing_support::PoliceCity;

namespace {

class Officers : public PoliceCity {
 protected:
  void SetUp() override {
    PoliceCity::SetUp();
    Lm().SetLevelNumber(1);
    OnlyPairs({2});
    PlacePair(2, kBase);
    PlacePlayer(kBase + Vector3{0, 0, 30});
    engine->Step();
  }
  PoliceMan& A() { return Officer(2, 0); }
  PoliceMan& B() { return Officer(2, 1); }
  static std::size_t Handlers(const void* owner) {
    return EventManager::TogglePause.CountOf(owner) + EventManager::InformCrimeToPolice.CountOf(owner) +
           EventManager::DrugTransactionHappens.CountOf(owner) + EventManager::PlayerEnterExitFromHouse.CountOf(owner);
  }
  // The officer's cone sees (or not) the player from now on, whatever its scans find.
  void Sees(PoliceMan& o, bool seen) {
    o.View->SetEnabled(false);
    o.View->IsPlayerInView = seen;
  }
  platform::Collision BumpByPlayer() {
    platform::Collision c;
    c.collider = Player().GetComponent<platform::CapsuleCollider>();
    return c;
  }
};

// Each officer holds one set of handlers while enabled and none while hidden, through deaths and scene reloads.
TEST_F(Officers, HandlersAreOnTheHubOnlyWhileEnabled) {
  const void* a = &A();
  EXPECT_EQ(Handlers(a), 4u);
  for (int i = 0; i < 3; ++i) {
    OfficerObject(2, 0).SetActive(false);
    EXPECT_EQ(Handlers(a), 0u);
    OfficerObject(2, 0).SetActive(true);
    EXPECT_EQ(Handlers(a), 4u);
  }
  A().Take_Damage(A().transform().position(), 150);
  ASSERT_TRUE(A()._isDie);
  engine->StepSeconds(31);
  EXPECT_FALSE(A()._isDie) << "back after 30 s";
  EXPECT_EQ(A().health, 100);
  EXPECT_EQ(Handlers(a), 4u) << "the revival does not subscribe again";

  Lm().OnRestartBtnClick();
  engine->Step(2);
  EXPECT_EQ(Handlers(a), 0u) << "nothing of the old scene's officers is left";
  for (PoliceMan* o : engine->FindAll<PoliceMan>(true))
    EXPECT_EQ(Handlers(o), o->object().activeInHierarchy() ? 4u : 0u);
}

TEST_F(Officers, TheDecisionFollowsWeaponsSuspicionAndTheCrimePoint) {
  PoliceManager& police = Police();
  PoliceGroup& pair = police.policeGroup[2];
  struct Case {
    const char* name;
    bool sees, weapon, shotAt, quest, suspicious, canSearch;
    float playerDistance;
    bool crimeChecked, crimeIsLetGoPoint;
    PoliceManStates expected;
  };
  using S = PoliceManStates;
  const std::vector<Case> cases = {
      {"armed, police shot at", true, true, true, false, false, true, 10, true, true, S::ShootState},
      {"armed", true, true, false, false, false, true, 10, true, true, S::GoForArrest},
      {"armed, police resting", true, true, false, false, false, false, 10, true, true, S::DefaultState},
      {"armed during a quest counts as unarmed", true, true, true, true, false, true, 10, true, true, S::DefaultState},
      {"suspect beyond the checking distance", true, false, false, false, true, true, 6.5f, true, true,
       S::PoliceChaseStat},
      {"suspect within it", true, false, false, false, true, true, 5.5f, true, false, S::SearchingPeopleState},
      {"an unchecked crime point", false, false, false, false, false, true, 30, false, false,
       S::SearchingLocationState},
      {"nothing", false, false, false, false, false, true, 30, true, true, S::DefaultState},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PoliceMan& o = A();
    Sees(o, c.sees);
    PlacePlayer(o.transform().position() + Vector3{0, 0, c.playerDistance});
    Lm().isPlayerHoldWeapon = c.weapon;
    police.isPlayerShootOnPolice = c.shotAt;
    QuestsManager::Instance()->isQuestStarted = c.quest;
    police.canSearchNow = c.canSearch;
    pair.canStartSearching = true;
    o._isPlayerSuspecious = c.suspicious;
    o._isPlayerInvolveInCrime = c.suspicious;
    pair.currentCrimePosition = o.transform().position() + Vector3{0, 0, 1};
    pair.checkedPlayerCrimePoint = c.crimeIsLetGoPoint ? pair.currentCrimePosition : Vector3{};
    pair.isCrimePointChecked = c.crimeChecked;
    pair.lastSearchTime = 0;
    o.currentState = S::DefaultState;
    o.DecideState();
    EXPECT_EQ(o.currentState, c.expected);
  }
  QuestsManager::Instance()->isQuestStarted = false;
  Lm().isPlayerHoldWeapon = false;
}

// While the pair's crime point is not where the player was last let go: sprinting anywhere in view makes a suspect,
// walking only within 15 m of the crime point. A suspect never seen again is forgotten 6 s later.
TEST_F(Officers, SprintingOrStayingNearTheCrimeMakesASuspectWhoIsForgottenUnseen) {
  PoliceGroup& pair = Police().policeGroup[2];
  InputControl& input = *Player().GetComponent<InputControl>();
  struct Case {
    const char* name;
    bool sprint;
    float fromCrime;
    bool suspect;
  };
  const std::vector<Case> cases = {{"walking near", false, 10, true},
                                   {"walking far", false, 20, false},
                                   {"sprinting far", true, 40, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PoliceMan& o = A();
    Sees(o, true);
    pair.currentCrimePosition = kBase + Vector3{0, 0, 50};
    pair.checkedPlayerCrimePoint = {};
    PlacePlayer(pair.currentCrimePosition + Vector3{c.fromCrime, 0, 0});
    input.sprintHold = c.sprint;
    o._isPlayerSuspecious = o._isPlayerInvolveInCrime = false;
    EXPECT_EQ(o.IsPlayerSuspecious(), c.suspect);
  }
  input.sprintHold = false;

  // Seen no more: forgotten 6 s after the forget routine starts.
  PoliceMan& o = A();
  ASSERT_TRUE(o._isMakingSuspeciousOff);
  Sees(o, false);
  o.IsPlayerSuspecious();
  engine->StepSeconds(5.5);
  EXPECT_TRUE(o._isPlayerInvolveInCrime);
  engine->StepSeconds(1);
  EXPECT_FALSE(o._isPlayerInvolveInCrime);
  EXPECT_FALSE(o._isPlayerSuspecious);
  EXPECT_FALSE(o._isMakingSuspeciousOff);
}

// Bumps count at most once in 5 s; contacts after a counted bump are ignored for 30 s, though the range trigger's
// stay call still counts; each bump reports a crime 3 s later; the sixth counted bump arrests at once.
TEST_F(Officers, TheSixthCountedBumpArrests) {
  PoliceMan& o = A();
  // A search of the bumping player would hold the bumps: this pair has just searched.
  Police().policeGroup[o.policeGroupNumber].canStartSearching = false;
  Police().canSearchNow = true;
  o.TogglePlayerInrange(true);
  o.OnCollisionEnter(BumpByPlayer());
  EXPECT_EQ(o._policeManHitCount, 1);
  told.clear();
  engine->StepSeconds(3.1);
  EXPECT_FALSE(told.empty()) << "a crime at the officer 3 s after the bump";
  o.OnCollisionEnter(BumpByPlayer());
  EXPECT_EQ(o._policeManHitCount, 1) << "contacts are ignored after a counted bump";
  o.PlayerStayForSpecificTime();
  EXPECT_EQ(o._policeManHitCount, 1) << "within 5 s the stay call does not count";
  engine->StepSeconds(2);
  for (int bump = 2; bump <= 5; ++bump) {
    o.PlayerStayForSpecificTime();
    EXPECT_EQ(o._policeManHitCount, bump);
    EXPECT_FALSE(Lm().isGameOver);
    engine->StepSeconds(5.1);
  }
  o.PlayerStayForSpecificTime();
  EXPECT_TRUE(Lm().isGameOver) << "the sixth";
  auto events = Events();
  EXPECT_NE(std::find(events.begin(), events.end(), "GS_police_Hit_game_over"), events.end());
}

TEST_F(Officers, BumpsAreForgotten180SecondsAfterTheFirst) {
  PoliceMan& o = A();
  // A search of the bumping player would hold the bumps: this pair has just searched.
  Police().policeGroup[o.policeGroupNumber].canStartSearching = false;
  Police().canSearchNow = true;
  o.TogglePlayerInrange(true);
  for (int i = 0; i < 3; ++i) {
    o.PlayerStayForSpecificTime();
    engine->StepSeconds(5.1);
  }
  ASSERT_EQ(o._policeManHitCount, 3);
  // The player walks off and the police rest meanwhile, so nothing else comes near.
  o.TogglePlayerInrange(false);
  Police().timeToRestAfterChecking = 1000;
  Police().StartTimerToResumeStartChecking();
  engine->StepSeconds(180 - 3 * 5.1 - 0.5);
  EXPECT_EQ(o._policeManHitCount, 3);
  engine->StepSeconds(1);
  EXPECT_EQ(o._policeManHitCount, 0);
  engine->StepSeconds(30);
  Police()._timer = 0;
  engine->Step();
  o.OnCollisionEnter(BumpByPlayer());
  EXPECT_EQ(o._policeManHitCount, 1) << "contacts count again 30 s after the last counted bump";
}

// Once the player has hurt an officer, every officer that sees the armed player shoots: six shots, then a reload of
// 5 s. A shot hits the player body, or the wall between.
// The range trigger's stay call is for the player: a partner walking beside the officer is no bump.
TEST_F(Officers, APartnerBesideTheOfficerIsNoBump) {
  engine->StepSeconds(40);
  EXPECT_EQ(A()._policeManHitCount + B()._policeManHitCount, 0);
  EXPECT_FALSE(Lm().isGameOver);
  A().PlayerStayForSpecificTime();
  EXPECT_EQ(A()._policeManHitCount, 0) << "the player is not in range";
}

TEST_F(Officers, AHurtOfficerMakesArmedOfficersShootSixShotsAReload) {
  PoliceMan& a = A();
  PoliceMan& b = B();
  platform::FirstPersonBody& body = *Player().GetComponent<platform::FirstPersonBody>();
  PlacePlayer(kBase + Vector3{0, 0, 8});
  Lm().isPlayerHoldWeapon = true;
  Police().canSearchNow = true;
  Sees(a, true);
  Sees(b, true);
  engine->Step();
  EXPECT_EQ(b.currentState, PoliceManStates::GoForArrest) << "armed, before anyone is hurt";
  a.Take_Damage(a.transform().position(), 10);
  Sees(a, false);  // only b shoots, so its shots can be counted
  engine->Step();
  EXPECT_EQ(b.currentState, PoliceManStates::ShootState);
  EXPECT_TRUE(b.pistolInHands->activeSelf());

  // Count the shots the animator fires over the next seconds by the hits the player takes.
  const int before = body.hitPoints();
  int shots = 0;
  int lastHp = before;
  double firstReload = -1;
  for (int f = 0; f < 60 * 12; ++f) {
    engine->Step();
    if (body.hitPoints() < lastHp) {
      EXPECT_EQ(lastHp - body.hitPoints(), std::min(b.currentDamage, lastHp));
      ++shots;
      lastHp = body.hitPoints();
    }
    if (b.startLoading && firstReload < 0) {
      firstReload = engine->time().time();
      EXPECT_EQ(shots, 6) << "six shots before the first reload";
    }
    if (firstReload >= 0 && engine->time().time() < firstReload + 4.9) {
      EXPECT_TRUE(b.startLoading);
    }
  }
  ASSERT_GE(firstReload, 0);
  EXPECT_GT(shots, 6) << "shooting again after the reload";
  EXPECT_LT(body.hitPoints(), before) << "the shots hit the player";

  // A wall between: the shot ends at the wall, with the impact shown there.
  Wall(kBase + Vector3{0, 1, 4}, {6, 2, 0.3f});
  const int hp = body.hitPoints();
  b.Attack();
  EXPECT_EQ(body.hitPoints(), hp);
  EXPECT_TRUE(b.spark->activeSelf());
  EXPECT_NEAR(b.spark->transform().position().z, kBase.z + 3.85f, 0.2f);
  Lm().isPlayerHoldWeapon = false;
}

TEST_F(Officers, AKilledOfficerFallsAndStandsUpWhereItLay) {
  PoliceMan& o = A();
  Vector3 where = o.transform().position();
  o.Take_Damage(where, 60);
  EXPECT_FALSE(o._isDie);
  EXPECT_TRUE(Police().isPlayerShootOnPolice);
  o.Take_Damage(where, 40);
  EXPECT_TRUE(o._isDie);
  EXPECT_FALSE(o.agent->enabled());
  engine->StepSeconds(29);
  EXPECT_TRUE(o._isDie);
  EXPECT_LT(Vector3::Distance(o.transform().position(), where), 0.01f) << "the dead do not walk";
  engine->StepSeconds(1.5);
  EXPECT_FALSE(o._isDie);
  EXPECT_EQ(o.health, 100);
  EXPECT_TRUE(o.agent->enabled());
}

// A non-leader that has fallen behind walks to its partner first; together, the pair walks on to a new node.
TEST_F(Officers, ThePairWalksTogether) {
  PoliceMan& b = B();
  // The leader stands at its node, so it waits there while its partner is away.
  Place(OfficerObject(2, 0), A()._target);
  Place(OfficerObject(2, 1), A()._target + Vector3{3, 0, 0});
  engine->Step();
  EXPECT_TRUE(b._forGroupWalk);
  EXPECT_LT(Vector3::Distance(b._target, A().transform().position()), 0.5f) << "heads for the leader";
  engine->StepSeconds(3);
  EXPECT_FALSE(b._forGroupWalk) << "together again, a new node";
  EXPECT_EQ(Police().policeGroup[2].currentNodeIndex, b.currentWonderPointIndex) << "reported to the dispatcher";
}

// The wander rule on a walk graph: a pick among the last four is drawn again, and only the fifth draw is kept
// whatever it is.
class Wander : public testing_support::EngineTest {};

TEST_F(Wander, APickAvoidsTheLastFourNodesUnlessFiveDrawsFail) {
  platform::Object& area = engine.CreateObject("Area");
  std::vector<platform::Object*> nodes;
  for (int i = 0; i < 7; ++i) {
    nodes.push_back(&engine.CreateObject("Node" + std::to_string(i), &area.transform()));
    nodes.back()->AddComponent<WonderNod>();
  }
  // Node 0 leads to every other node; node 6 leads only to 0.
  for (int i = 1; i < 7; ++i) nodes[0]->GetComponent<WonderNod>()->neighbours.emplace_back(nodes[i]);
  nodes[6]->GetComponent<WonderNod>()->neighbours.emplace_back(nodes[0]);
  platform::Random random(7);

  WalkHistory recent;
  for (int i : {1, 2, 3, 4}) recent.Enqueue(*nodes[i]);
  std::map<int, int> picks;
  for (int trial = 0; trial < 3000; ++trial) {
    WalkHistory copy = recent;
    platform::Object* pick = PickNextWonderNode(area.transform(), 0, copy, random);
    ASSERT_NE(pick, nullptr);
    ++picks[pick->transform().GetSiblingIndex()];
    EXPECT_EQ(copy.size(), WalkHistory::kKept) << "the oldest is dropped";
    EXPECT_EQ(copy.Contains(*nodes[1]), pick == nodes[1]) << "node 1 was the oldest";
  }
  // A recent node comes only when all five draws hit recent nodes: (4/6)^5, about 13 %.
  int recentPicks = picks[1] + picks[2] + picks[3] + picks[4];
  EXPECT_GT(recentPicks, 3000 * 0.08);
  EXPECT_LT(recentPicks, 3000 * 0.18);
  EXPECT_GT(picks[5], 1000);
  EXPECT_GT(picks[6], 1000);

  WalkHistory onlyWay;
  onlyWay.Enqueue(*nodes[0]);
  EXPECT_EQ(PickNextWonderNode(area.transform(), 6, onlyWay, random), nodes[0]) << "the fifth draw is taken";
  EXPECT_EQ(PickNextWonderNode(area.transform(), 9, onlyWay, random), nullptr) << "no such node";
}

}  // namespace

namespace {

// The first officer to see the player, with no other pop-up open, shows the one-time hint; never again after.
TEST_F(Officers, TheFirstSightShowsTheCopsHintOnce) {
  Police().canShowConfigrationDialog = true;
  Sees(A(), true);
  PlacePlayer(A().transform().position() + Vector3{0, 0, 8});
  engine->Step();
  ASSERT_TRUE(Refs().policeBribePanel->activeSelf());
  bool titled = false;
  for (auto* text : Refs().policeBribePanel->GetComponentsInChildren<platform::Text>(true))
    titled = titled || text->text == "THE COPS";
  EXPECT_TRUE(titled);
  EXPECT_EQ(engine->prefs().GetInt("isConfigrationDialogShown", 0), 1);
  EXPECT_FALSE(Police().canShowConfigrationDialog);
  Lm().HideNewLookConfigrationPanel();
  engine->Step();
  EXPECT_FALSE(Refs().policeBribePanel->activeSelf()) << "not shown again";
}

// A player riding away fast is left to the nearest police bike; the pair stops suspecting until it may search again.
TEST_F(Officers, AFastBikeEscapeCallsTheNearestPoliceBike) {
  BikerPoliceManager& bikers = *BikerPoliceManager::Instance();
  platform::Object& near = engine->CreateObject("NearBike");
  near.transform().SetPosition(kBase + Vector3{10, 0, 0});
  platform::Object& far = engine->CreateObject("FarBike");
  far.transform().SetPosition(kBase + Vector3{90, 0, 0});
  for (platform::Object* b : {&far, &near}) {
    b->AddComponent<BikerPoliceBehaviour>();
    bikers.BikerPolice.emplace_back(b);
  }
  platform::Object& ridden = engine->CreateObject("PlayerBike");
  ridden.AddComponent<platform::Rigidbody>().velocity = {0, 0, 6};
  BikeManager::Instance()->CurrentDrivenBike.driveableBike = &ridden;
  BikeManager::Instance()->isPlayeronBike = true;
  A()._isPlayerSuspecious = true;
  A().ChasePlayer();
  EXPECT_EQ(near.GetComponent<BikerPoliceBehaviour>()->bikerPoliceState, PoliceGenralStates::Chasing);
  EXPECT_EQ(far.GetComponent<BikerPoliceBehaviour>()->bikerPoliceState, PoliceGenralStates::Wondering);
  EXPECT_FALSE(Police().policeGroup[2].canStartSearching);
  EXPECT_FALSE(A()._isPlayerSuspecious) << "the player is let go";
  BikeManager::Instance()->isPlayeronBike = false;
}

}  // namespace

namespace {

// During the informer's cut-scene an officer who sees the player freezes the scene once and arrests a second later.
TEST_F(Officers, AnOfficerSeeingThePlayerInTheInformersSceneArrestsOnce) {
  CutSceneManager& cs = *CutSceneManager::Instance();
  cs.isCutSceneRunning = cs.isInformerCutSceneRunning = true;
  PlacePlayer(A().transform().position() + Vector3{0, 0, 8});
  Sees(A(), true);
  Sees(B(), false);
  engine->Step(3);
  EXPECT_EQ(Plays("PoliceFrezeSound"), 1) << "once";
  EXPECT_TRUE(A().pistolInHands->activeSelf()) << "it draws";
  EXPECT_FALSE(Lm().isGameOver);
  engine->StepSeconds(1.1);
  EXPECT_TRUE(Lm().isGameOver);
  EXPECT_EQ(Plays("PoliceFrezeSound"), 1);
  cs.isCutSceneRunning = cs.isInformerCutSceneRunning = false;
}

// While its pair searches someone, an officer close to the searched person stands still beside it.
TEST_F(Officers, TheSearchingPairHoldsNearThePerson) {
  PoliceManager& police = Police();
  platform::Object& person = engine->CreateObject("Person");
  person.transform().SetPosition(B().transform().position() + Vector3{0, 0, 3});
  police.isPeopleSearchComplete = false;
  police.searchingGroupNumber = 2;
  police.CurrenCheckingPerson(2, 0, &person);
  engine->Step();
  EXPECT_TRUE(B()._isHeldBySearch);
  EXPECT_FALSE(B().agent->hasPath());
  Vector3 held = B().transform().position();
  engine->StepSeconds(1);
  EXPECT_LT(Vector3::Distance(B().transform().position(), held), 0.01f);
  police.isPeopleSearchComplete = true;
  engine->StepSeconds(1);
  EXPECT_GT(Vector3::Distance(B().transform().position(), held), 0.5f) << "walks on once the search is over";
}

}  // namespace
