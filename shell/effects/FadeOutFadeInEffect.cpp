/*
 * Fades by reading the image's own alpha, stepping it and writing it back with the blend colour.
 * ColorUp and ColorDown start Toggle, which sets the button, calls the completion callback and may
 * start a fade-out or the pulse. OnEnabled saves the image's colour, ColorDown starts from it, and
 * the automatic mode puts it back on disable.
 */
#include "shell/effects/FadeOutFadeInEffect.h"

void FadeOutFadeInEffect::OnEnabled() {
  img = object().GetComponent<platform::Image>();
  if (img) imageInitialColor = img->color;
  if (!blendColor && img) colorToBlend = img->color;
  button = object().GetComponent<platform::Button>();
  if (isSIsAudtoFadeInFadeOut) ColorUp();
}

void FadeOutFadeInEffect::OnDisabled() { Reset(); }

void FadeOutFadeInEffect::OnDestroyed() { Reset(); }

void FadeOutFadeInEffect::Reset() {
  if (isSIsAudtoFadeInFadeOut) {
    // With alpha 0 written to the image, the next OnEnabled reads that 0 and the automatic fade-in
    // climbs from there.
    if (hideOnClose) imageInitialColor.a = 0;
    if (img) img->color = imageInitialColor;
  }
  StopAllRoutines();
  // Toggle was stopped before it could clear this, and ColorUp tests it.
  isCorotineRunning = false;
}

void FadeOutFadeInEffect::ColorUp() {
  if (isCorotineRunning) return;
  if (!object().activeInHierarchy()) {
    CallLater("CheckForActive", 2);
    return;
  }
  fade_ = StartRoutine(Toggle(true));
}

void FadeOutFadeInEffect::ColorDown() {
  StopRoutine(glowingCorotine);
  // A fade-out beside a running fade-in would undo its every step, and neither would end.
  StopRoutine(fade_);
  if (img) img->color = imageInitialColor;
  fade_ = StartRoutine(Toggle(false));
}

void FadeOutFadeInEffect::CheckForActive() {
  if (object().activeInHierarchy()) fade_ = StartRoutine(Toggle(true));
}

// A lost image gives 0, which passes the test against a positive maxAlpha, so the fade loops must
// check img as well to end.
float FadeOutFadeInEffect::Alpha() const { return img ? img->alpha() : 0; }

void FadeOutFadeInEffect::SetAlpha(float a) {
  if (img) img->color = platform::Color{colorToBlend.r, colorToBlend.g, colorToBlend.b, a};
}

platform::Routine FadeOutFadeInEffect::Toggle(bool isUp) {
  isCorotineRunning = true;
  if (isUp) {
    while (img && Alpha() <= maxAlpha) {
      SetAlpha(Alpha() + IncreseSpeed);
      co_await platform::NextFrame{};
    }
    if (button) button->interactable = true;
    // Still flagged as running here, so a ColorUp from the callback returns at once.
    if (CallOnColorUpComplete) CallOnColorUpComplete();
    isCorotineRunning = false;
    if (isAutoFadeOut) fade_ = StartRoutine(Toggle(false));
    if (continueGlowing) glowingCorotine = StartRoutine(StartGlow());
  } else {
    if (button) button->interactable = false;
    while (img && Alpha() > 0) {
      SetAlpha(Alpha() - IncreseSpeed);
      co_await platform::NextFrame{};
    }
    if (CallOnColorDownComplete) CallOnColorDownComplete();
    isCorotineRunning = false;
  }
}

// Up to the top, a frame held there, down to 0, and up again in the same frame.
platform::Routine FadeOutFadeInEffect::StartGlow() {
  for (;;) {
    while (img && Alpha() <= maxAlpha) {
      SetAlpha(Alpha() + IncreseSpeed);
      co_await platform::NextFrame{};
    }
    // Without an image both loops are skipped, so the pulse ends here instead of idling frame
    // after frame.
    if (!img) co_return;
    co_await platform::NextFrame{};
    while (img && Alpha() > 0) {
      SetAlpha(Alpha() - IncreseSpeed);
      co_await platform::NextFrame{};
    }
    if (!img) co_return;
  }
}
