// The first-person body: walking by input, walls, sprint and stamina, jumping, damage, aiming and using, weapons.
#include "platform/fps_body.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "support/engine_fixture.h"

using namespace platform;

namespace {

// Input a test sets by hand; presses last one read, like a button that went down this frame.
struct ScriptedInput : BodyInput {
  Vector2 move, look;
  // sprint is a held button and keeps its value when read; jump and use are cleared by their
  // readers below.
  bool sprint = false, jump = false, use = false;
  Vector2 Move() override { return move; }
  Vector2 Look() override { return look; }
  bool Sprint() override { return sprint; }
  // The exchange hands out the press and clears it in one go, so a second read without a new press
  // gives false.
  bool Jump() override { return std::exchange(jump, false); }
  bool Use() override { return std::exchange(use, false); }
};

// Notes who came and went, by tag and in order. The walking test puts one on the trigger and one
// on the player, to see that both sides are told.
class Zone : public Component {
 public:
  std::vector<std::string> heard;
  void OnTriggerEnter(Collider& other) override { heard.push_back("enter:" + other.object().tag); }
  void OnTriggerExit(Collider& other) override { heard.push_back("exit:" + other.object().tag); }
};

// No test calls PickUpItem itself. The table entry ties the method to its name, and the count
// shows whether a use press reached this object.
class Picker : public Component {
 public:
  int picked = 0;
  void PickUpItem() { ++picked; }
  PLATFORM_METHODS(Picker, Component, {"PickUpItem", &Picker::PickUpItem})
};

// Compares axis by axis, so a failure shows which one is off, with what as the reason.
void ExpectNear(Vector3 a, Vector3 b, const char* what = "") {
  EXPECT_NEAR(a.x, b.x, 1e-4) << what;
  EXPECT_NEAR(a.y, b.y, 1e-4) << what;
  EXPECT_NEAR(a.z, b.z, 1e-4) << what;
}

// Members are public so that table cases can set the scene up.
class BodyTest : public testing_support::EngineTest {
 public:
  // The members below are initialised before this body runs, so the player already carries its
  // FirstPersonBody when the rigidbody and capsule are added. The capsule's centre is 1 up, which
  // puts the player's position at its feet.
  BodyTest() {
    player.tag = "Player";
    player.transform().SetPosition(start);
    player.AddComponent<Rigidbody>();
    auto& capsule = player.AddComponent<CapsuleCollider>();
    capsule.center = {0, 1, 0};
    capsule.radius = 0.4f;
    body.SetInput(&input);
  }
  // pos is the centre of the box, not its base: a box 2 high at y = 1 stands on the ground.
  Object& Solid(const std::string& name, Vector3 pos, Vector3 size, bool trigger = false) {
    Object& o = engine.CreateObject(name);
    o.transform().SetPosition(pos);
    auto& box = o.AddComponent<BoxCollider>();
    box.size = size;
    box.isTrigger = trigger;
    return o;
  }
  // Away from the origin, so a result measured from the origin instead of from the player is off
  // by 100 and cannot pass by chance.
  Vector3 start{100, 0, 100};
  // player must stay declared before body, whose initialiser adds the component to it.
  Object& player = engine.CreateObject("player");
  FirstPersonBody& body = player.AddComponent<FirstPersonBody>();
  ScriptedInput input;
};

// ---- walking into a trigger

struct WalkCase {
  const char* name;
  std::function<void(BodyTest&, Vector3 target)> walk;
};
// GoogleTest finds this by name and prints the case's name instead of the raw bytes of the struct.
void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.name; }

class WalkIntoTrigger : public BodyTest, public testing::WithParamInterface<WalkCase> {};

