#pragma once
// Keeps the first such root object alive for the whole process; a later copy from a reloaded scene destroys itself.
#include "platform/object.h"

class DontDestroyObjects : public platform::Component {
 public:
  static bool isAlreadyLoad;
  void OnCreated() override;
};

// An empty component kept because scenes carry it.
class JobStructs : public platform::Component {};
