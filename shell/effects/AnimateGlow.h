#pragma once
// The glow outline on an object the player should use (the apartment's laptop, doors, boards, a dropped briefcase):
// while enabled, the renderer carries a copy of the tutorial's glow material as its second material, whose colour
// pulses once a second; disabled, the renderer keeps only its first material.
#include "platform/math.h"
#include "platform/object.h"
#include "platform/render.h"
#include "platform/routine.h"

class AnimateGlow : public platform::Component {
 public:
  platform::Material glowMaterial;
  platform::Color GlowColor{0, 1, 0, 1};
  platform::Color GlowEmissionColor{0, 1, 0, 1};
  float offset = -0.05f, outter = 0.173f, power = 0.216f;  // not read
  float persent = 0.5f;
  float time = 0.05f;  // seconds per pulse step
  int MaxOutLineWidth = 8;
  float speed = 1;
  float innerspeed = 0;  // not read
  bool Increse = true;
  int num = 0;  // the pulse level, 0..10
  platform::Ref<platform::Renderer> rander;

  void OnEnabled() override;
  void OnDisabled() override;
  void OnDestroyed() override { OnDestory(); }
  // The clean-up of a disable, for callers that remove the glow themselves.
  void OnDestory();

  // The animated material: the renderer's second, when it has one.
  platform::Material* glow() const;

  // Switches the glow of o on or off, adding the component the first time it is switched on.
  static void SetOn(platform::Object& o, bool on) {
    AnimateGlow* glow = o.GetComponent<AnimateGlow>();
    if (!glow && !on) return;
    if (!glow) glow = &o.AddComponent<AnimateGlow>();
    glow->SetEnabled(on);
  }
  static bool IsOn(const platform::Object& o) {
    const AnimateGlow* glow = o.GetComponent<AnimateGlow>();
    return glow && glow->enabled();
  }

 private:
  platform::Routine StartAnimationOutLine();
  platform::Renderer* FindRenderer() const;
  platform::RoutineHandle pulse_;
};
