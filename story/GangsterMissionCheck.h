#pragma once
// Scenery that stands while a gangster holds his territory and is gone once he is defeated.
#include "platform/object.h"

class GangsterMissionCheck : public platform::Component {
 public:
  int checkForGangster = 0;

  void OnFirstRun() override { Check(); }
  void OnEnabled() override { Check(); }

 private:
  void Check();
};
