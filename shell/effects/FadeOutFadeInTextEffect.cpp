/*
 * Fades a text by stepping its alpha, while red, green and blue come from _textColor, saved in
 * OnEnabled. Toggle runs one fade and sets the button; after a fade-in StartGlow can take over
 * until ColorDown or a disable stops it. In automatic mode disabling leaves the text at alpha 0,
 * where the next enable's fade-in begins.
 */
#include "shell/effects/FadeOutFadeInTextEffect.h"

void FadeOutFadeInTextEffect::OnEnabled() {
  text = object().GetComponent<platform::Text>();
  if (text) _textColor = text->color;
  button = object().GetComponent<platform::Button>();
  if (isAudtoFadeInFadeOut) fade_ = StartRoutine(Toggle(true));
}

void FadeOutFadeInTextEffect::OnDisabled() {
  if (isAudtoFadeInFadeOut) {
    _textColor.a = 0;
    if (text) text->color = _textColor;
  }
  StopAllRoutines();
  isCorotineRunning = false;
}

void FadeOutFadeInTextEffect::OnDestroyed() {
  StopAllRoutines();
  isCorotineRunning = false;
}

void FadeOutFadeInTextEffect::ColorUp() { fade_ = StartRoutine(Toggle(true)); }

void FadeOutFadeInTextEffect::ColorDown() {
  StopRoutine(glowingCorotine);
  StopRoutine(fade_);
  // Put back before the fade starts, so it runs down from the saved alpha and not from wherever
  // the pulse stood.
  if (text) text->color = _textColor;
  fade_ = StartRoutine(Toggle(false));
}

void FadeOutFadeInTextEffect::SetAlpha(float a) {
  if (text) text->color = {_textColor.r, _textColor.g, _textColor.b, a};
}

platform::Routine FadeOutFadeInTextEffect::Toggle(bool isUp) {
  isCorotineRunning = true;
  if (isUp) {
    while (text && Alpha() <= kTop) {
      SetAlpha(Alpha() + IncreseSpeed);
      co_await platform::NextFrame{};
    }
    if (button) button->interactable = true;
    isCorotineRunning = false;
    if (continueGlowing) glowingCorotine = StartRoutine(StartGlow());
  } else {
    if (button) button->interactable = false;
    while (text && Alpha() > 0) {
      SetAlpha(Alpha() - IncreseSpeed);
      co_await platform::NextFrame{};
    }
    // Also reached without a text: the loop is skipped and the callback still runs.
    if (CallOnColorDownComplete) CallOnColorDownComplete();
    isCorotineRunning = false;
  }
}

// Up to the top, a second held there, down to 0, and up again in the same frame.
platform::Routine FadeOutFadeInTextEffect::StartGlow() {
  while (text) {
    while (text && Alpha() <= kTop) {
      SetAlpha(Alpha() + IncreseSpeed);
      co_await platform::NextFrame{};
    }
    // If the text is destroyed during this wait, the loop below is skipped and the outer test ends
    // the pulse.
    co_await platform::Seconds{1};
    while (text && Alpha() > 0) {
      SetAlpha(Alpha() - IncreseSpeed);
      co_await platform::NextFrame{};
    }
  }
}
