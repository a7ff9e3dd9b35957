#pragma once
// The city's police: officer pairs, biker police and their tuning by level.
#include "shell/Singleton.h"

class PoliceManager : public Singleton<PoliceManager> {
 public:
  // Whether the police sets were last switched on. The officers come with the police themselves.
  bool isPoliceActive = false;

  void TogglePolice(bool _isActive) { isPoliceActive = _isActive; }
  // Every officer re-reads its tuning for the current level; there are no officers yet.
  void UpdatePolice() {}
  // After a revive the police start from normal; after a bribe or a continue their searches pause.
  void MakePolicesNormal() {}
  void StartTimerToResumeStartChecking() {}
};
