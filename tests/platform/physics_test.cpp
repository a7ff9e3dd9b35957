// Colliders and bodies: which callbacks fire, in which order, and what the queries find.
#include "platform/physics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <functional>
#include <stdexcept>
#include <ostream>
#include <string>
#include <vector>

#include "support/engine_fixture.h"

using namespace platform;

namespace {

using Log = std::vector<std::string>;

// Writes "<name>.<what>(<other object>)" for every physics callback, and "<name>.disabled".
class Probe : public Component {
 public:
  // The log is borrowed, not owned, and must outlive the probe, which writes to it even while
  // being disabled.
  Probe(Log* log, std::string name) : log_(log), name_(std::move(name)) {}
  void OnTriggerEnter(Collider& o) override {
    // Logged before the handler runs, because the handler may throw or destroy the other object,
    // whose name is needed for the entry.
    Write("enter", o);
    if (onEnter) onEnter(o);
  }
  // Stays are counted instead of logged: their number depends on how many fixed steps ran, which
  // would make the expected logs brittle.
  void OnTriggerStay(Collider&) override { ++stays; }
  void OnTriggerExit(Collider& o) override { Write("exit", o); }
  void OnCollisionEnter(const Collision& c) override {
    Write("hit", *c.collider);
    lastHit = c;
  }
  void OnCollisionStay(const Collision&) override { ++stays; }
  void OnCollisionExit(const Collision& c) override { Write("unhit", *c.collider); }
  // Goes to the same log as the contacts, so tests can check whether an exit was heard before or
  // after the disabling.
  void OnDisabled() override { log_->push_back(name_ + ".disabled"); }

  std::function<void(Collider&)> onEnter;
  int stays = 0;
  Collision lastHit;

 private:
  void Write(const char* what, Collider& o) { log_->push_back(name_ + "." + what + "(" + o.object().name + ")"); }
  Log* log_;
  std::string name_;
};

class PhysicsTest : public testing_support::EngineTest {
 protected:
  // The engine goes first: tearing it down still calls the probes, which write to the log.
  ~PhysicsTest() override { enginePtr_.reset(); }
  PhysicsWorld& world = engine.GetSystem<PhysicsWorld>();
  Log log;

