// The city's people: pedestrians walking, hurrying, falling under a bike and coming back; stop-and-go walkers;
// scared runners; armed pedestrians and quest agents deciding, shooting, reloading and dying; the people tables.
#include <gtest/gtest.h>

#include "platform/animator.h"
#include "platform/bike.h"
#include "platform/fps_body.h"
#include "platform/json.h"
#include "platform/minimap.h"
#include "shell/effects/AnimateGlow.h"
#include "police_fixture.h"
#include "story/GangstersManager.h"
#include "trade/TradeTables.h"
#include "world/ArmedPedestrians.h"
#include "world/BikeManager.h"
#include "world/Door.h"
#include "world/WeaponManager.h"
#include "world/Pedestrians.h"
#include "world/PeopleTables.h"
#include "world/ScaredAndRun.h"

using platform::Vector3;
using testing_support::PoliceCity;

namespace {

// The tests take people from the loaded city by their scene names, set their fields or call their
// handlers directly, then step the engine and read the outcome. The player starts 60 units from
// kBase, where figures are often placed, so a test decides itself when he comes near. What people
// do depends on shared flags: whether the player holds a weapon, is in a house or rides a bike.
// These live in managers outside the figures and are reset after a test. Timed behaviour is
// checked just before and just after its limit.
class People : public PoliceCity {
 protected:
  void SetUp() override {
    PoliceCity::SetUp();
    OnlyPairs({});
    PlacePlayer(kBase + Vector3{0, 0, 60});
    engine->Step();
    // While the game is paused the figures stand still, so the timed tests would fail for the
    // wrong reason.
    ASSERT_FALSE(Lm().isGamePaused);
  }
  void TearDown() override {
    // The flags are put back before the base class takes the city down. The manager is looked up
    // with a null check, so a setup that failed early can still be cleaned up.
    if (BikeManager* bikes = BikeManager::Instance()) bikes->isPlayeronBike = false;
    Lm().isPlayerHoldWeapon = false;
    Lm().isPlayerInHouse = false;
    PoliceCity::TearDown();
  }
  // The component pointer is dereferenced unchecked: the named object has to exist and carry a T.
  template <class T>
  T& Figure(const std::string& name) {
    return *Obj(name).GetComponent<T>();
  }
  // Puts a figure somewhere; it walks on from there.
  void Put(platform::Object& o, Vector3 at) {
    auto* agent = o.GetComponent<platform::NavAgent>();
    // An active agent keeps a position of its own, so it is warped along with the transform;
    // otherwise it could pull the figure back. A figure whose agent is off gets only the
    // transform.
    if (agent && agent->isActiveAndEnabled()) agent->Warp(at);
    o.transform().SetPosition(at);
  }
  // Looks at direct children only; a component deeper in the hierarchy is not counted.
  template <class T>
  static int Count(platform::Object& set) {
    int n = 0;
    for (platform::Transform* child : set.transform().children())
      if (child->object().GetComponent<T>()) ++n;
    return n;
  }
  platform::FirstPersonBody& Body() { return *Player().GetComponent<platform::FirstPersonBody>(); }
  // A bike moving at `speed` and the collision its hit reports.
  platform::Collision BikeHit(float speed) {
    platform::Object& bike = engine->CreateObject("TestBike");
    // Far from the figures, so the bike cannot touch one by itself and the hit comes only from the
    // handler call.
    bike.transform().SetPosition({900, 0, 900});
    auto& controller = bike.AddComponent<platform::BikeController>();
    controller.active = false;
    controller.SetSpeed(speed);
    // The collision names the wheel's collider, not the bike's, so the handler has to find its way
    // from the child up to the controller that knows the speed.
    platform::Object& wheel = engine->CreateObject("Wheel", &bike.transform());
    platform::Collision c;
    c.collider = &wheel.AddComponent<platform::SphereCollider>();
    return c;
  }
};

// ---- the tables

TEST(PeopleTablesTest, BrokenRowsNameTheirRow) {
  // The row number counts from 0 within its own table. In the third document the empty first row
  // is accepted and the error names pedestrian 1, so a row may leave out its fields.
  struct Case {
    const char* doc;
    const char* message;
  } cases[] = {
      {R"({"pedestrians":[{"walk":{"district":"north"}}]})", "pedestrian 0: district must be"},
      {R"({"pedestrians":[{"walk":{"node":-1}}]})", "pedestrian 0: node must not be negative"},
      {R"({"pedestrians":[{},{"speed":0}]})", "pedestrian 1: speed must be above 0"},
      {R"({"armedPedestrians":[{"area":-2}]})", "armed pedestrian 0: area must not be negative"},
      {R"({"questAgents":[{"damage":-1}]})", "quest agent 0: damage must not be negative"},
      {R"({"loopWalkers":[{"points":[[0,0,0]]}]})", "loop walker 0: needs at least 2 points"},
      {R"({"runners":[{"path":[]}]})", "runner 0: needs at least 1 path point"},
      {R"({"peopleLayer":40})", "peopleLayer: a layer must be from 0 to 31"},
      {R"({"rangeRadius":0})", "rangeRadius: must be above 0"},
      {R"({"pedestrians":{}})", "expected array"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.doc);
    auto doc = platform::ParseJson<platform::Json>(c.doc);
    // The text itself has to parse, so that the error comes from the table reader and not from the
    // JSON syntax.
    ASSERT_TRUE(doc);
    try {
      // Must throw; the failure on the next line is reached only if the reader returns.
      ReadPeopleTables(*doc);
      ADD_FAILURE() << "accepted";
    } catch (const TableError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
      // Searching backwards from position 0 can match only at the very start, so this checks that
      // the message begins with the table's file name.
      EXPECT_EQ(std::string(e.what()).rfind("people.json", 0), 0u) << e.what();
    }
  }
}

// ---- both districts

TEST_F(People, EachDistrictsPedestrianSetHoldsItsPeople) {
  platform::Object& east = *Refs().EasternNPCs[0];
  platform::Object& west = *Refs().WesternNPCs[0];
  EXPECT_GT(Count<pedestrians>(east), 0);
  EXPECT_GT(Count<pedestrians>(west), 0);
  EXPECT_GT(Count<pedestriansAI>(east), 0);
  EXPECT_GT(Count<pedestriansAI>(west), 0);
  EXPECT_GT(Count<MoveBetweenPoints>(east), 0);
  EXPECT_GT(Count<MoveBetweenPoints>(west), 0);
  EXPECT_GT(Count<ScaredAndRun>(east), 0);
  EXPECT_GT(Count<ScaredAndRun>(west), 0);
  // Positions are checked for the west alone: its pedestrians have to be beyond x 250, which would
  // catch rows put under the wrong district.
  for (platform::Transform* child : west.transform().children())
    if (child->object().GetComponent<pedestrians>()) {
      EXPECT_GT(child->position().x, 250) << child->object().name << " walks the west";
    }
  EXPECT_FALSE(Obj("QuestAgents").activeSelf()) << "the agents wait for their quest";
}

// The first start puts a pedestrian on the node half-way along its graph; hiding and showing its district (the
// district switch) brings it back where it stands, with full health and a new destination.
TEST_F(People, APedestrianStartsHalfWayAndComesBackInPlaceWhenShownAgain) {
  pedestrians& p = Figure<pedestrians>("Pedestrian0");
  platform::Object& graph = *p.wonderPointParent;
  // The count fixes the half-way node: 5 / 2 in whole numbers is 2, counted from 0.
  ASSERT_EQ(graph.transform().childCount(), 5);
  EXPECT_NE(p.currentWonderPointIndex, 2) << "moved on from the half-way node";
  EXPECT_TRUE(p.once);
  // Node 0 of its row, then half-way: node 2; from there it walks to one of node 2's neighbours.
  const auto& neighbours = graph.transform().GetChild(2).object().GetComponent<WonderNod>()->neighbours;
  bool isNeighbour = false;
  // Compared by object identity, since the pedestrian's destination is the neighbour node itself
  // and not a copy of its position.
  for (auto& n : neighbours) isNeighbour |= n.get() == p.wonderPoint.get();
  EXPECT_TRUE(isNeighbour);

  engine->StepSeconds(3);
  // Leaves 70 health, so the 100 read later proves a refill and not merely that nothing had
  // happened.
  p.Take_Damage({}, 30);
  const Vector3 where = p.transform().position();
  // Hidden and shown without a step between, so the whole restart has to happen inside the
  // activation.
  Refs().EasternNPCs[0]->SetActive(false);
  Refs().EasternNPCs[0]->SetActive(true);
  EXPECT_LT(Vector3::Distance(p.transform().position(), where), 0.01f) << "no jump to the half-way node";
  EXPECT_EQ(p.health, 100);
  EXPECT_TRUE(p.wonderPoint);
  EXPECT_TRUE(p._agent->isActiveAndEnabled());
  EXPECT_FALSE(p._isDie);
}

TEST_F(People, ARangeVolumeTellsItsPedestrianWhenThePlayerIsNear) {
  pedestrians& p = Figure<pedestrians>("Pedestrian1");
  Put(p.object(), kBase);
  engine->Step();
  EXPECT_FALSE(p._isPlayerInRange);
  PlacePlayer(kBase + Vector3{2, 0, 0});
  // The range is noticed by the volume during a step, not by the placing itself. At 2 units the
  // player is inside it, at 40 outside.
  engine->StepSeconds(0.1);
  EXPECT_TRUE(p._isPlayerInRange);
  PlacePlayer(kBase + Vector3{40, 0, 0});
  engine->StepSeconds(0.1);
  EXPECT_FALSE(p._isPlayerInRange);
}

// A node without neighbours, or an index off the graph, keeps the current destination.
TEST_F(People, ANodeWithoutNeighboursKeepsTheDestination) {
  pedestrians& p = Figure<pedestrians>("Pedestrian0");
  platform::Object& dead_end = engine->CreateObject("DeadEnd");
  engine->CreateObject("Lonely", &dead_end.transform()).AddComponent<WonderNod>();
  const Vector3 destination = p._agent->destination();
  platform::Object* node = p.wonderPoint.get();
  p.wonderPointParent = &dead_end;
  // Index 0 is the one node, which has no neighbours; 7 and -1 fall outside a graph with a single
  // child. Both the target node and the agent's destination must stay as they were.
  for (int index : {0, 7, -1}) {
    p.currentWonderPointIndex = index;
    p.GotoNextPoint();
    EXPECT_EQ(p.wonderPoint.get(), node);
    EXPECT_EQ(p._agent->destination(), destination);
  }
}

// ---- pace

TEST_F(People, PedestriansHurryWhileThePlayerIsNearAndAtOnceWhenHeIsArmed) {
  pedestrians& p = Figure<pedestrians>("Pedestrian2");
  auto& animator = *p.object().transform().GetChild(0).object().GetComponent<platform::Animator>();
  const float dt = engine->time().frameDt();

  // Out of range: a fast walk comes down to 2 at once, then by 1 per 20 s to the base 1.
  p._informarSpeed = 3;
  engine->Step();
  // The tolerance is smaller than one frame's change of dt / 20, about 0.0008 at 60 frames a
  // second. The first frame may therefore make only the jump to 2 and not begin the slow decline.
  EXPECT_NEAR(p._informarSpeed, 2, 1e-4f);
  // Ten seconds at 1 per 20 s take off 0.5, from 2 to 1.5.
  engine->StepSeconds(10);
  EXPECT_NEAR(p._informarSpeed, 1.5f, 0.01f);
  // Fifteen more seconds would reach 0.75, so the exact 1 afterwards shows the lower limit
  // holding.
  engine->StepSeconds(15);
  EXPECT_FLOAT_EQ(p._informarSpeed, 1);
  EXPECT_FLOAT_EQ(p._agent->speed, 1);

  // In range: at least 1.5 at once, then 1 per 20 s up to 3; the walk animation by 1 per 40 s.
  p.PlayerInRange();
  engine->Step();
  EXPECT_NEAR(p._informarSpeed, 1.5f, 1e-4f);
  EXPECT_NEAR(p._walkingSpeedAnimator, dt / 40, 1e-5f);
  // Speed gains 20 / 20 = 1, from 1.5 to 2.5, while the animation value gains 20 / 40 = 0.5.
  engine->StepSeconds(20);
  EXPECT_NEAR(p._informarSpeed, 2.5f, 0.01f);
  EXPECT_NEAR(p._walkingSpeedAnimator, 0.5f, 0.01f);
  EXPECT_NEAR(animator.GetFloat("speed"), p._walkingSpeedAnimator, 1e-5f);
  EXPECT_NEAR(p._agent->speed, p._informarSpeed, 1e-5f);
  // Without the limit this would give 2.5 + 0.75 = 3.25.
  engine->StepSeconds(15);
  EXPECT_FLOAT_EQ(p._informarSpeed, 3) << "never above 3";

  // Out of range again: the walk animation eases back down.
  p.PlayerExitFromRange();
  // After 35 seconds in range the value is near 0.875, still below 1, so the expected drop of 4 /
  // 40 = 0.1 starts from an unlimited value.
  const float was = p._walkingSpeedAnimator;
  engine->StepSeconds(4);
  EXPECT_NEAR(p._walkingSpeedAnimator, was - 0.1f, 0.01f);

  // An armed player near: the base speed and the full walk animation at once.
  Lm().isPlayerHoldWeapon = true;
  p.PlayerInRange();
  engine->Step();
  EXPECT_FLOAT_EQ(p._informarSpeed, p._speed);
  EXPECT_FLOAT_EQ(p._walkingSpeedAnimator, 1);
  // One more frame passes before the animator and the agent are read, as the step above is checked
  // only on the pedestrian's own fields.
  engine->Step();
  EXPECT_FLOAT_EQ(animator.GetFloat("speed"), 1);
  EXPECT_FLOAT_EQ(p._agent->speed, p._speed);
}

TEST_F(People, PauseStopsAPedestrianAndItsAnimation) {
  pedestrians& p = Figure<pedestrians>("Pedestrian3");
  auto& animator = *p.object().transform().GetChild(0).object().GetComponent<platform::Animator>();
  // The event acts on the figure directly, so the checks need no step between.
  EventManager::CallTogglePause(true);
  EXPECT_TRUE(p.isPaused);
  EXPECT_TRUE(p._agent->isStopped);
  EXPECT_FALSE(animator.enabled());
  EventManager::CallTogglePause(false);
  EXPECT_FALSE(p._agent->isStopped);
  EXPECT_TRUE(animator.enabled());
  Refs().EasternNPCs[0]->SetActive(false);
  EventManager::CallTogglePause(true);
  EXPECT_FALSE(p.isPaused) << "hidden figures are off the hub";
  // The pause is lifted before the district is shown again, so the figures come back into a
  // running game.
  EventManager::CallTogglePause(false);
  Refs().EasternNPCs[0]->SetActive(true);
}

// ---- bikes and damage

TEST_F(People, AFastBikeKnocksAPedestrianDownForTwentySeconds) {
  pedestrians& p = Figure<pedestrians>("Pedestrian4");
  auto& animator = *p.object().transform().GetChild(0).object().GetComponent<platform::Animator>();
  RagDollToggle& ragdoll = *p.ragDollToggle;
  // The collider loops below would pass on an empty list without testing anything.
  ASSERT_FALSE(ragdoll.Colliders.empty());
  BikeManager::Instance()->isPlayeronBike = false;
  // A speed of 8 would be enough for a fall, so the riding flag alone prevents it.
  p.OnCollisionEnter(BikeHit(8));
  EXPECT_FALSE(p._isDie) << "only while the player rides";

  BikeManager::Instance()->isPlayeronBike = true;
  // Exactly 5 gives only the stagger and 5.1 the fall: the limit itself does not knock anyone
  // down.
  p.OnCollisionEnter(BikeHit(5));
  EXPECT_FALSE(p._isDie);
  // The trigger may still be waiting or may already have been used up by the animator, so either
  // form is accepted.
  EXPECT_TRUE(animator.GetTrigger("HitOnBack") || animator.IsInState("HitOnBack"));

  p.OnCollisionEnter(BikeHit(5.1f));
  EXPECT_TRUE(p._isDie);
  // Lying down swaps two sets of parts: the agent, the animator and the capsule go off, while the
  // ragdoll's colliders go on and its bodies are left to physics. Getting up has to reverse this,
  // or the figure would be moved by both at once.
  EXPECT_FALSE(p._agent->enabled());
  EXPECT_FALSE(animator.enabled());
  EXPECT_FALSE(p.object().GetComponent<platform::CapsuleCollider>()->enabled());
  for (auto& c : ragdoll.Colliders) EXPECT_TRUE(c->enabled());
  for (auto& b : ragdoll.Rigidbodys) EXPECT_FALSE(b->isKinematic);
  const Vector3 where = p.transform().position();

  // 19.5 s and then 20.5 s enclose the limit without depending on the exact frame.
  engine->StepSeconds(19.5);
  EXPECT_TRUE(p._isDie);
  engine->StepSeconds(1);
  EXPECT_FALSE(p._isDie);
  EXPECT_TRUE(animator.enabled());
  EXPECT_TRUE(p.object().GetComponent<platform::CapsuleCollider>()->enabled());
  for (auto& c : ragdoll.Colliders) EXPECT_FALSE(c->enabled());
  for (auto& b : ragdoll.Rigidbodys) EXPECT_TRUE(b->isKinematic);
  EXPECT_LT(Vector3::Distance(p.transform().position(), where), 1) << "up where it lay";
}

TEST_F(People, AKilledPedestrianFallsAndComesBackAfterThirtySeconds) {
  pedestrians& p = Figure<pedestrians>("Pedestrian5");
  // 60 leaves 40, and the next 40 brings health to exactly 0, which already counts as dead. A
  // further hit must not take it below 0.
  p.Take_Damage({}, 60);
  EXPECT_FALSE(p._isDie);
  EXPECT_EQ(p.health, 40);
  p.Take_Damage({}, 40);
  EXPECT_TRUE(p._isDie);
  EXPECT_FALSE(p._agent->enabled());
  p.Take_Damage({}, 40);
  EXPECT_EQ(p.health, 0) << "the dead take no more damage";
  // Speed 9 while riding would knock a living pedestrian down and switch his capsule off. The
  // capsule still being on therefore shows that the hit was ignored.
  BikeManager::Instance()->isPlayeronBike = true;
  p.OnCollisionEnter(BikeHit(9));
  EXPECT_TRUE(p._agent->object().GetComponent<platform::CapsuleCollider>()->enabled()) << "no bike hit on the dead";
  const Vector3 where = p.transform().position();
  engine->StepSeconds(29.5);
  EXPECT_TRUE(p._isDie);
  EXPECT_LT(Vector3::Distance(p.transform().position(), where), 0.01f) << "the dead do not walk";
  engine->StepSeconds(1);
  EXPECT_FALSE(p._isDie);
  EXPECT_EQ(p.health, 100);
  EXPECT_TRUE(p._agent->enabled());
}

// ---- the stop-and-go walker and the scared runner

TEST_F(People, AStopAndGoWalkerStandsFiveSecondsAtEachPointOfItsLoop) {
  MoveBetweenPoints& m = Figure<MoveBetweenPoints>("LoopWalker0");
  ASSERT_EQ(m.points.size(), 3u);
  // Wait for the start of a stop, then time it and follow the walker round its loop.
  for (int f = 0; f < 60 * 30 && m.isStay; ++f) engine->Step();
  // The first loop lets a stop already in progress run out, so this one ends on the first frame of
  // a fresh stop. Both give up after 1800 frames, 30 s at 60 frames a second, so a stuck walker
  // fails the test instead of hanging it.
  for (int f = 0; f < 60 * 30 && !m.isStay; ++f) engine->Step();
  ASSERT_TRUE(m.isStay);
  EXPECT_TRUE(m.agent->isStopped);
  const Vector3 stop = m.transform().position();
  // 4.9 s is still within the stop and 5.1 s is past it.
  engine->StepSeconds(4.9);
  EXPECT_TRUE(m.isStay);
  EXPECT_LT(Vector3::Distance(stop, m.transform().position()), 0.01f);
  engine->StepSeconds(0.2);
  EXPECT_FALSE(m.isStay);
  EXPECT_FALSE(m.agent->isStopped);
  int stops = 0;
  bool stayed = m.isStay;
  for (int f = 0; f < 60 * 90; ++f) {
    engine->Step();
    // Counts only the change from walking to standing, so a stop lasting hundreds of frames counts
    // once.
    if (m.isStay && !stayed) ++stops;
    stayed = m.isStay;
  }
  EXPECT_GE(stops, 3) << "round the loop";
  m.points.clear();
  m.GotoNextPoint();  // nothing to walk to: nothing happens
}

// An armed pedestrian walks on from node to node of its graph.
TEST_F(People, AnArmedPedestrianWalksItsGraph) {
  pedestriansAI& a = Figure<pedestriansAI>("ArmedPedestrian2");
  platform::Object* first = a.wonderPoint.get();
  ASSERT_TRUE(first);
  // Waits at most 3600 frames, since the time needed depends on how far the next node is.
  for (int f = 0; f < 60 * 60 && a.wonderPoint.get() == first; ++f) engine->Step();
  EXPECT_NE(a.wonderPoint.get(), first);
}

TEST_F(People, AScaredRunnerRunsWhenLetGoAndIsGone) {
  // The east runner has three points: let go, he is gone 5 s later even before his path ends.
  ScaredAndRun& east = Figure<ScaredAndRun>("ScaredRunner0");
  platform::Object& eastObject = east.object();
  ASSERT_EQ(east._currentPath.size(), 3u);
  engine->StepSeconds(2);
  EXPECT_FALSE(east._isNPCWalking) << "stands until let go";
  const Vector3 stood = east.transform().position();
  east.GotoNextPoint();
  EXPECT_TRUE(east._isNPCWalking);
  EXPECT_EQ(east._IndexCounter, 1);
  // A Ref reads as empty once its object is destroyed, whereas the plain reference to the runner
  // would then be invalid. From here on the runner is reached only through it.
  platform::Ref<platform::Object> gone = &eastObject;
  engine->StepSeconds(4.9);
  ASSERT_TRUE(gone);
  EXPECT_GT(Vector3::Distance(stood, gone->transform().position()), 1) << "he runs";
  engine->StepSeconds(0.2);
  EXPECT_FALSE(gone);

  // A two-point path: gone as soon as he reaches the first point and heads for the second.
  ScaredAndRun& west = Figure<ScaredAndRun>("ScaredRunner1");
  ASSERT_EQ(west._currentPath.size(), 2u);
  platform::Ref<platform::Object> westRef = &west.object();
  west.GotoNextPoint();
  // 0.2 units from the first point is close enough to count as having arrived, which spares the
  // test the run itself.
  Put(west.object(), west._currentPath[0]->transform().position() + Vector3{0.2f, 0, 0});
  engine->Step();
  engine->Step();
  EXPECT_FALSE(westRef) << "removed at once when heading for his last point";
}

// A gangster's door lets his runners go 2 s after it opens; one already gone is passed over.
TEST_F(People, AGangstersDoorLetsHisRunnersGoPassingOverTheGone) {
  platform::Object& doorObject = engine->CreateObject("GangsterDoor");
  Door& door = doorObject.AddComponent<Door>();
  door.isGangsters = true;
  ScaredAndRun& stays = Figure<ScaredAndRun>("ScaredRunner1");
  door.gangsterFriend = {&Obj("ScaredRunner0"), &stays.object()};
  // Destroyed, and one frame run, before the door opens, so the list already holds an empty entry
  // when the door works through it. The gone runner comes first, so stopping at him would leave
  // the other standing.
  platform::Destroy(Obj("ScaredRunner0"));
  engine->Step();
  door.PickUpItem();
  engine->StepSeconds(1.9);
  EXPECT_FALSE(stays._isNPCWalking);
  engine->StepSeconds(0.2);
  EXPECT_TRUE(stays._isNPCWalking);
}

// ---- armed pedestrians and agents

class ArmedPeople : public People {
 protected:
  // The agents' parent is inactive in a fresh city, and an agent may be switched off himself, so
  // both levels are activated before the frame that lets them start.
  void SetUp() override {
    People::SetUp();
    Obj("QuestAgents").SetActive(true);
    for (platform::Transform* agent : Obj("QuestAgents").transform().children()) agent->object().SetActive(true);
    engine->Step();
  }
  pedestriansAI& Armed() { return Figure<pedestriansAI>("ArmedPedestrian0"); }
  AgentAI& Agent() { return Figure<AgentAI>("QuestAgent0"); }
  // The view component is switched off first, because it would otherwise write its own result over
  // the flag in a later frame.
  void Sees(pedestriansAI& a, bool seen) {
    a.View->SetEnabled(false);
    a.View->IsPlayerInView = seen;
  }
  // The animator's value doubles as the visible sign of the decision: 1 with the weapon drawn, 0
  // without.
  float WeaponParameter(ArmedPedestrian& a) { return a.anim->GetFloat("isPlayerHaveWeapon"); }
};

TEST_F(ArmedPeople, WhoDrawsOnThePlayer) {
  struct Case {
    const char* name;
    bool agent, inView, inRange, inHouse, armed, shoots;
  } cases[] = {
      {"unarmed in full view", false, true, true, false, false, false},
      {"armed, far and unseen", false, false, false, false, true, false},
      {"armed, in range", false, false, true, false, true, true},
      {"armed, in range in the house", false, false, true, true, true, false},
      {"armed, seen in the house", false, true, false, true, true, true},
      {"armed, seen", false, true, false, false, true, true},
      {"agent: unarmed in range", true, false, true, false, false, true},
      {"agent: in range in the house", true, false, true, true, true, false},
      {"agent: armed, out of range", true, true, false, false, true, false},
      {"agent: armed in range", true, false, true, false, true, true},
  };
  // The rows add up to two rules. An armed pedestrian shoots only at an armed player, who must be
  // in view or in range outside the house. An agent does not care whether the player is armed:
  // range outside the house decides.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ArmedPedestrian& a = c.agent ? static_cast<ArmedPedestrian&>(Agent()) : Armed();
    // Only the armed pedestrian is given the view value; for an agent that column has no effect.
    if (!c.agent) Sees(Armed(), c.inView);
    a._isPlayerInRange = c.inRange;
    Lm().isPlayerInHouse = c.inHouse;
    Lm().isPlayerHoldWeapon = c.armed;
    // Called directly and without a step, so the range volume cannot replace the values just set.
    a.DecideState();
    EXPECT_EQ(a.currentState, c.shoots ? PoliceManStates::ShootState : PoliceManStates::DefaultState);
    EXPECT_EQ(WeaponParameter(a), c.shoots ? 1.0f : 0.0f);
  }
}

