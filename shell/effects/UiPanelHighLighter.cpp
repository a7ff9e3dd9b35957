/*
 * Moves an alpha value back and forth and writes it to the chosen target until disabled. The value
 * outlasts a disable, so the pulse resumes from it, rising unless it is at the maximum.
 */
#include "shell/effects/UiPanelHighLighter.h"

void UiPanelHighLighter::OnEnabled() { StartRoutine(StartGlowOnIndicators()); }

platform::Routine UiPanelHighLighter::StartGlowOnIndicators() {
  img = object().GetComponent<platform::Image>();
  sr = object().GetComponent<platform::SpriteRenderer>();
  sprite = static_cast<bool>(sr);
  bool up = true;
  for (;;) {
    if (value >= glowMaxValue)
      up = false;
    else if (value <= glowMinValue)
      up = true;
    value += up ? 0.01f : -0.01f;
    const platform::Color shown{color.r, color.g, color.b, value};
    if (sprite && sr)
      sr->color = shown;
    else if (img)
      img->color = shown;
    co_await platform::Seconds{0.01f};
  }
}