TEST_P(WalkIntoTrigger, TheTriggerHearsThePlayerComeAndGo) {
  // Centred 6 ahead and 2 deep, the zone spans 5 to 7, so a walk that ends at 6 stops well inside
  // it.
  Object& zoneObj = Solid("zone", start + Vector3{0, 1, 6}, {2, 2, 2}, true);
  Zone& zone = zoneObj.AddComponent<Zone>();
  Zone& self = player.AddComponent<Zone>();
  GetParam().walk(*this, zoneObj.transform().position());
  // Standing inside for three more seconds must bring no second enter and no exit; the exact lists
  // below would show either.
  engine.StepSeconds(3);
  EXPECT_EQ(zone.heard, (std::vector<std::string>{"enter:Player"})) << GetParam().name;
  // The zone object was never given a tag, so the player's side hears "Untagged".
  EXPECT_EQ(self.heard, (std::vector<std::string>{"enter:Untagged"})) << GetParam().name;
  EXPECT_NEAR(body.position().z, start.z + 6, 0.05f) << GetParam().name;
  player.SetActive(false);
  // Deactivating the player counts as leaving, and the exit must arrive without another step.
  EXPECT_EQ(zone.heard.back(), "exit:Player");
}

// Test names may not hold spaces, as "by input" does, so the index names the case and the failure
// messages carry the name.
INSTANTIATE_TEST_SUITE_P(Cases, WalkIntoTrigger,
                         testing::Values(WalkCase{"by input",
                                                  [](BodyTest& t, Vector3) {
                                                    t.input.move = {0, 1};  // facing +z
                                                    // 6 units at a walking speed of 4 take 1.5 seconds.
                                                    t.engine.StepSeconds(6.0 / 4.0);
                                                    t.input.move = {};
                                                  }},
                                         WalkCase{"walk to",
                                                  [](BodyTest& t, Vector3 target) {
                                                    // The zone's centre is 1 above the ground, so y is
                                                    // replaced by 0 to give a point the feet can reach.
                                                    t.body.WalkTo({target.x, 0, target.z});
                                                    t.engine.StepSeconds(3);
                                                    EXPECT_FALSE(t.body.walking());
                                                  }}),
                         [](const testing::TestParamInfo<WalkCase>& i) { return "Case" + std::to_string(i.index); });

TEST_F(BodyTest, WallsStopTheBodyWhichSlidesAlongThem) {
  Solid("wall", start + Vector3{0, 1, 3}, {20, 2, 1});  // its near face at z + 2.5
  input.move = {1, 1};
  engine.StepSeconds(2);
  // The wall's face at 2.5 less the capsule's radius of 0.4 leaves the body 2.1 ahead of its
  // start.
  EXPECT_NEAR(body.position().z, start.z + 2.5f - 0.4f, 0.01f);
  // Both axes advance equally until the wall is touched at 2.1. A body that stuck there would also
  // stay near 2.1 in x, so passing 3 proves that it slid.
  EXPECT_GT(body.position().x, start.x + 3);
  input.move = {};

  // The target has the body's own x and lies behind the wall, so the walk heads straight into the
  // wall with nothing to slide along.
  body.WalkTo(start + Vector3{body.position().x - start.x, 0, 10});
  engine.StepSeconds(0.5);
  EXPECT_FALSE(body.walking());
  // Tells a walk that gave up from one that arrived; walking() is false after both.
  EXPECT_TRUE(body.walkBlocked());
}

// ---- sprint and stamina