TEST_F(ArmedPeople, TheirTuning) {
  PoliceManager& police = Police();
  EXPECT_FLOAT_EQ(Armed().speed, police.PoliceManWalkingSpeed());
  EXPECT_EQ(Armed().currentDamage, police.PoliceGunDamage() + 5);
  EXPECT_EQ(Agent().currentDamage, 15) << "its own 10, and 5";
  // Hiding and showing runs the setup a second time. The damage must be worked out from the police
  // value again, not from its own last result.
  Armed().object().SetActive(false);
  Armed().object().SetActive(true);
  EXPECT_EQ(Armed().currentDamage, police.PoliceGunDamage() + 5) << "set up again, not 5 more";
}

// Only shots whose ray meets the player count toward the magazine: six, then a 5 s reload.
TEST_F(ArmedPeople, AnArmedPedestrianShootsSixShotsThenReloads) {
  pedestriansAI& a = Armed();
  Put(a.object(), kBase);
  PlacePlayer(kBase + Vector3{0, 0, 8});
  Sees(a, true);
  Lm().isPlayerHoldWeapon = true;
  engine->Step();
  EXPECT_EQ(a.currentState, PoliceManStates::ShootState);
  EXPECT_TRUE(a.pistolInHands->activeSelf());
  platform::FirstPersonBody& body = Body();
  int shots = 0;
  int lastHp = body.hitPoints();
  double reload = -1;
  for (int f = 0; f < 60 * 10 && body.hitPoints() > 0; ++f) {
    // Shots are recognised by the player losing hit points, so a shot that meets nothing is not
    // counted here either.
    engine->Step();
    if (body.hitPoints() < lastHp) {
      // The last hit is limited to what the player has left: with 10 hit points remaining, a
      // stronger shot takes only 10.
      EXPECT_EQ(lastHp - body.hitPoints(), std::min(a.currentDamage, lastHp));
      ++shots;
      lastHp = body.hitPoints();
    }
    if (a.startLoading && reload < 0) {
      reload = engine->time().time();
      EXPECT_EQ(shots, 6);
    }
    // Leaves a margin of 0.1 s before the full 5 s, so the exact frame in which the reload ends
    // does not matter.
    if (reload >= 0 && engine->time().time() < reload + 4.9) {
      EXPECT_TRUE(a.startLoading);
    }
  }
  ASSERT_GE(reload, 0);
  EXPECT_GT(shots, 6) << "firing again after the reload";

  // A wall between: no flash, no count, no damage.
  body.SetHitPoints(100);
  // Half-way along the 8 units between the two, and wide and high enough to cover the line of
  // fire.
  Wall(kBase + Vector3{0, 1, 4}, {6, 4, 0.3f});
  const int count = a.shootCount;
  // An earlier shot may have left the flash on, so it is cleared to make the check speak for this
  // attack alone.
  a.muzellflash->SetActive(false);
  a.Attack();
  EXPECT_EQ(a.shootCount, count);
  EXPECT_FALSE(a.muzellflash->activeSelf());
  EXPECT_EQ(body.hitPoints(), 100);
}