  // The position is set after the parent is attached, through SetPosition and not localPosition,
  // so pos is in world space for children too.
  Object& Make(const std::string& name, Vector3 pos, Transform* parent = nullptr) {
    Object& o = engine.CreateObject(name, parent);
    o.transform().SetPosition(pos);
    return o;
  }
  // The probe copies the object's name now, so its entries keep that name even while the object is
  // being destroyed.
  Probe& Listen(Object& o) { return o.AddComponent<Probe>(&log, o.name); }
  BoxCollider& Box(Object& o, Vector3 size, bool trigger = false) {
    auto& c = o.AddComponent<BoxCollider>();
    c.size = size;
    c.isTrigger = trigger;
    return c;
  }
  SphereCollider& Ball(Object& o, float r, bool trigger = false) {
    auto& c = o.AddComponent<SphereCollider>();
    c.radius = r;
    c.isTrigger = trigger;
    return c;
  }
  // Enough frames for at least two fixed steps.
  void Settle() { engine.StepSeconds(0.05); }
  // Swapping leaves the log empty, so each call returns just what was heard since the previous
  // one.
  Log Take() {
    Log out;
    out.swap(log);
    return out;
  }
};

// ---- triggers

TEST_F(PhysicsTest, AMoverPassingThroughATriggerEntersStaysAndExitsOnEverySide) {
  // The zone spans x 4 to 6. With a ball of radius 0.5 the contact starts near x 3.5 and ends near
  // 6.5.
  Object& zone = Make("zone", {5, 0, 0});
  Box(zone, {2, 2, 2}, true);
  Probe& zoneProbe = Listen(zone);
  Object& player = Make("player", {0, 0, 0});
  player.AddComponent<Rigidbody>().isKinematic = true;
  Listen(player);
  // The collider sits on a child and the body on its parent, so a contact is reported to both
  // objects.
  Object& feet = Make("feet", {0, 0, 0}, &player.transform());
  Ball(feet, 0.5f);
  Listen(feet);

  // Moves 10 m in all, 0.1 m a frame. The 3 m of contact take about 30 frames, or 0.5 s, which is
  // some 25 fixed steps of 0.02 s and far more than the 5 stays asked for.
  for (int i = 0; i < 100; ++i) {
    player.transform().Translate({0.1f, 0, 0});
    engine.Step();
  }
  // The trigger was made first, so its side hears first; the body's object hears with the collider's.
  EXPECT_EQ(Take(), (Log{"zone.enter(feet)", "feet.enter(zone)", "player.enter(zone)", "zone.exit(feet)",
                         "feet.exit(zone)", "player.exit(zone)"}));
  EXPECT_GT(zoneProbe.stays, 5);
}

TEST_F(PhysicsTest, ExitsComeBeforeEntersAndEntersInCreationOrder) {
  Object& start = Make("start", {0, 0, 0});
  Box(start, {1, 1, 1}, true);
  // At x 10 the ball covers 9.6 to 10.4 and meets both boxes: this one spans 9.8 to 10.8, the
  // newer one 9.2 to 10.2.
  Object& older = Make("older", {10.3f, 0, 0});
  Box(older, {1, 1, 1}, true);
  Object& newer = Make("newer", {9.7f, 0, 0});  // nearer the way the mover comes from, but made later
  Box(newer, {1, 1, 1}, true);
  Object& mover = Make("mover", {0, 0, 0});
  mover.AddComponent<Rigidbody>().isKinematic = true;
  Ball(mover, 0.4f);
  Listen(mover);
  Settle();
  EXPECT_EQ(Take(), (Log{"mover.enter(start)"}));
  mover.transform().SetPosition({10, 0, 0});
  Settle();
  EXPECT_EQ(Take(), (Log{"mover.exit(start)", "mover.enter(older)", "mover.enter(newer)"}));
}

// One way of ending a contact: the action, what the probes must hear during it, and how to reverse
// it.
struct EndCase {
  const char* name;
  std::function<void(Object& zone, Object& player, Object& feet)> end;
  Log heard;
  std::function<void(Object& zone, Object& player, Object& feet)> undo;  // none: it cannot come back
};
// GoogleTest finds this by overload when it prints a parameter; without it the raw bytes of the
// struct would be shown.
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class TriggerEnds : public PhysicsTest, public testing::WithParamInterface<EndCase> {};

TEST_P(TriggerEnds, AContactEndsAtOnceWhenEitherSideGoesAway) {
  const EndCase& c = GetParam();
  Object& zone = Make("zone", {0, 0, 0});
  Box(zone, {2, 2, 2}, true);
  Listen(zone);
  Object& player = Make("player", {0, 0, 0});
  player.AddComponent<Rigidbody>().isKinematic = true;
  Listen(player);
  Object& feet = Make("feet", {0, 0, 0}, &player.transform());
  Ball(feet, 0.5f);
  Listen(feet);
  Settle();
  // Checks the contact exists and empties the log, so what follows comes from the ending alone.
  ASSERT_EQ(Take(), (Log{"zone.enter(feet)", "feet.enter(zone)", "player.enter(zone)"}));

  c.end(zone, player, feet);
  // Read before any step, so the exits must be sent from within the call that ends the contact.
  EXPECT_EQ(Take(), c.heard) << c.name;
  Settle();
  // A later step must not find the lost pair again and report a second exit.
  EXPECT_EQ(Take(), Log{}) << c.name << ": nothing more while it is gone";
  if (c.undo) {
    c.undo(zone, player, feet);
    Settle();
    Log back = Take();
    ASSERT_FALSE(back.empty()) << c.name;
    // Only the first entry is compared, as the other listeners follow it in the log.
    EXPECT_EQ(back.front(), "zone.enter(feet)") << c.name;
  }
}

// When something is deactivated the exits come before the "disabled" entries, so the probes still
// hear them. The last argument names the tests by index, because the case names contain spaces and
// apostrophes, which GoogleTest does not accept in test names.
INSTANTIATE_TEST_SUITE_P(
    Cases, TriggerEnds,
    testing::Values(
        EndCase{"the collider's object deactivated", [](Object&, Object&, Object& f) { f.SetActive(false); },
                {"zone.exit(feet)", "feet.exit(zone)", "player.exit(zone)", "feet.disabled"},
                [](Object&, Object&, Object& f) { f.SetActive(true); }},
        EndCase{"the body's object deactivated", [](Object&, Object& p, Object&) { p.SetActive(false); },
                {"zone.exit(feet)", "feet.exit(zone)", "player.exit(zone)", "player.disabled", "feet.disabled"},
                [](Object&, Object& p, Object&) { p.SetActive(true); }},
        EndCase{"the collider disabled",
                [](Object&, Object&, Object& f) { f.GetComponent<Collider>()->SetEnabled(false); },
                {"zone.exit(feet)", "feet.exit(zone)", "player.exit(zone)"},
                [](Object&, Object&, Object& f) { f.GetComponent<Collider>()->SetEnabled(true); }},
        EndCase{"the trigger deactivated", [](Object& z, Object&, Object&) { z.SetActive(false); },
                {"zone.exit(feet)", "feet.exit(zone)", "player.exit(zone)", "zone.disabled"},
                [](Object& z, Object&, Object&) { z.SetActive(true); }},
        // A destroyed object's components are already disabled: only the other side hears.
        EndCase{"the body's object destroyed", [](Object&, Object& p, Object&) { Destroy(p); },
                {"player.disabled", "zone.exit(feet)", "feet.disabled"}, nullptr},
        EndCase{"the trigger destroyed", [](Object& z, Object&, Object&) { Destroy(z); },
                {"feet.exit(zone)", "player.exit(zone)", "zone.disabled"}, nullptr}),
    [](const testing::TestParamInfo<EndCase>& i) { return "Case" + std::to_string(i.index); });

TEST_F(PhysicsTest, ARangeTriggerHearsVisitorsButNotItsOwnCharacter) {
  // The guard's capsule lies inside the range from the start; the parent link is what keeps the
  // two from meeting.
  Object& guard = Make("guard", {0, 0, 0});
  guard.AddComponent<CapsuleCollider>();
  Object& range = Make("range", {0, 0, 0}, &guard.transform());
  Ball(range, 3, true);
  Listen(range);
  Object& visitor = Make("visitor", {2, 0, 0});
  // The visitor's centre is 2 m away, well within the radius of 3.
  Ball(visitor, 0.5f);
  Settle();
  EXPECT_EQ(Take(), (Log{"range.enter(visitor)"}));
}

TEST_F(PhysicsTest, AVolumeMeetsOnlyTheLayersItsContactsAllowAndRaysStillSeeIt) {
  Object& range = Make("range", {0, 0, 0});
  // The range accepts layer 8 alone, so the building on the default layer stays unheard although
  // it is inside the sphere.
  Ball(range, 5, true).contactLayers = LayerBit(8);
  range.AddComponent<Rigidbody>().isKinematic = true;
  Listen(range);
  Object& building = Make("building", {2, 0, 0});
  Box(building, {1, 1, 1});
  Object& player = Make("player", {-2, 0, 0});
  player.layer = 8;
  Ball(player, 0.5f);
  Object& wall = Make("wall", {0, 0, 3});
  Box(wall, {1, 1, 1}).contactLayers = 0;  // it meets nobody, not even the player's layer it would accept
  wall.layer = 8;
  Settle();
  EXPECT_EQ(Take(), (Log{"range.enter(player)"}));
  // The ray meets the sphere at z -5, before the wall at z 3. Queries go by their own mask and
  // trigger mode, not by contactLayers.
  auto hit = world.Raycast({0, 0, -10}, {0, 0, 1}, 20, kAllLayers, TriggerMode::Collide);
  ASSERT_TRUE(hit);
  EXPECT_EQ(&hit->object(), &range);
}

TEST_F(PhysicsTest, AHandlerThatDestroysTheVisitorGetsItsExitAndNothingBreaks) {
  Object& zone = Make("zone", {0, 0, 0});
  Box(zone, {2, 2, 2}, true);
  Probe& probe = Listen(zone);
  probe.onEnter = [](Collider& other) { Destroy(other.object()); };
  for (const char* name : {"a", "b"}) {
    Object& o = Make(name, {0, 0, 0});
    o.AddComponent<Rigidbody>().isKinematic = true;
    Ball(o, 0.5f);
  }
  Settle();
  // The exit of each visitor comes inside its own enter handler, before the next visitor is
  // announced, so the step goes on over a pair that has just vanished.
  EXPECT_EQ(Take(), (Log{"zone.enter(a)", "zone.exit(a)", "zone.enter(b)", "zone.exit(b)"}));
  EXPECT_EQ(engine.FindObject("a"), nullptr);
}

// A contact that a handler ended earlier in the same step is not reported after it.
TEST_F(PhysicsTest, AHandlerThatSwitchesOffALaterVisitorKeepsItsEnterFromBeingHeard) {
  Object& zone = Make("zone", {0, 0, 0});
  Box(zone, {2, 2, 2}, true);
  Probe& probe = Listen(zone);
  // Set by the loop below to the last visitor made, "b". The handler runs only once steps begin,
  // so it sees the final value.
  Object* later = nullptr;
  probe.onEnter = [&](Collider& other) {
    // The comparison keeps "b" from switching itself off when its own enter is heard after the
    // reactivation.
    if (later && &other.object() != later) later->SetActive(false);
  };
  for (const char* name : {"a", "b"}) {
    Object& o = Make(name, {0, 0, 0});
    o.AddComponent<Rigidbody>().isKinematic = true;
    Ball(o, 0.5f);
    later = &o;
  }
  Settle();
  // Both contacts were found in the same step. Switching "b" off ends its contact at once, so the
  // zone hears the exit, and the enter still waiting is dropped.
  EXPECT_EQ(Take(), (Log{"zone.enter(a)", "zone.exit(b)"}));
  later->SetActive(true);
  Settle();
  EXPECT_EQ(Take(), (Log{"zone.enter(b)"}));
}

// Stays nobody listens to are passed over, but a listener attached by a handler earlier in the same step hears its
// stay in that step.
TEST_F(PhysicsTest, AListenerAttachedDuringAStepHearsTheStaysLaterInThatStep) {
  // Made first so that its pair is handled before the quiet one, which gives the handler time to
  // attach the listener.
  Object& zone = Make("zone", {20, 0, 0});
  Box(zone, {2, 2, 2}, true);
  Probe& gate = Listen(zone);
  Object& quiet = Make("quiet", {0, 0, 0});
  Box(quiet, {2, 2, 2}, true);
  Object& stayer = Make("stayer", {0, 0, 0});
  stayer.AddComponent<Rigidbody>().isKinematic = true;
  Ball(stayer, 0.5f);
  Object& visitor = Make("visitor", {-20, 0, 0});
  visitor.AddComponent<Rigidbody>().isKinematic = true;
  Ball(visitor, 0.5f);
  // By the end of these steps the stayer's contact is an old one, so it yields stays and no enter
  // when the listener arrives.
  Settle();
  Settle();
  Probe* late = nullptr;
  gate.onEnter = [&](Collider&) { late = &Listen(quiet); };
  visitor.transform().SetPosition({20, 0, 0});
  // Steps the world directly, because a frame may hold no fixed step or several and the stay count
  // needs exactly one.
  world.FixedStep(0.02f);
  ASSERT_EQ(Take(), (Log{"zone.enter(visitor)"}));
  ASSERT_NE(late, nullptr);
  EXPECT_EQ(late->stays, 1) << "the zone's pair comes first, so the stay of the quiet volume follows in the step";
  world.FixedStep(0.02f);
  EXPECT_EQ(late->stays, 2);
}

TEST_F(PhysicsTest, AThrowingHandlerIsLoggedAndTheOthersStillHear) {
  ExpectErrors();
  Object& zone = Make("zone", {0, 0, 0});
  Box(zone, {2, 2, 2}, true);
  // The probe writes its entry before calling the handler, so the zone's enter is in the log in
  // spite of the throw.
  Listen(zone).onEnter = [](Collider&) { throw std::runtime_error("boom"); };
  Object& visitor = Make("visitor", {0, 0, 0});
  Ball(visitor, 0.5f);
  Listen(visitor);
  Settle();
  EXPECT_EQ(Take(), (Log{"zone.enter(visitor)", "visitor.enter(zone)"}));
  ASSERT_EQ(log_.Errors().size(), 1u);
  // The logged error has to name both the callback and the object, or the failing handler could
  // not be found.
  EXPECT_NE(log_.Errors()[0].find("OnTriggerEnter"), std::string::npos);
  EXPECT_NE(log_.Errors()[0].find("zone"), std::string::npos);
}

// ---- bodies and collisions

TEST_F(PhysicsTest, ABodyThrownAtAWallStopsAtItAndBothHearTheHitWithItsSpeed) {
  Object& wall = Make("wall", {5, 1, 0});
  Box(wall, {1, 4, 4});
  Listen(wall);
  Object& ball = Make("ball", {0, 1, 0});
  auto& rb = ball.AddComponent<Rigidbody>();
  // Without gravity the ball flies level at its starting height and meets nothing but the wall.
  rb.useGravity = false;
  rb.velocity = {10, 0, 0};
  Ball(ball, 0.5f);
  Probe& ballProbe = Listen(ball);
  engine.StepSeconds(1);
  EXPECT_NEAR(ball.transform().position().x, 4.0f, 0.01f);  // wall face at 4.5, radius 0.5
  // The hit takes away the speed into the wall completely; there is no bounce.
  EXPECT_EQ(rb.velocity.x, 0);
  EXPECT_EQ(Take(), (Log{"wall.hit(ball)", "ball.hit(wall)"}));
  EXPECT_NEAR(ballProbe.lastHit.relativeSpeed, 10, 1e-3);
  EXPECT_NEAR(ballProbe.lastHit.relativeVelocity.x, -10, 1e-3);  // the wall's velocity minus the ball's
  // The contact lies on the wall's near face, at 5 - 0.5 = 4.5.
  EXPECT_NEAR(ballProbe.lastHit.contactPoint.x, 4.5f, 0.02f);
  EXPECT_EQ(ballProbe.lastHit.thisCollider, ball.GetComponent<Collider>());
}

TEST_F(PhysicsTest, GravityBringsABodyToRestOnTheGroundOrOnABox) {
  Object& crate = Make("crate", {3, 0.5f, 0});
  Box(crate, {2, 1, 2});
  Object& onGround = Make("onGround", {0, 5, 0});
  onGround.AddComponent<Rigidbody>();
  Ball(onGround, 0.5f);
  Object& onCrate = Make("onCrate", {3, 5, 0});
  onCrate.AddComponent<Rigidbody>();
  Ball(onCrate, 0.5f);
  engine.StepSeconds(3);
  // No ground collider is made here: the world itself holds bodies up at y 0, so a ball of radius
  // 0.5 rests at 0.5.
  EXPECT_NEAR(onGround.transform().position().y, 0.5f, 1e-3);
  // The crate is 1 m high and centred at 0.5, so its top is at 1 and the ball's centre at 1.5.
  EXPECT_NEAR(onCrate.transform().position().y, 1.5f, 0.01f);
  EXPECT_EQ(onGround.GetComponent<Rigidbody>()->velocity.y, 0);
}

TEST_F(PhysicsTest, ForcesAndImpulsesChangeVelocityByMassAndKinematicBodiesIgnoreThem) {
  Object& o = Make("o", {0, 10, 0});
  auto& rb = o.AddComponent<Rigidbody>();
  rb.useGravity = false;
  rb.mass = 2;
  // An impulse acts at once, without a step, and is divided by the mass: 4 / 2 = 2.
  rb.AddForce({4, 0, 0}, ForceMode::Impulse);
  EXPECT_NEAR(rb.velocity.x, 2, 1e-6);
  rb.AddForce({0, 0, 100});  // over one fixed step of 0.02 s: 100 / 2 * 0.02 = 1
  // Two frames last 0.033 s, which holds one fixed step of 0.02 s but not two, so the force is
  // applied once.
  engine.Step(2);
  EXPECT_NEAR(rb.velocity.z, 1, 1e-5);
  rb.isKinematic = true;
  rb.AddForce({0, 0, 100}, ForceMode::VelocityChange);
  // The velocity is unchanged from before the call, even for the mode that does not depend on
  // mass.
  EXPECT_NEAR(rb.velocity.z, 1, 1e-5);
}

TEST_F(PhysicsTest, IgnoredPairsNeitherCollideNorBlock) {
  Object& wall = Make("wall", {5, 1, 0});
  auto& wallCol = Box(wall, {1, 4, 4});
  Listen(wall);
  Object& ball = Make("ball", {0, 1, 0});
  auto& rb = ball.AddComponent<Rigidbody>();
  rb.useGravity = false;
  rb.velocity = {10, 0, 0};
  auto& ballCol = Ball(ball, 0.5f);
  Physics::IgnoreCollision(ballCol, wallCol);
  // Asked in the opposite order to the call above: an ignored pair has no first and second side.
  EXPECT_TRUE(world.IsIgnored(wallCol, ballCol));
  engine.StepSeconds(1);
  // At 10 m/s for a second the ball gets near x 10; had the wall blocked it, it would have stopped
  // at 4.
  EXPECT_GT(ball.transform().position().x, 9);
  EXPECT_EQ(Take(), Log{});
}

TEST_F(PhysicsTest, TheRagdollSwitchMakesTheLimbsKinematicWhileOff) {
  Object& man = Make("man", {0, 0, 0});
  auto& root = man.AddComponent<Rigidbody>();
  root.isKinematic = false;
  Object& arm = Make("arm", {0, 1, 0}, &man.transform());
  auto& armBody = arm.AddComponent<Rigidbody>();
  // Given a speed beforehand, so that the switch is seen to clear it.
  armBody.velocity = {1, 0, 0};
  auto& ragdoll = man.AddComponent<Ragdoll>();
  // A new ragdoll is off and acts on the limbs as it is added, with no step in between.
  EXPECT_FALSE(ragdoll.isOn());
  EXPECT_TRUE(armBody.isKinematic);
  EXPECT_EQ(armBody.velocity.x, 0);
  ragdoll.SetOn(true);
  EXPECT_FALSE(armBody.isKinematic);
  // The root body was not kinematic before, and switching the ragdoll on leaves it so.
  EXPECT_FALSE(root.isKinematic);
}

// ---- queries

struct RayCase {
  const char* name;
  LayerMask mask;
  TriggerMode triggers;
  float maxDistance;
  const char* expected;  // nullptr: no hit
  // Also the expected x of the hit point, since the rays start at the origin and run along +x. Not
  // read when no hit is expected.
  float distance;
};
void PrintTo(const RayCase& c, std::ostream* os) { *os << c.name; }

class Rays : public PhysicsTest, public testing::WithParamInterface<RayCase> {
 protected:
  // Along +x: a trigger box (layer 0), a sphere (layer 1) and a standing capsule (layer 2).
  void SetUp() override {
    // The near faces the rays should meet are at 3 - 0.5 = 2.5, 6 - 0.5 = 5.5 and, for the capsule
    // with its default radius, 9 - 0.5 = 8.5.
    Object& trig = Make("trigger", {3, 0, 0});
    Box(trig, {1, 1, 1}, true);
    Object& sphere = Make("sphere", {6, 0, 0});
    sphere.layer = 1;
    Ball(sphere, 0.5f);
    Object& capsule = Make("capsule", {9, 0, 0});
    capsule.layer = 2;
    capsule.AddComponent<CapsuleCollider>();
  }
};

TEST_P(Rays, TheFirstHitHonoursMaskTriggersAndLength) {
  const RayCase& c = GetParam();
  // The direction has length 2 on purpose: distances must come out in metres, not in multiples of
  // the vector given.
  auto hit = Physics::Raycast({0, 0, 0}, {2, 0, 0}, c.maxDistance, c.mask, c.triggers);
  if (!c.expected) {
    EXPECT_FALSE(hit) << c.name;
    return;
  }
  ASSERT_TRUE(hit) << c.name;
  EXPECT_EQ(hit->object().name, c.expected) << c.name;
  EXPECT_NEAR(hit->distance, c.distance, 1e-4) << c.name;
  EXPECT_NEAR(hit->point.x, c.distance, 1e-4) << c.name;
  // The ray travels along +x, so the surface it meets faces back along -x.
  EXPECT_NEAR(hit->normal.x, -1, 1e-4) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Rays,
    testing::Values(RayCase{"everything", kAllLayers, TriggerMode::Collide, kInfinity, "trigger", 2.5f},
                    RayCase{"triggers ignored", kAllLayers, TriggerMode::Ignore, kInfinity, "sphere", 5.5f},
                    RayCase{"one layer", LayerBit(2), TriggerMode::Collide, kInfinity, "capsule", 8.5f},
                    RayCase{"too short", LayerBit(1) | LayerBit(2), TriggerMode::Collide, 5, nullptr, 0},
                    RayCase{"just long enough", LayerBit(1), TriggerMode::Collide, 5.5f, "sphere", 5.5f},
                    RayCase{"empty mask", 0, TriggerMode::Collide, kInfinity, nullptr, 0}),
    [](const testing::TestParamInfo<RayCase>& i) { return "Case" + std::to_string(i.index); });

// Shares the fixture's three objects but is not parameterised, so GetParam() must not be called
// here.
TEST_F(Rays, RaycastAllIsNearestFirstAndARayStartingInsideMissesThatCollider) {
  auto all = Physics::RaycastAll({0, 0, 0}, {1, 0, 0});
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].object().name, "trigger");
  EXPECT_EQ(all[1].object().name, "sphere");
  EXPECT_EQ(all[2].object().name, "capsule");
  // Starts at the sphere's centre, so the first thing found is the capsule behind it.
  auto fromInside = Physics::Raycast({6, 0, 0}, {1, 0, 0});
  ASSERT_TRUE(fromInside);
  EXPECT_EQ(fromInside->object().name, "capsule");
  // A zero vector has no direction to follow, so it gives no hit even among colliders.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}));
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {-1, 0, 0}));
}

