/*
 * Turns the raw input state into the fields and BodyInput answers that the player body reads.
 * OnFirstRun finds the body and registers with it. OnFrame then combines joystick, keyboard axes,
 * run button and tutorial limits into movement, and afterwards reads look, buttons and gamepad
 * cross. The order inside OnFrame matters: the tutorial limits come before the thresholds, and the
 * sprint flag is settled last. OnAfterFrame drops the sprint flag once the run button no longer
 * reports running.
 */
#include "world/InputControl.h"

#include <algorithm>

#include "platform/input.h"
#include "story/TutorialManager.h"
#include "world/RunBtnManager.h"

using platform::Vector2;

namespace {
// Names of the HUD's virtual buttons and axes.
constexpr const char* kFire = "Fire";
}  // namespace

// With zone 0.2 a stick length of 0.6 becomes (0.6 - 0.2) / 0.8 = 0.5 in the same direction.
// Lengths above 1 are not capped here.
Vector2 InputControl::ApplyDeadzone(Vector2 v, float zone) {
  float length = v.Length();
  // The second test matters for a zone of 0, where a resting stick would otherwise divide by its
  // own zero length.
  if (length < zone || length <= 0) return {};
  // A dead zone of 1 (or more) would divide by zero; nothing gets through it.
  if (zone >= 1) return {};
  return v / length * ((length - zone) / (1 - zone));
}

// This changes the shared input state; fireHold follows at the next OnFrame.
void InputControl::ReleaseFireButton() { platform::input::State().Release(kFire); }

void InputControl::OnFirstRun() {
  body_ = object().GetComponent<platform::FirstPersonBody>();
  if (body_) body_->SetInput(this);
}

void InputControl::OnFrame() {
  platform::FirstPersonBody* body = body_.get();
  if (!body || body->dead()) {
    fireHold = false;
    return;
  }
  platform::input::InputState& in = platform::input::State();
  RunBtnManager* run = RunBtnManager::Instance();
  Vector2 stick = in.joystick();

  horizontal = stick.x + in.axis("Horizontal");
  bool autoRun = run && run->isRunning && run->isSprinting;
  // A run under way with the stick untouched supplies its own forward motion; moving the stick
  // vertically leads to the other branch.
  if (autoRun && stick.y == 0) {
    verticle = 1;  // auto-run walks full forward; the keyboard axis is ignored
  } else {
    // Outside auto-run, running goes on only while the finger is on the run button and the stick
    // is pushed vertically.
    bool holdingToRun = run && run->isRunning && run->isPointerEnter && stick.y != 0;
    if (!holdingToRun) {
      sprintHold = false;
      if (run) run->StopRunning();
    }
    verticle = stick.y + in.axis("Vertical");
  }

  TutorialManager* tutorial = TutorialManager::Instance();
  // Applied before the thresholds below, so a blocked axis also yields no hold flag and no button
  // movement, and auto-run's 1 is blocked as well.
  if (tutorial && tutorial->isUiTutorialRunning && !isJoyStickTutorial) {
    horizontal = 0;
    if (!isVerticalTutorial) verticle = 0;
  }

  rightHold = horizontal > 0.5f;
  leftHold = horizontal < -0.5f;
  forwardHold = verticle > 0.2f;
  backHold = verticle < -0.2f;
  if (run && run->isPointerEnter && !forwardHold) run->PointerUp();

  // Neither side held gives 0; the thresholds keep both from being true at once.
  moveXButton = leftHold == rightHold ? 0.0f : (rightHold ? 1.0f : -1.0f);
  moveYButton = forwardHold == backHold ? 0.0f : (forwardHold ? 1.0f : -1.0f);
  moveInput = ApplyDeadzone({horizontal, verticle}, deadzone);
  // The button step and the stick add up, so the clamp is needed: a verticle of 0.3 alone gives 1
  // + 0.125, which becomes 1.
  moveX = std::clamp(moveXButton + moveInput.x, -1.0f, 1.0f);
  moveY = std::clamp(moveYButton + moveInput.y, -1.0f, 1.0f);

  lookInput = ApplyDeadzone(in.lookDelta(), deadzone);
  lookX = lookInput.x;
  lookY = lookInput.y;

  ReadButtons();
  ReadDpad();
  sprintHold = in.held("Sprint") || (run && run->isRunning);
}

