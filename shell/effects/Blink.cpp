#include "shell/effects/Blink.h"

#include "platform/scene.h"

namespace {
constexpr int kToggles = 5;
constexpr float kStep = 0.5f;

// One step of a sequence in game time; it stops when the Blink's own object is destroyed (the scene unloads).
void BlinkStep(platform::Ref<platform::Object> owner, platform::Ref<platform::Object> target, int toggles) {
  if (!target) return;
  platform::Engine& e = target->engine();
  if (toggles < kToggles) {
    target->SetActive(!target->activeSelf());
    e.CallDelayed(owner, kStep, [owner, target, toggles] { BlinkStep(owner, target, toggles + 1); });
    return;
  }
  e.CallDelayed(owner, kStep, [target] {
    if (target) target->SetActive(true);
  });
}
}  // namespace

void Blink::_Blink(platform::Object* object) {
  Massageobject = object;
  BlinkOvOject();
}

void Blink::OnFirstRun() {
  if (isBlinkOnEnable) BlinkOvOject();
}

void Blink::BlinkOvOject() {
  if (isBlinkOnEnable || !Massageobject) Massageobject = &object();
  BlinkStep(&object(), Massageobject, 0);
}