TEST_F(ArmedPeople, AKilledArmedPedestrianComesBackAfterThirtySeconds) {
  pedestriansAI& a = Armed();
  a.Take_Damage({}, 100);
  EXPECT_TRUE(a._isDie);
  EXPECT_TRUE(a.agent->enabled()) << "re-enabled at once";
  const int hp = Body().hitPoints();
  // Attack is called directly to show that it refuses by itself, without relying on the state
  // decision to keep the dead from getting here.
  a.Attack();
  EXPECT_EQ(Body().hitPoints(), hp) << "the dead do not shoot";
  engine->StepSeconds(29.5);
  EXPECT_TRUE(a._isDie);
  engine->StepSeconds(1);
  EXPECT_FALSE(a._isDie);
  EXPECT_EQ(a.health, 100);
}

TEST_F(ArmedPeople, AKilledAgentDropsHisBriefcaseAndIsGoneTenSecondsLater) {
  AgentAI& a = Agent();
  platform::Object& bag = *a.Briefcase;
  // The agent's object is destroyed within this test, so whether he still exists is asked through
  // a Ref.
  platform::Ref<platform::Object> agent = &a.object();
  a.Take_Damage({}, 100);
  EXPECT_TRUE(a._isDie);
  EXPECT_EQ(bag.tag, "Usable");
  // The bag has to be detached from the agent, as it must outlast the removal of his object.
  EXPECT_EQ(bag.transform().parent(), nullptr);
  // With the kinematic mode off and gravity on, the freed bag drops to the ground instead of
  // hanging where his hand was.
  EXPECT_FALSE(bag.GetComponent<platform::Rigidbody>()->isKinematic);
  EXPECT_TRUE(bag.GetComponent<platform::Rigidbody>()->useGravity);
  EXPECT_TRUE(AnimateGlow::IsOn(bag.transform().GetChild(0).object()));
  EXPECT_TRUE(bag.GetComponent<platform::MapItem>()->enabled());
  EXPECT_FALSE(a.object().GetComponent<platform::CapsuleCollider>()->enabled());
  engine->StepSeconds(9.5);
  EXPECT_TRUE(agent);
  engine->StepSeconds(1);
  EXPECT_FALSE(agent);
  EXPECT_FALSE(bag.dead()) << "the briefcase stays to be taken";
}

