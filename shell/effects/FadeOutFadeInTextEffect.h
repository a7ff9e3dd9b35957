#pragma once
// Fades one text in or out in its own colour, one step a frame, up to 0.9, and can keep it pulsing.
#include <functional>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/routine.h"
#include "platform/ui.h"

class FadeOutFadeInTextEffect : public platform::Component {
 public:
  static constexpr float kTop = 0.9f;

  bool isAudtoFadeInFadeOut = false;
  float IncreseSpeed = 0.005f;
  bool continueGlowing = false;
  bool isCorotineRunning = false;
  platform::Ref<platform::Button> button;
  platform::Ref<platform::Text> text;
  platform::RoutineHandle glowingCorotine;
  platform::Color _textColor;
  std::function<void()> CallOnColorDownComplete;

  void OnEnabled() override;
  // In automatic mode the text is left transparent, to fade in at the next enable.
  void OnDisabled() override;
  void OnDestroyed() override;

  // Starts a fade-in at once, even beside a running one.
  void ColorUp();
  // Stops the pulse and any fade, restores the text's colour and fades out.
  void ColorDown();

 private:
  platform::Routine Toggle(bool isUp);
  platform::Routine StartGlow();
  void SetAlpha(float a);
  float Alpha() const { return text ? text->alpha() : 0; }
  platform::RoutineHandle fade_;
};
