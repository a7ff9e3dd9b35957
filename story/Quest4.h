#pragma once
// Quest 4: the agents at the meeting spot, and the briefcases they drop.
#include <vector>

#include "platform/object.h"
#include "platform/routine.h"
#include "shell/Singleton.h"

class Quest4 : public Singleton<Quest4> {
 public:
  using ObjRef = platform::Ref<platform::Object>;
  ObjRef _miniMapItem, _AgentBike;
  std::vector<ObjRef> _Agents;
  int agentKillCount = 0;

  void PlayCutScene();
  void activateAgent();
  void checkRemainingAgent();

 private:
  platform::Routine CompleteAfterDelay();
};