TEST_F(BodyTest, UnlimitedSprintRunsForeverAndLimitedSprintSpendsAndRegainsStamina) {
  body.walkSpeed = 4;
  body.sprintSpeed = 8;
  input.move = {0, 1};
  input.sprint = true;
  engine.StepSeconds(3);
  EXPECT_TRUE(body.sprinting());
  EXPECT_NEAR(body.velocity().z, 8, 1e-3);
  EXPECT_NEAR(body.currentStamina(), body.sprintStamina, 1e-6) << "only a limited sprint spends it";

  body.limitedSprint = true;
  body.sprintStamina = 1;
  body.staminaRegenTime = 2;
  // Starts from the new maximum of 1, so the times below can be worked out.
  body.SetCurrentStamina(1);
  engine.StepSeconds(0.5);
  EXPECT_TRUE(body.sprinting());
  // A second of sprint costs 1, so half a second leaves 0.5. Another 0.6 would need 1.1 in all and
  // runs out on the way.
  EXPECT_NEAR(body.currentStamina(), 0.5f, 0.02f);
  engine.StepSeconds(0.6);
  EXPECT_FALSE(body.sprinting()) << "out of stamina";
  EXPECT_NEAR(body.velocity().z, 4, 1e-3);
  // Stamina comes back meanwhile, about 0.5 in this second, so being empty is not what keeps the
  // body from sprinting.
  engine.StepSeconds(1);
  EXPECT_FALSE(body.sprinting()) << "still held: no sprint until it is let go";

  input.sprint = false;
  engine.StepSeconds(1);  // 1 / 2 per second regained, after what was regained while held
  EXPECT_GT(body.currentStamina(), 0.9f);
  input.sprint = true;
  engine.Step();
  EXPECT_TRUE(body.sprinting());
  input.move = {0, -1};
  engine.Step();
  // Sprint is still held and there is stamina left; only the direction has changed.
  EXPECT_FALSE(body.sprinting()) << "no sprinting backwards";
}

// ---- jumping and climbing

TEST_F(BodyTest, AJumpRisesAndLandsAndCannotBeRepeatedInTheAir) {
  // The body is asked for ground contact only after one frame has run.
  engine.Step();
  EXPECT_TRUE(body.grounded());
  body.jumpSpeed = 5;
  input.jump = true;
  float top = 0;
  // The rise takes 5 / 9.81, about half a second, so after 20 frames the body is still in the air.
  for (int i = 0; i < 20; ++i) {
    engine.Step();
    top = std::max(top, body.position().y);
  }
  EXPECT_FALSE(body.grounded());
  input.jump = true;  // in the air: ignored
  for (int i = 0; i < 120; ++i) {
    engine.Step();
    top = std::max(top, body.position().y);
  }
  // The height of one jump is the speed squared over twice the gravity: 25 / 19.62, about 1.27. A
  // second jump in the air would push top well beyond the tolerance.
  EXPECT_NEAR(top, 25 / (2 * 9.81f), 0.1f);
  EXPECT_TRUE(body.grounded());
  EXPECT_NEAR(body.position().y, 0, 1e-4);
}

TEST_F(BodyTest, OnAClimbableEdgeForwardGoesUp) {
  body.climbable = true;
  input.move = {0, 1};
  engine.StepSeconds(1);
  // On the edge, one second of forward input gives walkSpeed of height, and z stays where it was.
  EXPECT_NEAR(body.position().y, body.walkSpeed, 0.1f);
  EXPECT_NEAR(body.position().z, start.z, 1e-4);
  // Without the edge the body falls back to the ground.
  body.climbable = false;
  input.move = {};
  engine.StepSeconds(3);
  EXPECT_NEAR(body.position().y, 0, 1e-4);
}

// ---- damage, freeze, look

TEST_F(BodyTest, DamageCountsDownAndDeathIsReportedOnce) {
  std::vector<int> damages;
  int deaths = 0;
  body.onDamaged = [&](int d) { damages.push_back(d); };
  body.onDied = [&] { ++deaths; };
  body.SetHitPoints(30);
  body.ApplyDamage(10);
  body.ApplyDamage(0);
  body.ApplyDamage(25);
  body.ApplyDamage(5);
  // From 30 the points go to 20, stay at 20 for the zero damage and end at 0, not -5. The fatal 25
  // is reported in full although only 20 were left; zero damage and damage to the dead are not
  // reported.
  EXPECT_EQ(damages, (std::vector<int>{10, 25}));
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(body.hitPoints(), 0);
  EXPECT_TRUE(body.dead());

  input.move = {0, 1};
  engine.StepSeconds(0.5);
  ExpectNear(body.position(), start, "the dead do not walk");
  // Setting hit points brings the body back to life. The input is still held, so it walks on
  // without a new press.
  body.SetHitPoints(100);
  EXPECT_FALSE(body.dead());
  engine.StepSeconds(0.5);
  EXPECT_GT(body.position().z, start.z);
}