TEST_F(PhysicsTest, ARayMeetsARotatedBoxOnItsSurfaceWithAnOutwardNormal) {
  Object& o = Make("box", {5, 0, 0});
  o.transform().SetEulerAngles({0, 30, 0});
  Box(o, {2, 2, 2});
  // Shifted off the centre in y and z, so the ray does not run through the middle of the turned
  // box.
  auto hit = Physics::Raycast({0, 0.2f, 0.3f}, {1, 0, 0});
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->normal.Length(), 1, 1e-4);
  // A negative dot product means that the normal points back towards where the ray came from.
  EXPECT_LT(Vector3::Dot(hit->normal, {1, 0, 0}), 0);
  Vector3 onSurface = hit->collider->ClosestPoint(hit->point);
  EXPECT_NEAR(Vector3::Distance(onSurface, hit->point), 0, 1e-3);
  // In the box's own space its faces are at 1 and -1, so a point on the surface has a largest
  // coordinate of 1 in size, however the box is turned.
  Vector3 local = o.transform().InverseTransformPoint(hit->point);
  float maxAxis = std::max({std::fabs(local.x), std::fabs(local.y), std::fabs(local.z)});
  EXPECT_NEAR(maxAxis, 1, 1e-3);  // on a face of the 2 m box
}

TEST_F(PhysicsTest, OverlapSphereListsInCreationOrderAndSkipsDisabledAndFiltered) {
  // Made first although "near" is closer, so sorting by distance would change the expected order.
  // Its surface starts at 1.2 - 0.5 = 0.7, inside the query radius of 1.
  Object& far = Make("far", {1.2f, 0, 0});
  Ball(far, 0.5f);
  Object& near = Make("near", {0.2f, 0, 0});
  Ball(near, 0.5f);
  Object& trig = Make("trig", {0, 0.5f, 0});
  Ball(trig, 0.5f, true);
  Object& other = Make("otherLayer", {0, 0, 0.5f});
  other.layer = 3;
  Ball(other, 0.5f);
  Object& off = Make("off", {0, 0, 0});
  // At the very centre of the query, so only its being disabled can keep it out.
  Ball(off, 0.5f).SetEnabled(false);
  Object& outside = Make("outside", {5, 0, 0});
  Ball(outside, 0.5f);

  auto names = [](const std::vector<Collider*>& v) {
    std::vector<std::string> out;
    for (Collider* c : v) out.push_back(c->object().name);
    return out;
  };
  EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 1)), (Log{"far", "near", "trig", "otherLayer"}));
  // Drops the trigger by its mode and the object on layer 3 by the mask, and keeps the order of
  // the rest.
  EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 1, ~LayerBit(3), TriggerMode::Ignore)), (Log{"far", "near"}));
}

