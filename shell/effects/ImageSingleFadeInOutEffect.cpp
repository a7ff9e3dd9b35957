/*
 * Steps one image's alpha up by `speed` a frame until it reaches 0.9, then down to about zero, and
 * switches its own object off even without an image.
 */
#include "shell/effects/ImageSingleFadeInOutEffect.h"

void ImageSingleFadeInOutEffect::OnEnabled() {
  image = object().GetComponent<platform::Image>();
  StartRoutine(PlayEffect());
}

platform::Routine ImageSingleFadeInOutEffect::PlayEffect() {
  if (image) {
    float a = 0;
    do {
      a += speed;
      if (image) image->SetAlpha(a);
      co_await platform::NextFrame{};
    } while (a < 0.9f);
    while (a > 0.01f) {
      a -= speed;
      if (image) image->SetAlpha(a);
      co_await platform::NextFrame{};
    }
  }
  object().SetActive(false);
}
