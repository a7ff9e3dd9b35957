#pragma once
// Quest 4's script.
#include "shell/Singleton.h"

class Quest4 : public Singleton<Quest4> {
 public:
  // The agent's scene is over; the agent's part comes with the quest scripts.
  void activateAgent() {}
};
