#pragma once
// The auto-run button of the touch controls.
#include "shell/Singleton.h"

class RunBtnManager : public Singleton<RunBtnManager> {
 public:
  bool isRunning = false;
  bool isSprinting = false;

  // Switches auto-run on or off.
  void AutoRun() { isRunning = !isRunning; }

  // Near a client or a supplier the player stops running on his own.
  static void StopAutoRun() {
    RunBtnManager* run = Instance();
    if (run && run->isRunning && run->isSprinting) run->AutoRun();
  }
};
