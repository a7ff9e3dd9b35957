#pragma once
// A volume tagged "Alert" at the way into Carl Goagi's yard: riding into it during his job tells the player to get
// off the bike and go in on foot.
#include "platform/object.h"

namespace platform {
class Collider;
}

class GangsterAlertZone : public platform::Component {
 public:
  static constexpr int kGetOffBikeText = 34;
  void OnTriggerEnter(platform::Collider& other) override;
};
