// The touch input mapping: the stick through its dead zone and digital thresholds, the two run controls, the UI
// tutorial's axis locks, the gamepad cross and what the player body reads.
#include "world/InputControl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fps_body.h"
#include "platform/input.h"
#include "shell/EventManager.h"
#include "story/TutorialManager.h"
#include "support/engine_fixture.h"
#include "world/RunBtnManager.h"

using platform::Vector2;
using platform::input::InputState;

namespace {

// A touch, button or axis value is written to InputState, one engine step turns it into
// InputControl's fields, and the FirstPersonBody on the same object acts on them. RunBtnManager
// sits on a separate object and adds forward movement or sprint to that result, while
// TutorialManager can lock the axes. The fields change during a step, so a test sets its input,
// steps and then reads. EventManager's handlers are static and are cleared after a test.
class InputControlTest : public testing_support::EngineTest {
 protected:
  // The members below are already built when this body runs, so the player body and the tutorial
  // manager join last. The step gives them all one frame before a test begins.
  InputControlTest() {
    player.AddComponent<platform::FirstPersonBody>();
    managers.AddComponent<TutorialManager>();
    engine.Step();
  }
  // The handlers would otherwise outlive the engine and point at destroyed components in the next
  // test.
  ~InputControlTest() override { EventManager::ClearAll(); }
  InputState& in() { return engine.GetSystem<InputState>(); }
  void Stick(Vector2 v) {
    in().TouchJoystick(v);
    engine.Step();
  }

  // The declaration order matters: members are initialised from top to bottom, and the two
  // component references need their objects first.
  platform::Object& managers = engine.CreateObject("Managers");
  RunBtnManager& run = managers.AddComponent<RunBtnManager>();
  platform::Object& player = engine.CreateObject("FirstPersonPlayer");
  InputControl& input = player.AddComponent<InputControl>();
};

TEST_F(InputControlTest, TheStickPassesItsDeadZoneAndDigitalThresholds) {
  struct Case {
    Vector2 stick;
    float moveX, moveY;
    bool right, forward, back;
  };
  const std::vector<Case> cases = {
      {{0.4f, 0}, 0.25f, 0, false, false, false},   // (0.4 - 0.2) / 0.8
      {{0.6f, 0}, 1, 0, true, false, false},        // beyond the digital threshold the movement is full
      {{0.1f, 0.1f}, 0, 0, false, false, false},    // inside the dead zone
      {{0, 0.3f}, 0, 1, false, true, false},        // forward from 0.2 on
      {{0, -0.3f}, 0, -1, false, false, true},
  };
  // The cases share one player without a reset, so a hold flag that failed to clear would show up
  // in the next row. By the dead zone formula alone, 0.6 would give (0.6 - 0.2) / 0.8 = 0.5 and
  // 0.3 would give 0.125; the digital thresholds lift both to 1.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.stick.x) + "," + std::to_string(c.stick.y));
    Stick(c.stick);
    EXPECT_NEAR(input.moveX, c.moveX, 1e-5);
    EXPECT_NEAR(input.moveY, c.moveY, 1e-5);
    EXPECT_EQ(input.rightHold, c.right);
    EXPECT_FALSE(input.leftHold);
    EXPECT_EQ(input.forwardHold, c.forward);
    EXPECT_EQ(input.backHold, c.back);
  }
}

// With a zone of 1 the scaling would divide by 1 - 1 = 0, and a centred stick has no direction to
// scale. Both must give the zero vector, not NaN. A zone of 0 passes 0.5 through unchanged.
TEST_F(InputControlTest, ADeadZoneOfOneLetsNothingThrough) {
  EXPECT_EQ(InputControl::ApplyDeadzone({1, 0}, 1), (Vector2{}));
  EXPECT_EQ(InputControl::ApplyDeadzone({0, 0}, 0), (Vector2{}));
  EXPECT_NEAR(InputControl::ApplyDeadzone({0, 0.5f}, 0).y, 0.5f, 1e-6);
}

// No stick is touched at first: the run control alone supplies the forward value of 1 and the
// sprint.
TEST_F(InputControlTest, AutoRunWalksForwardUntilTheStickMovesVertically) {
  run.AutoRun();
  engine.Step();
  EXPECT_EQ(input.verticle, 1);
  EXPECT_TRUE(input.sprintHold);
  EXPECT_TRUE(input.forwardHold);
  EXPECT_EQ(input.Move(), (Vector2{0, 1}));
  // Even a push in the running direction hands control back to the stick and ends the sprint.
  Stick({0, 0.5f});
  EXPECT_FALSE(run.isRunning);
  EXPECT_FALSE(run.isSprinting);
  EXPECT_FALSE(input.sprintHold);
}

