#pragma once
// Fades its image in and out once, a step a frame, each time it is enabled, then switches its object off.
#include "platform/object.h"
#include "platform/routine.h"
#include "platform/ui.h"

class ImageSingleFadeInOutEffect : public platform::Component {
 public:
  float speed = 0.01f;  // alpha per frame
  platform::Ref<platform::Image> image;

  void OnEnabled() override;
  void OnDisabled() override { StopAllRoutines(); }

 private:
  platform::Routine PlayEffect();
};