// ---- shapes

struct OverlapCase {
  const char* name;
  std::function<WorldShape()> a, b;
  bool overlaps;
};
void PrintTo(const OverlapCase& c, std::ostream* os) { *os << c.name; }

// A sphere is held as a capsule whose segment has shrunk to a point, so a, b and center must
// agree. The kind keeps its default, as it does for capsules.
WorldShape SphereAt(Vector3 c, float r) {
  WorldShape s;
  s.center = s.a = s.b = c;
  s.radius = r;
  return s;
}
// The segment ends are the centres of the round caps, so the shape reaches r beyond a and b.
WorldShape CapsuleFromTo(Vector3 a, Vector3 b, float r) {
  WorldShape s;
  s.a = a;
  s.b = b;
  s.center = (a + b) * 0.5f;
  s.radius = r;
  return s;
}
// Takes half sizes, not full ones as BoxCollider does in these tests, and a yaw in degrees.
WorldShape BoxAt(Vector3 c, Vector3 half, float yaw = 0) {
  WorldShape s;
  s.kind = WorldShape::Kind::Box;
  s.center = c;
  s.half = half;
  s.rotation = Quaternion::Euler({0, yaw, 0});
  return s;
}

class Overlaps : public testing::TestWithParam<OverlapCase> {};

TEST_P(Overlaps, ShapesOverlapOnlyWhenTheyReallyMeet) {
  const OverlapCase& c = GetParam();
  EXPECT_EQ(c.a().Overlaps(c.b()), c.overlaps) << c.name;
  // Mixed kinds may be compared by different code depending on the order, so both orders must
  // agree.
  EXPECT_EQ(c.b().Overlaps(c.a()), c.overlaps) << c.name << " (swapped)";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Overlaps,
    testing::Values(
        OverlapCase{"spheres touching", [] { return SphereAt({0, 0, 0}, 1); }, [] { return SphereAt({1.99f, 0, 0}, 1); },
                    true},
        OverlapCase{"spheres apart", [] { return SphereAt({0, 0, 0}, 1); }, [] { return SphereAt({2.01f, 0, 0}, 1); },
                    false},
        OverlapCase{"crossed capsules", [] { return CapsuleFromTo({-2, 0, 0}, {2, 0, 0}, 0.2f); },
                    [] { return CapsuleFromTo({0, 0.3f, -2}, {0, 0.3f, 2}, 0.2f); }, true},
        OverlapCase{"capsules passing above each other", [] { return CapsuleFromTo({-2, 0, 0}, {2, 0, 0}, 0.2f); },
                    [] { return CapsuleFromTo({0, 0.5f, -2}, {0, 0.5f, 2}, 0.2f); }, false},
        // Inside the turned box's bounding box, but past its edge.
        OverlapCase{"sphere by the corner of a turned box", [] { return BoxAt({0, 0, 0}, {1, 1, 1}, 45); },
                    [] { return SphereAt({1.3f, 0, 1.3f}, 0.3f); }, false},
        OverlapCase{"sphere against the face of a turned box", [] { return BoxAt({0, 0, 0}, {1, 1, 1}, 45); },
                    [] { return SphereAt({1.6f, 0, 0}, 0.3f); }, true},
        OverlapCase{"turned boxes corner to face", [] { return BoxAt({0, 0, 0}, {1, 1, 1}, 45); },
                    [] { return BoxAt({2.3f, 0, 0}, {1, 1, 1}); }, true},
        OverlapCase{"turned boxes apart", [] { return BoxAt({0, 0, 0}, {1, 1, 1}, 45); },
                    [] { return BoxAt({2.5f, 0, 0}, {1, 1, 1}); }, false},
        OverlapCase{"capsule lying across a box", [] { return BoxAt({0, 0, 0}, {0.5f, 0.5f, 0.5f}); },
                    [] { return CapsuleFromTo({-3, 0.6f, 0}, {3, 0.6f, 0}, 0.2f); }, true},
        OverlapCase{"capsule above a box", [] { return BoxAt({0, 0, 0}, {0.5f, 0.5f, 0.5f}); },
                    [] { return CapsuleFromTo({-3, 0.8f, 0}, {3, 0.8f, 0}, 0.2f); }, false}),
    [](const testing::TestParamInfo<OverlapCase>& i) { return "Case" + std::to_string(i.index); });

