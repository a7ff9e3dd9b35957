#pragma once
// Blinks an object five times, half a second apart, and leaves it shown a second after the last toggle (the
// saved-games menu's rejected-name message). The steps are timed by the engine, not by a routine of the blinking
// object, so blinking this component's own object runs to its end.
#include "platform/object.h"

class Blink : public platform::Component {
 public:
  float time = 0;
  platform::Ref<platform::Object> Massageobject;
  bool isBlinkOnEnable = false;

  // Makes `object` the blinking one and starts a sequence; a second call meanwhile starts an overlapping one.
  void _Blink(platform::Object* object);
  void OnFirstRun() override;

 private:
  void BlinkOvOject();
};
