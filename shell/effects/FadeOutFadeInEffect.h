#pragma once
// Fades one image in or out on request, one step a frame, and can keep it pulsing afterwards (the glowing drug rows
// of the delivery box, the cut-scene talk overlays).
#include <functional>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/routine.h"
#include "platform/ui.h"

class FadeOutFadeInEffect : public platform::Component {
 public:
  // Fade in whenever enabled; also selects the reset when disabled.
  bool isSIsAudtoFadeInFadeOut = false;
  float IncreseSpeed = 0.005f;  // alpha per frame
  bool continueGlowing = false;
  bool isCorotineRunning = false;
  float maxAlpha = 0.9f;
  bool hideOnClose = true;
  // Keep colorToBlend as set; otherwise it becomes the image's own colour on enable.
  bool blendColor = false;
  platform::Color colorToBlend{0, 1, 0, 1};
  bool isAutoFadeOut = false;
  platform::Ref<platform::Button> button;
  platform::Ref<platform::Image> img;
  platform::RoutineHandle glowingCorotine;
  platform::Color imageInitialColor;
  std::function<void()> CallOnColorDownComplete;
  std::function<void()> CallOnColorUpComplete;

  void OnEnabled() override;
  void OnDisabled() override;
  void OnDestroyed() override;

  // A fade-in, unless one runs; on an inactive object it is tried once more 2 s later.
  void ColorUp();
  // Stops the pulse and a running fade, restores the image's colour and fades out.
  void ColorDown();
  void CheckForActive();

  PLATFORM_METHODS(FadeOutFadeInEffect, platform::Component, {"CheckForActive", &FadeOutFadeInEffect::CheckForActive})

 private:
  platform::Routine Toggle(bool isUp);
  platform::Routine StartGlow();
  void SetAlpha(float a);
  float Alpha() const;
  void Reset();
  platform::RoutineHandle fade_;
};
