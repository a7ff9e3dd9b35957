#pragma once
// The touch input mapping of the player body: once a frame it turns the on-screen joystick, the look field, the run
// button and the HUD's virtual buttons (and keyboard and gamepad axes where present) into the state the body reads.
#include "platform/fps_body.h"
#include "platform/math.h"
#include "platform/object.h"

class InputControl : public platform::Component, public platform::BodyInput {
 public:
  // ---- buttons: ...Hold held this frame, ...Press went down this frame
  bool fireHold = false, firePress = false;
  bool zoomHold = false, zoomPress = false;
  bool reloadPress = false, fireModePress = false;
  bool jumpHold = false, jumpPress = false;
  bool crouchHold = false, proneHold = false;
  bool sprintHold = false;
  bool leanLeftHold = false, leanRightHold = false;
  bool useHold = false, usePress = false, usePressUp = false;
  bool toggleCameraHold = false, toggleCameraDown = false;
  bool grenadeHold = false, meleePress = false;
  bool flashlightPress = false, holsterPress = false, dropPress = false, bulletTimePress = false;
  bool deadzonePress = false, helpPress = false, menuPress = false, pausePress = false;
  bool selectNextPress = false, selectPrevPress = false, selectGrenPress = false;
  bool selectWeap1Press = false, selectWeap2Press = false, selectWeap3Press = false, selectWeap4Press = false;
  bool selectWeap5Press = false, selectWeap6Press = false, selectWeap7Press = false, selectWeap8Press = false;
  bool selectWeap9Press = false, selectWeap0Press = false;
  float mouseWheel = 0;

  // ---- movement
  bool leftHold = false, rightHold = false, forwardHold = false, backHold = false;
  float moveXButton = 0, moveYButton = 0;  // -1, 0 or 1
  float deadzone = 0.2f;
  platform::Vector2 moveInput{};
  float moveX = 0, moveY = 0;  // -1..1
  platform::Vector2 lookInput{};
  float lookX = 0, lookY = 0;

  // ---- gamepad cross, with the latches that report a press only on its first frame
  bool xboxDpadLeftHold = false, xboxDpadRightHold = false, xboxDpadUpHold = false, xboxDpadDownHold = false;
  bool xboxDpadLeftPress = false, xboxDpadRightPress = false, xboxDpadUpPress = false, xboxDpadDownPress = false;
  bool xbdpLstate = false, xbdpRstate = false, xbdpUstate = false, xbdpDstate = false;

  // ---- combined axes: joystick plus the keyboard axes
  float horizontal = 0;
  float verticle = 0;

  // ---- set by the tutorial: which stick axes the UI tutorial lets through
  bool isVerticalTutorial = false;
  bool isJoyStickTutorial = false;

  // Lets go of the HUD's fire button.
  void ReleaseFireButton();

  // Engine hooks, in the order the engine calls them.
  void OnFirstRun() override;
  void OnFrame() override;
  void OnAfterFrame() override;

  // What the player body reads.
  platform::Vector2 Move() override { return {moveX, moveY}; }
  platform::Vector2 Look() override { return lookInput; }
  bool Sprint() override { return sprintHold; }
  bool Jump() override { return jumpPress; }
  bool Use() override { return usePress; }

  // The radial dead zone: inside it nothing, outside it the length rescaled so that the edge reads 0 and 1 reads 1.
  static platform::Vector2 ApplyDeadzone(platform::Vector2 v, float deadzone);

 private:
  void ReadButtons();
  void ReadDpad();
  platform::Ref<platform::FirstPersonBody> body_;
};