TEST_F(BodyTest, LookFollowsInputWithinItsAnglesUnlessOffOrFrozen) {
  body.lookSensitivity = 2;
  body.minimumLookAngle = -45;
  input.look = {10, -10};
  engine.Step();
  // Input times sensitivity: 10 * 2 turns 20 to the side, and -10 * 2 gives a pitch of -20.
  EXPECT_NEAR(body.yaw(), 20, 1e-3);
  EXPECT_NEAR(body.pitch(), -20, 1e-4);
  // Five more frames with the same input. The pitch would reach -120 and is held at -45, while the
  // yaw has no limit and goes from 20 to 120.
  engine.Step(5);
  EXPECT_NEAR(body.pitch(), -45, 1e-4);
  body.lookEnabled = false;
  engine.Step();
  EXPECT_NEAR(body.yaw(), 120, 1e-2);
  // Look is switched on again so that only frozen can hold the yaw, and the position as well, with
  // both inputs given.
  body.lookEnabled = true;
  body.frozen = true;
  input.move = {0, 1};
  engine.Step(10);
  EXPECT_NEAR(body.yaw(), 120, 1e-2);
  ExpectNear(body.position(), start);
}

TEST_F(BodyTest, TheFadeInRunsInRealTime) {
  body.LevelFadeIn(2);
  EXPECT_EQ(body.fade(), 1);
  // Game time stands still from here, so only real time can move the fade. One of its two seconds
  // leaves 0.5.
  engine.time().SetTimeScale(0);
  engine.StepSeconds(1);
  EXPECT_NEAR(body.fade(), 0.5f, 0.01f);
  engine.StepSeconds(1.1);
  // 2.1 seconds exceed the fade's 2, and it must end at exactly 0, not below.
  EXPECT_EQ(body.fade(), 0);
}

// ---- aiming and using

struct AimCase {
  const char* name;
  float itemDistance;
  std::function<void(BodyTest&)> extra;  // more of the scene in front of the player
  bool aimed;
};
void PrintTo(const AimCase& c, std::ostream* os) { *os << c.name; }

class Aim : public BodyTest, public testing::WithParamInterface<AimCase> {};

TEST_P(Aim, TheBodyAimsAtTheFirstUsableThingAndUseReachesItAndItsParents) {
  const AimCase& c = GetParam();
  // The shelf has no collider, so a ray cannot meet it. Its picker can only be reached through the
  // item, as its parent.
  Object& shelf = engine.CreateObject("shelf");
  Picker& shelfPicker = shelf.AddComponent<Picker>();
  Object& item = engine.CreateObject("item", &shelf.transform());
  item.tag = "Usable";
  // Level with the eyes and straight ahead, so the unturned body looks at its middle. With a
  // radius of 0.2 the near side is 1.8 away in the case at 2, and 2.8 in the case at 3.
  item.transform().SetPosition(start + Vector3{0, body.eyeHeight, c.itemDistance});
  item.AddComponent<SphereCollider>().radius = 0.2f;
  Picker& itemPicker = item.AddComponent<Picker>();
  // Added before the first step, so the first aim already sees the whole scene.
  if (c.extra) c.extra(*this);
  engine.Step();
  EXPECT_EQ(body.aimedUsable(), c.aimed ? &item : nullptr) << c.name;
  input.use = true;
  engine.Step();
  // Nothing is picked when nothing is aimed at; one press counts once on the item and once on its
  // parent.
  EXPECT_EQ(itemPicker.picked, c.aimed ? 1 : 0) << c.name;
  EXPECT_EQ(shelfPicker.picked, c.aimed ? 1 : 0) << c.name;
}

