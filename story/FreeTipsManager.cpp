#include "story/FreeTipsManager.h"

#include "shell/LevelManager.h"

void FreeTipsManager::ShowWrongOrderTip() {
  LevelManager* lm = LevelManager::Instance();
  if (!lm || !lm->isDarkWebPanelOpen) return;
  lm->ConfigureNewLookDialog("<size=100%>" + wrongOrder_Primary + "\n\n<size=80%>" + wrongOrder_Secondary,
                             titleForPopUp, LevelManagerShell::Actions{[lm] { lm->HideNewLookConfigrationPanel(); }},
                             std::nullopt, std::nullopt, true, false, false);
}