TEST_F(InputControlTest, HoldToRunRunsOnlyWhileTheStickIsPushedForward) {
  // Without the stick the finger is taken off the button in its first frame and the run ends in the next.
  run.PointerEnter();
  engine.Step();
  EXPECT_FALSE(run.isPointerEnter);
  engine.Step();
  EXPECT_FALSE(run.isRunning);
  EXPECT_FALSE(input.sprintHold);
  // With it, the player sprints as long as the finger stays.
  in().TouchJoystick({0, 0.8f});
  run.PointerEnter();
  engine.Step();
  EXPECT_TRUE(run.isRunning);
  EXPECT_TRUE(input.sprintHold);
  // The stick value set above persists between frames, so this step tests a finger that simply
  // stays down.
  engine.Step();
  EXPECT_TRUE(input.sprintHold);
  // Lifting the finger leaves that frame running; the next ends the run.
  run.PointerUp();
  engine.Step();
  EXPECT_FALSE(run.isRunning);
  EXPECT_FALSE(input.sprintHold);
}

TEST_F(InputControlTest, StoppedControlsEndTheRun) {
  in().TouchJoystick({0, 0.8f});
  run.PointerEnter();
  engine.Step();
  // No step follows before the checks: the event itself has to end the run, not the next frame.
  EventManager::CallControlStop(true);
  EXPECT_FALSE(run.isRunning);
  EXPECT_FALSE(run.isPointerEnter);
  // Deactivating the object must take its handler off the event. The list is expected to be empty,
  // so nothing else in this fixture may stay subscribed.
  managers.SetActive(false);
  EXPECT_TRUE(EventManager::ControlStop.empty());
}

TEST_F(InputControlTest, TheUiTutorialLocksTheAxesItDoesNotTeach) {
  struct Case {
    const char* what;
    bool joystick, vertical;
    float moveX, moveY;
  };
  const std::vector<Case> cases = {
      {"neither lock: the stick does nothing", false, false, 0, 0},
      {"vertical lesson", false, true, 0, 1},
      {"joystick lesson", true, false, 1, 1},
  };
  // The two lesson flags lock axes only in combination with this one. The stick at 0.7 is beyond
  // the thresholds on both axes, so an open axis reads exactly 1 and a locked one 0.
  TutorialManager::Instance()->isUiTutorialRunning = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    input.isJoyStickTutorial = c.joystick;
    input.isVerticalTutorial = c.vertical;
    Stick({0.7f, 0.7f});
    EXPECT_EQ(input.moveX, c.moveX);
    EXPECT_EQ(input.moveY, c.moveY);
    EXPECT_EQ(input.rightHold, c.moveX > 0);
  }
}

TEST_F(InputControlTest, TheGamepadCrossReportsAPressOnlyOnItsFirstFrame) {
  std::vector<std::string> seen;
  // Upper case stands for a hold and lower case for a press. The second 1 gives only "R"; the jump
  // to -1 counts as a new press without passing the centre, and after the 0 the right side can be
  // pressed again.
  for (float x : {1.0f, 1.0f, -1.0f, 0.0f, 1.0f}) {
    in().SetAxis("Xbox Dpad X", x);
    engine.Step();
    seen.push_back(std::string(input.xboxDpadRightHold ? "R" : "") + (input.xboxDpadRightPress ? "r" : "") +
                   (input.xboxDpadLeftHold ? "L" : "") + (input.xboxDpadLeftPress ? "l" : ""));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"Rr", "R", "Ll", "", "Rr"}));
}

TEST_F(InputControlTest, ButtonsAndTheirReleaseReachTheBody) {
  in().Press("Fire");
  in().Tap("Use");
  engine.Step();
  EXPECT_TRUE(input.fireHold);
  EXPECT_TRUE(input.firePress);
  EXPECT_TRUE(input.usePress);
  EXPECT_TRUE(input.Use());
  // No new input is given: a pressed button stays held, but its press lasts for one frame only.
  engine.Step();
  EXPECT_TRUE(input.fireHold);
  EXPECT_FALSE(input.firePress);
  input.ReleaseFireButton();
  engine.Step();
  EXPECT_FALSE(input.fireHold);
  // A dead body holds no fire, whatever is pressed.
  in().Press("Fire");
  // The damage lies far above the body's health, so the kill does not depend on the exact amount
  // left.
  player.GetComponent<platform::FirstPersonBody>()->ApplyDamage(1000);
  engine.Step();
  EXPECT_FALSE(input.fireHold);
}

TEST_F(InputControlTest, TheBodyWalksByTheStick) {
  auto* body = player.GetComponent<platform::FirstPersonBody>();
  platform::Vector3 start = body->position();
  in().TouchJoystick({0, 1});
  engine.StepSeconds(1);
  EXPECT_GT((body->position() - start).Length(), 3.0f);
}

}  // namespace
