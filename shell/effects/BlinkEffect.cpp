/*
 * Blinks the image in a loop that hides and shows it for equal random times, and polls once a
 * second while there is no phone or it is hidden.
 */
#include "shell/effects/BlinkEffect.h"

#include "platform/random.h"
#include "shell/MobileManager.h"

void BlinkEffect::OnFirstRun() { StartRoutine(blinkEffect()); }

platform::Routine BlinkEffect::blinkEffect() {
  for (;;) {
    MobileManager* phone = MobileManager::Instance();
    if (!phone || phone->mobileVisibility == MobileVisibility::Hide) {
      co_await platform::Seconds{1};
      continue;
    }
    auto* image = object().GetComponent<platform::Image>();
    if (image) image->color = {effectColor.r, effectColor.g, effectColor.b, 0};
    time = engine().random().Value();
    co_await platform::Seconds{time};
    image = object().GetComponent<platform::Image>();
    if (image) image->color = {effectColor.r, effectColor.g, effectColor.b, 1};
    co_await platform::Seconds{time};
    // About one round in ten picks a new colour, at the gradient point given by this round's
    // period; it shows from the next round on.
    if (engine().random().Range(0, 500) % 10 == 0) effectColor = gradient.Evaluate(time);
  }
}
