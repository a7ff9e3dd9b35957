#include "shell/effects/EnableAfter.h"

void EnableAfter::OnEnabled() { running_ = StartRoutine(PlayTimer()); }

void EnableAfter::OnDisabled() {
  StopRoutine(running_);
  running_ = {};
  for (auto& o : objectsToEnable)
    if (o) o->SetActive(false);
}

// With time 5 the objects come on after 4 s and once more after 5 s; the count ends after 6 s.
platform::Routine EnableAfter::PlayTimer() {
  timer = time;
  while (true) {
    co_await platform::RealSeconds{1};
    if (timer <= 0) co_return;
    timer -= 1;
    if (timer <= 1)
      for (auto& o : objectsToEnable)
        if (o) o->SetActive(true);
  }
}
