/*
 * Steps one shared alpha and writes it to the collected images and texts. OnEnabled gathers the
 * targets and their colours; ColorUp and ColorDown run Toggle, which hands over to StartGlow after
 * a fade-in when continueGlowing is set. isCorotineRunning covers the fade but not the pulse.
 * Disabling stops the routines and leaves the colours as they are; ColorDown and MakeColorDefult
 * restore them.
 */
#include "shell/effects/FadeEffectForSelfPlusChild.h"

void FadeEffectForSelfPlusChild::OnEnabled() {
  img.clear();
  texts.clear();
  imageInitialColors.clear();
  textsInitialColors.clear();
  for (platform::Image* i : object().GetComponentsInChildren<platform::Image>(true)) {
    img.emplace_back(i);
    // Pushed in step with img, because RestoreColors pairs the two lists by index.
    imageInitialColors.push_back(i->color);
  }
  for (platform::Text* t : object().GetComponentsInChildren<platform::Text>(true)) {
    texts.emplace_back(t);
    textsInitialColors.push_back(t->color);
  }
  if (!blendColor) colorToBlend = textColorToBlend = platform::Color::White();
  button = object().GetComponent<platform::Button>();
  if (isSIsAudtoFadeInFadeOut) ColorUp();
}

void FadeEffectForSelfPlusChild::OnDisabled() { Stop(); }

void FadeEffectForSelfPlusChild::OnDestroyed() { Stop(); }

void FadeEffectForSelfPlusChild::Stop() {
  StopAllRoutines();
  // A stopped Toggle never reaches the line that clears the flag, and ColorUp would then refuse to
  // start.
  isCorotineRunning = false;
}

void FadeEffectForSelfPlusChild::ColorUp() {
  if (isCorotineRunning) return;
  if (!object().activeInHierarchy()) {
    CallLater("CheckForActive", 2);
    return;
  }
  fade_ = StartRoutine(Toggle(true));
}

void FadeEffectForSelfPlusChild::CheckForActive() {
  if (object().activeInHierarchy()) fade_ = StartRoutine(Toggle(true));
}

void FadeEffectForSelfPlusChild::ColorDown() {
  StopRoutine(glowingCorotine);
  // A fade-out beside a running fade-in would undo its every step.
  StopRoutine(fade_);
  RestoreColors();
  fade_ = StartRoutine(Toggle(false));
}

void FadeEffectForSelfPlusChild::MakeColorDefult() {
  Stop();
  RestoreColors();
}

void FadeEffectForSelfPlusChild::RestoreColors() {
  for (std::size_t i = 0; i < img.size(); ++i)
    if (img[i]) img[i]->color = imageInitialColors[i];
  for (std::size_t i = 0; i < texts.size(); ++i)
    if (texts[i]) texts[i]->color = textsInitialColors[i];
}

void FadeEffectForSelfPlusChild::Apply() {
  for (auto& i : img)
    if (i) i->color = {colorToBlend.r, colorToBlend.g, colorToBlend.b, _currentApha};
  for (auto& t : texts)
    if (t) t->color = {textColorToBlend.r, textColorToBlend.g, textColorToBlend.b, _currentApha};
}

platform::Routine FadeEffectForSelfPlusChild::Toggle(bool isUp) {
  isCorotineRunning = true;
  if (isUp) {
    // The test comes before the step, so the alpha ends just above maxAlpha: from 0.9 it still
    // goes to about 0.905.
    while (_currentApha <= maxAlpha) {
      _currentApha += IncreseSpeed;
      Apply();
      co_await platform::NextFrame{};
    }
    if (button) button->interactable = true;
    isCorotineRunning = false;
    if (continueGlowing) glowingCorotine = StartRoutine(StartGlow());
  } else {
    // Switched off before the first step down, whereas a fade-in switches it on only after its
    // last step.
    if (button) button->interactable = false;
    while (_currentApha > 0) {
      _currentApha -= IncreseSpeed;
      Apply();
      co_await platform::NextFrame{};
    }
    isCorotineRunning = false;
  }
}

// Up to the top, a second held there, down to 0, and up again in the same frame.
platform::Routine FadeEffectForSelfPlusChild::StartGlow() {
  for (;;) {
    // Right after a fade-in the alpha is already above the top, so the first pass skips the climb
    // and goes to the pause.
    while (_currentApha <= maxAlpha) {
      _currentApha += IncreseSpeed;
      Apply();
      co_await platform::NextFrame{};
    }
    co_await platform::Seconds{1};
    while (_currentApha > 0) {
      _currentApha -= IncreseSpeed;
      Apply();
      co_await platform::NextFrame{};
    }
  }
}
