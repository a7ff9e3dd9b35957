#pragma once
// An endless alpha pulse of an image, or of a 2D sprite when the object has one, between two bounds, 0.01 every
// 0.01 s of game time, in the authored colour.
#include "platform/math.h"
#include "platform/object.h"
#include "platform/render.h"
#include "platform/routine.h"
#include "platform/ui.h"

class UiPanelHighLighter : public platform::Component {
 public:
  float glowMaxValue = 0.7f;
  float glowMinValue = 0;
  platform::Color color = platform::Color::White();  // its RGB is shown
  float value = 0;  // the alpha now
  platform::Ref<platform::Image> img;
  platform::Ref<platform::SpriteRenderer> sr;
  bool sprite = false;  // the target is the sprite renderer

  void OnEnabled() override;
  void OnDisabled() override { StopAllRoutines(); }

 private:
  platform::Routine StartGlowOnIndicators();
};
