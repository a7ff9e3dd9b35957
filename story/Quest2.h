#pragma once
// Quest 2: steal the drugs from Tonny's apartment while he is out, and leave before the countdown runs out.
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/routine.h"
#include "shell/Singleton.h"

class Quest2 : public Singleton<Quest2> {
 public:
  using ObjRef = platform::Ref<platform::Object>;
  ObjRef _miniMapItem, completeCollider, doorAnimateGlow;
  std::vector<ObjRef> _Drugs;
  float escapeTimer = 60;
  bool once = false;
  int drugIndex = 0;

  void OnFirstRun() override;
  void PlayTonnyCutScene();
  void FinishTonnyCutScene();
  void PickUpItem();
  void stoleDrug(platform::Object& obj);
  void CheckForQuestComplete();
  void CheckForQuestFailed();
  void DectivateBomb();
  void revivePlayer();
  // mm:ss of the seconds left.
  static std::string CountdownText(int seconds);
  PLATFORM_METHODS(Quest2, Singleton<Quest2>, {"PickUpItem", &Quest2::PickUpItem})

 private:
  platform::Routine StartTimer();
  platform::RoutineHandle timer_;
};

