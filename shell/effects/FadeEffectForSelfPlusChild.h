#pragma once
// Fades an image together with every image and text below it, one step a frame, and can keep them pulsing (the
// tutorial's highlight of the button to press). The alpha it steps is its own, starting at 1, so a first fade-in
// ends at once and only the pulse shows.
#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/routine.h"
#include "platform/ui.h"

class FadeEffectForSelfPlusChild : public platform::Component {
 public:
  bool isSIsAudtoFadeInFadeOut = false;
  float IncreseSpeed = 0.005f;
  bool continueGlowing = false;
  bool isCorotineRunning = false;
  float maxAlpha = 0.9f;
  bool hideOnClose = true;  // not read by this fade
  // Keep the blend colours as set; otherwise both become white on enable.
  bool blendColor = false;
  platform::Color colorToBlend{0, 1, 0, 1};
  platform::Color textColorToBlend{0, 1, 0, 1};
  platform::Ref<platform::Button> button;
  std::vector<platform::Ref<platform::Image>> img;
  std::vector<platform::Ref<platform::Text>> texts;
  float _currentApha = 1;
  platform::RoutineHandle glowingCorotine;
  std::vector<platform::Color> imageInitialColors;
  std::vector<platform::Color> textsInitialColors;

  // Collects the targets (inactive ones too) and their colours, then fades in when automatic.
  void OnEnabled() override;
  void OnDisabled() override;
  void OnDestroyed() override;

  // A fade-in, unless one runs; on an inactive object it is tried once more 2 s later.
  void ColorUp();
  // Stops the pulse and any fade, restores the colours and fades out.
  void ColorDown();
  void CheckForActive();
  // Stops everything and gives every target its colour back.
  void MakeColorDefult();

  PLATFORM_METHODS(FadeEffectForSelfPlusChild, platform::Component,
                   {"CheckForActive", &FadeEffectForSelfPlusChild::CheckForActive})

 private:
  platform::Routine Toggle(bool isUp);
  platform::Routine StartGlow();
  void Apply();
  void RestoreColors();
  void Stop();
  platform::RoutineHandle fade_;
};
