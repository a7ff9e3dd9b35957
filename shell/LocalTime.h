#pragma once
// A clock label: shows "HH:mm" of the moment it was last enabled.
#include "platform/object.h"

class LocalTime : public platform::Component {
 public:
  void OnEnabled() override;
};
