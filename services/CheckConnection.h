#pragma once
// While the device is offline the game stands still behind an overlay; reachability is watched ten times a second
// of real time, so the watch goes on while the game is frozen.
#include "platform/object.h"
#include "platform/routine.h"

class CheckConnection : public platform::Component {
 public:
  platform::Ref<platform::Object> noInternet;  // the overlay
  bool internetAvailable = true;                // the state last applied
  platform::RoutineHandle myCoroutine;

  void OnEnabled() override;
  void OnDisabled() override;
  platform::Routine CheckInternetConnection();
};
