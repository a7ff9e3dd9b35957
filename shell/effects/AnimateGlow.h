#pragma once
// The glow outline on an object the player should use (the apartment's laptop, doors, boards). Its pulse on the
// object's outline material comes with the rendered game; headless, the glow is the component's enabled flag.
#include "platform/object.h"

class AnimateGlow : public platform::Component {
 public:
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
};