void InputControl::OnAfterFrame() {
  RunBtnManager* run = RunBtnManager::Instance();
  if (!run || !run->isRunning) sprintHold = false;
}

void InputControl::ReadButtons() {
  platform::input::InputState& in = platform::input::State();
  fireHold = in.held(kFire) || in.axis("Xbox R Trigger") > 0.1f;
  firePress = in.down(kFire);
  zoomHold = in.held("Zoom") || in.axis("Xbox L Trigger") > 0.1f;
  zoomPress = in.down("Zoom");
  reloadPress = in.down("Reload");
  fireModePress = in.down("Fire Mode");
  jumpHold = in.held("Jump");
  jumpPress = in.down("Jump");
  crouchHold = in.held("Crouch");
  proneHold = in.held("Prone");
  leanLeftHold = in.held("Lean Left");
  leanRightHold = in.held("Lean Right");
  useHold = in.held("Use");
  usePress = in.down("Use");
  usePressUp = in.up("Use");
  toggleCameraHold = in.held("Toggle Camera");
  toggleCameraDown = in.down("Toggle Camera");
  grenadeHold = in.held("Throw Grenade");
  meleePress = in.down("Melee Attack");
  flashlightPress = in.down("Toggle Flashlight");
  holsterPress = in.down("Holster Weapon");
  dropPress = in.down("Drop Weapon");
  bulletTimePress = in.down("Bullet Time");
  deadzonePress = in.down("Toggle Deadzone Aiming");
  helpPress = in.down("Help");
  menuPress = in.down("Main Menu");
  pausePress = in.down("Pause");
  selectNextPress = in.down("Select Next Weapon");
  selectPrevPress = in.down("Select Previous Weapon");
  selectGrenPress = in.down("Select Next Grenade");
  // The index is the weapon number, so this list and kSelect must keep the same order, starting at
  // weapon 0.
  bool* weapons[] = {&selectWeap0Press, &selectWeap1Press, &selectWeap2Press, &selectWeap3Press, &selectWeap4Press,
                     &selectWeap5Press, &selectWeap6Press, &selectWeap7Press, &selectWeap8Press, &selectWeap9Press};
  static constexpr const char* kSelect[] = {"Select Weapon 0", "Select Weapon 1", "Select Weapon 2", "Select Weapon 3",
                                            "Select Weapon 4", "Select Weapon 5", "Select Weapon 6", "Select Weapon 7",
                                            "Select Weapon 8", "Select Weapon 9"};
  for (int i = 0; i < 10; ++i) *weapons[i] = in.down(kSelect[i]);
  mouseWheel = in.axis("Mouse Scroll Wheel");
}

namespace {
// One axis of the gamepad cross: the positive side holds one direction, the negative the other, and each reports its
// press only on the first frame until the axis leaves that side.
void DpadAxis(float value, bool& posHold, bool& posPress, bool& posLatch, bool& negHold, bool& negPress,
              bool& negLatch) {
  posPress = negPress = false;
  if (value > 0) {
    posHold = true;
    // Clearing the opposite latch here lets a jump straight from one side to the other, with no
    // zero between, still count as a press.
    negHold = negLatch = false;
    // Must be read before the latch is set. Values 1, 1, 0, 1 on four frames give press, none,
    // none, press.
    posPress = !posLatch;
    posLatch = true;
  } else if (value < 0) {
    negHold = true;
    posHold = posLatch = false;
    negPress = !negLatch;
    negLatch = true;
  } else {
    posHold = negHold = posLatch = negLatch = false;
  }
}
}  // namespace

// Positive X is right and positive Y is up; the latches are members because they must last from
// frame to frame.
void InputControl::ReadDpad() {
  platform::input::InputState& in = platform::input::State();
  DpadAxis(in.axis("Xbox Dpad X"), xboxDpadRightHold, xboxDpadRightPress, xbdpRstate, xboxDpadLeftHold,
           xboxDpadLeftPress, xbdpLstate);
  DpadAxis(in.axis("Xbox Dpad Y"), xboxDpadUpHold, xboxDpadUpPress, xbdpUstate, xboxDpadDownHold, xboxDpadDownPress,
           xbdpDstate);
}
