/*
 * Keeps the run flags set by the touch HUD's button and toggle, and passes the toggle's state on
 * as a colour when there is a level manager. While the object is enabled, the control-stop event
 * clears the run.
 */
#include "world/RunBtnManager.h"

#include "shell/EventManager.h"
#include "shell/LevelManager.h"

namespace {
void ColourToggle(bool on) {
  if (LevelManager* lm = LevelManager::Instance()) lm->SetRunningToggleColored(on);
}
}  // namespace

void RunBtnManager::PointerEnter() { isPointerEnter = isRunning = true; }

void RunBtnManager::PointerExit() { isPointerEnter = isRunning = false; }

void RunBtnManager::PointerUp() {
  isPointerEnter = false;
  isRunning = true;
}

void RunBtnManager::AutoRun() {
  // Both flags flip instead of being set, so a call with both on turns both off; StopAutoRun
  // relies on this.
  isRunning = !isRunning;
  isSprinting = !isSprinting;
  ColourToggle(isRunning);
}

void RunBtnManager::StopRunning() {
  isRunning = isSprinting = false;
  ColourToggle(false);
}

void RunBtnManager::StopPlayerControls(bool) { isRunning = isPointerEnter = false; }

void RunBtnManager::OnEnabled() { EM_ADD(EventManager::ControlStop, StopPlayerControls); }

void RunBtnManager::OnDisabled() { EM_REMOVE(EventManager::ControlStop, StopPlayerControls); }
