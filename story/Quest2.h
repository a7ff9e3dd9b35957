#pragma once
// Quest 2's script.
#include "shell/Singleton.h"

class Quest2 : public Singleton<Quest2> {
 public:
  // Tonny has left the apartment; the quest's next steps come with the quest scripts.
  void FinishTonnyCutScene() {}
};