// The trigger and the wall both stand 1 ahead, between the eyes and the item: the ray must pass
// the one and stop at the other. A yaw of 90 turns the look from +z to +x.
INSTANTIATE_TEST_SUITE_P(
    Cases, Aim,
    testing::Values(
        AimCase{"in reach", 2, nullptr, true},
        AimCase{"out of reach", 3, nullptr, false},
        AimCase{"through a plain trigger", 2,
                [](BodyTest& t) { t.Solid("range", t.start + Vector3{0, 1.6f, 1}, {3, 3, 0.5f}, true); }, true},
        AimCase{"behind a wall", 2,
                [](BodyTest& t) { t.Solid("wall", t.start + Vector3{0, 1.6f, 1}, {3, 3, 0.2f}); }, false},
        AimCase{"looking away", 2, [](BodyTest& t) { t.body.SetLook(90, 0); }, false}),
    [](const testing::TestParamInfo<AimCase>& i) { return "Case" + std::to_string(i.index); });

TEST_F(BodyTest, LookAtAimsTheRayAtAPoint) {
  // From the eyes the point lies 3 right, 3 down and 3 ahead. The direction is (1, -1, 1) over the
  // square root of 3, which gives a yaw of 45 and a pitch of -35.26.
  body.LookAt(start + Vector3{3, body.eyeHeight - 3, 3});
  Ray ray = body.AimRay();
  EXPECT_NEAR(ray.origin.y, body.eyeHeight, 1e-5);
  EXPECT_NEAR(body.yaw(), 45, 1e-2);
  EXPECT_NEAR(ray.direction.y, -1 / std::sqrt(3.0f), 1e-4);
  EXPECT_NEAR(body.pitch(), -35.26f, 0.01f);
}

// ---- weapons

TEST(WeaponSetTest, SwitchesEndAfterTheSwitchTimeAndALaterSwitchReplacesOne) {
  WeaponSet w;
  w.SetSlotCount(3);
  w.switchTime = 0.5f;
  std::vector<int> ended;
  w.onSwitchEnded = [&](int s) { ended.push_back(s); };
  w.SetOwned(1, true);
  w.SetOwned(2, true);
  w.SetAmmo(2, 999);
  EXPECT_FALSE(w.SwitchTo(0)) << "not owned";
  // With three slots, 5 is out of range. SwitchTo answers false to that, while SetOwned and ammo
  // throw, as checked at the end.
  EXPECT_FALSE(w.SwitchTo(5));
  ASSERT_TRUE(w.SwitchTo(1));
  w.Tick(0.4f);
  EXPECT_TRUE(ended.empty());
  EXPECT_EQ(w.switchingTo(), 1);
  // 0.51 seconds in all, just past the switch time.
  w.Tick(0.11f);
  EXPECT_EQ(ended, (std::vector<int>{1}));
  EXPECT_EQ(w.currentSlot(), 1);

  // Slot 1 is already current, and this switch is replaced halfway through, so it must never be
  // reported as ended.
  w.SwitchTo(1);
  w.Tick(0.25f);
  w.SwitchTo(2);
  // Half a second has now passed since the first of the two switches but only 0.25 since the
  // second, so nothing may end yet.
  w.Tick(0.25f);
  EXPECT_EQ(ended, (std::vector<int>{1})) << "the replacing switch starts its own time";
  w.Tick(0.25f);
  EXPECT_EQ(ended, (std::vector<int>{1, 2}));
  EXPECT_EQ(w.ammo(2), 999);
  EXPECT_THROW(w.SetOwned(3, true), std::out_of_range);
  EXPECT_THROW((void)w.ammo(-1), std::out_of_range);
}

TEST_F(BodyTest, TheBodyTicksItsWeaponsInGameTime) {
  body.weapons.SetSlotCount(1);
  body.weapons.SetOwned(0, true);
  int ended = 0;
  body.weapons.onSwitchEnded = [&](int) { ++ended; };
  body.weapons.SwitchTo(0);
  // Ticks no weapon by hand: the switch ends only if the body passes its time on. switchTime is
  // left at its default, which must stay below 0.6 for this.
  engine.StepSeconds(0.6);
  EXPECT_EQ(ended, 1);
}

}  // namespace