// A capsule meets a turned box exactly when its radius reaches the nearest point of its segment, wherever along the
// segment that lies: against the distance found by walking the segment in small steps.
TEST(CapsuleAgainstBox, MeetsJustPastTheNearestDistanceAndNotJustShortOfIt) {
  // A fixed seed repeats the same cases on each run, so a failure can be reproduced from its case
  // number.
  std::mt19937 rng(7);
  auto uni = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
  for (int i = 0; i < 300; ++i) {
    WorldShape box = BoxAt({uni(-2, 2), uni(-1, 1), uni(-2, 2)}, {uni(0.2f, 2), uni(0.2f, 2), uni(0.2f, 2)}, uni(0, 90));
    // Tilts the box about its other axes too, so its faces are not just upright.
    box.rotation = box.rotation * Quaternion::Euler({uni(-40, 40), 0, uni(-40, 40)});
    Vector3 a{uni(-5, 5), uni(-3, 3), uni(-5, 5)}, b{uni(-5, 5), uni(-3, 3), uni(-5, 5)};
    float nearest = kInfinity;
    // A segment is at most about 15.4 m long, so samples are under 4 mm apart and the closest one
    // lies within 2 mm of the true nearest point. That error is well below the 1 cm margin used on
    // both sides.
    for (int k = 0; k <= 4000; ++k) {
      Vector3 p = Vector3::Lerp(a, b, k / 4000.0f);
      nearest = std::min(nearest, (box.ClosestPoint(p) - p).Length());
    }
    SCOPED_TRACE("case " + std::to_string(i) + ", nearest " + std::to_string(nearest));
    EXPECT_TRUE(CapsuleFromTo(a, b, nearest + 0.01f).Overlaps(box));
    // When the segment touches or nearly touches the box, taking off 1 cm would leave a radius of
    // almost nothing or below zero, so the negative check is skipped.
    if (nearest > 0.02f) {
      EXPECT_FALSE(CapsuleFromTo(a, b, nearest - 0.01f).Overlaps(box));
    }
  }
}

}  // namespace
