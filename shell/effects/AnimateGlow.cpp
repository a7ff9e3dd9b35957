/*
 * Adds a glow material to a renderer while enabled and pulses its colours from a routine. Enabling
 * finds the renderer, fills the second material slot and starts the pulse; disabling or destroying
 * stops it and trims the materials.
 */
#include "shell/effects/AnimateGlow.h"

#include "story/TutorialManager.h"

platform::Renderer* AnimateGlow::FindRenderer() const {
  if (auto* own = object().GetComponent<platform::Renderer>()) return own;
  return transform().childCount() > 0 ? object().GetComponentInChildren<platform::Renderer>(true) : nullptr;
}

platform::Material* AnimateGlow::glow() const {
  return rander && rander->materials.size() > 1 ? &rander->materials[1] : nullptr;
}

void AnimateGlow::OnEnabled() {
  if (TutorialManager* tutorial = TutorialManager::Instance()) glowMaterial = tutorial->glowMaterial;
  rander = FindRenderer();
  if (!rander) return;
  // Only a renderer with exactly one material gets the copy; one that already has a second has
  // that one animated instead.
  if (rander->materials.size() == 1) rander->materials.push_back(glowMaterial);
  pulse_ = StartRoutine(StartAnimationOutLine());
}

void AnimateGlow::OnDisabled() { OnDestory(); }

void AnimateGlow::OnDestory() {
  platform::Renderer* r = FindRenderer();
  if (!r) return;
  StopRoutine(pulse_);
  // The added copy goes, and with it any further authored material: the renderer keeps its first.
  if (r->materials.size() > 1) r->materials.resize(1);
}

platform::Routine AnimateGlow::StartAnimationOutLine() {
  co_await platform::Seconds{0.5f};
  for (;;) {
    innerspeed = static_cast<float>(MaxOutLineWidth) / 10;
    // The level climbs from 0 to 10 and back in 20 steps, which at 0.05 s each makes one second.
    if (num > 9) {
      Increse = false;
    } else if (num <= 0) {
      Increse = true;
    }
    num += Increse ? 1 : -1;
    // Looked up again at each step, because the material list can change between waits.
    if (platform::Material* m = glow()) {
      const float level = static_cast<float>(num) * 0.1f;
      m->SetColor("_Color", {GlowColor.r, GlowColor.g, GlowColor.b, speed * persent * level});
      m->SetColor("_EmissionColor", {GlowEmissionColor.r, GlowEmissionColor.g, GlowEmissionColor.b, speed * level});
    }
    co_await platform::Seconds{time};
  }
}
