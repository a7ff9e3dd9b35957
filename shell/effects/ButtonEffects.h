#pragma once
// Button and panel feedback: a pulsing button, panel scale-in and scale-out, a press feedback, and a marker that
// keeps to a button of the contact list.
#include <string>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/tween.h"

// Pulses its scale by scaleOffset and back forever; removing it ends the pulse and gives the scale back.
class ScaleBtnEffect : public platform::Component {
 public:
  int id = 0;  // the pulse's tween
  platform::Vector3 scale{1, 1, 1};  // when the pulse began
  float scaleOffset = 0.1f;
  platform::tween::Ease easetype = platform::tween::Ease::OutElastic;

  void OnFirstRun() override;
  void OnDestroyed() override;

 private:
  std::string TweenName() const { return "ScaleBtnEffect." + std::to_string(id); }
  bool started_ = false;
};

// Scales a target (itself when none is set) up or down; in toggle mode it grows from nothing when enabled and
// shrinks when disabled.
class CoustomScaleEffect : public platform::Component {
 public:
  bool isScaleUpAndDownOnToggle = false;
  platform::tween::Ease easeType = platform::tween::Ease::Linear;
  platform::tween::Ease loopType = platform::tween::Ease::Linear;  // not read
  platform::Vector3 maxScaleUp{1, 1, 1};
  platform::Vector3 minScaleDown{};
  float upTime = 1.5f;
  float downTime = 0.5f;
  platform::Ref<platform::Object> target;

  void OnEnabled() override;
  void OnDisabled() override;
  void ScaleUp();
  void ScaleDown();

 private:
  platform::Object* Target();
};

// A press feedback: a pointer trigger that shrinks the object while held and grows it back on release. An object
// that already has a pointer trigger is left as it is.
class PressEffect : public platform::Component {
 public:
  platform::Vector2 minScale{0.9f, 0.9f};
  platform::Vector2 maxScale{1, 1};

  void OnFirstRun() override;
  void PlayPressEffect();
  void PlayUnPressEffect();
};

// Keeps its object on a button: a given one, or the contact-list button (tagged ClientTag) whose first child's
// text is ClientName, compared trimmed and in any case; a rebuilt list is searched again.
class AdjustButton : public platform::Component {
 public:
  platform::Ref<platform::Object> button;
  bool isClient = false;
  std::string ClientName;
  std::string ClientTag;

  // After every frame the move is queued for the next one (the list is laid out by then).
  void OnAfterFrame() override;
  void FindObject();
  void SetPos();

 private:
  bool Matches(const platform::Object& candidate) const;
};