// An agent keeps shooting an unarmed player in range: 15 a hit, so the seventh, after the reload, kills him and ends
// the game; during a gangster job the game over keeps the job for a revive.
// Each case on a fresh city: the first game over stops the game for the rest.
class AgentShootsDead : public ArmedPeople {
 protected:
  void Run(bool gangsterJob) {
    AgentAI& a = Agent();
    Put(a.object(), kBase);
    PlacePlayer(kBase + Vector3{0, 0, 4});
    // Full hit points fix the count: six hits of 15 take 90 and leave 10, which the seventh uses
    // up.
    Body().SetHitPoints(100);
    Lm().isGameOver = false;
    GangstersManager::Instance()->isMissionStarted = gangsterJob;
    int hits = 0;
    int lastHp = 100;
    for (int f = 0; f < 60 * 20 && !Body().dead(); ++f) {
      engine->Step();
      // Counts frames with a loss, which equals the number of hits as long as no two land in the
      // same frame.
      if (Body().hitPoints() < lastHp) ++hits;
      lastHp = Body().hitPoints();
    }
    EXPECT_TRUE(Body().dead());
    EXPECT_EQ(hits, 7);
    EXPECT_TRUE(Lm().isGameOver);
    EXPECT_EQ(GangstersManager::Instance()->isMissionStarted, gangsterJob);
    // The job flag belongs to a shared manager, so it is taken back after the checks.
    GangstersManager::Instance()->isMissionStarted = false;
  }
};

