#pragma once
// The run control of the touch HUD: a hold-to-run button and an auto-run toggle, chosen in the settings.
#include "shell/Singleton.h"

class RunBtnManager : public Singleton<RunBtnManager> {
 public:
  bool isRunning = false;       // the player runs
  bool isSprinting = false;     // auto-run is on (only together with isRunning)
  bool isPointerEnter = false;  // a finger is on the hold-to-run button

  // The hold-to-run button's pointer events.
  void PointerEnter();
  void PointerExit();
  // Leaves isRunning set for the rest of the frame, so the next input step ends the run.
  void PointerUp();
  void StartRunning() { isRunning = true; }
  void ToggleRuning() { isRunning = !isRunning; }
  // The auto-run toggle.
  void AutoRun();
  // Ends any run and shows the toggle as off.
  void StopRunning();
  // Controls stopped (or given back): whatever the value, the finger is off the button and the run stops.
  void StopPlayerControls(bool value);

  // Near a client or a supplier the player stops running on his own.
  static void StopAutoRun() {
    RunBtnManager* run = Instance();
    if (run && run->isRunning && run->isSprinting) run->AutoRun();
  }

  void OnEnabled() override;
  void OnDisabled() override;
};
