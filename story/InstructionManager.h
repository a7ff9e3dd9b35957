#pragma once
// The objective panel: one objective text at a time, by index, with a priority.
#include "shell/Singleton.h"

class InstructionManager : public Singleton<InstructionManager> {
 public:
  int currentInstruction = -1;
  int currentPriority = 100;
  bool canHideCurrent = false;

  void ShowInstruction(int index) { ShowInstruction(index, 100, false); }
  void ShowInstruction(int index, int priority, bool canHide) {
    currentInstruction = index;
    currentPriority = priority;
    canHideCurrent = canHide;
  }
  void ShowInstructionAfterDely(float wait) { (void)wait; }
  void HideInstctionPanel() {}
};