TEST_F(AgentShootsDead, AnUnarmedPlayerInFreePlay) { Run(false); }
TEST_F(AgentShootsDead, AnUnarmedPlayerDuringAGangsterJob) { Run(true); }

// The player draws a weapon near an armed pedestrian, who shoots him; holstered, he is left alone.
TEST_F(ArmedPeople, APlayerWhoDrawsAWeaponIsShot) {
  pedestriansAI& a = Armed();
  Put(a.object(), kBase);
  PlacePlayer(kBase + Vector3{0, 0, 4});
  // Three seconds in front of the pedestrian without damage give the later shooting its contrast:
  // only the weapon changes.
  engine->StepSeconds(3);
  EXPECT_EQ(Body().hitPoints(), 100) << "an unarmed player is left alone";
  WeaponManager& weapons = *WeaponManager::Instance();
  // The weapon must be owned before it can be selected, and the flag that people react to turns
  // true only once the draw has finished, hence the 1.2 s.
  Body().weapons.SetOwned(1, true);
  weapons.SelectWeapon(1);
  engine->StepSeconds(1.2);
  ASSERT_TRUE(Lm().isPlayerHoldWeapon);
  Put(a.object(), kBase);  // back beside the player, from where it walked on meanwhile
  engine->StepSeconds(3);
  EXPECT_EQ(a.currentState, PoliceManStates::ShootState);
  EXPECT_LT(Body().hitPoints(), 100);
  weapons.HideWeapon();
  engine->StepSeconds(1.2);
  ASSERT_FALSE(Lm().isPlayerHoldWeapon);
  // Read only after the weapon is away, since shots may still land while it is being lowered.
  const int hp = Body().hitPoints();
  engine->StepSeconds(3);
  EXPECT_EQ(a.currentState, PoliceManStates::DefaultState);
  EXPECT_EQ(Body().hitPoints(), hp);
}

TEST_F(ArmedPeople, PauseStopsAnAgentAndItsAnimation) {
  AgentAI& a = Agent();
  // Pausing stops both his walk and his animation at once, without a step, and lifting the pause
  // restores both.
  EventManager::CallTogglePause(true);
  EXPECT_TRUE(a.agent->isStopped);
  EXPECT_FALSE(a.anim->enabled());
  EventManager::CallTogglePause(false);
  EXPECT_FALSE(a.agent->isStopped);
  EXPECT_TRUE(a.anim->enabled());
}

}  // namespace
