#pragma once
// ReferanceManager, game-shell part: HUD, panels and menus.
#include <string>
#include <vector>

#include "platform/object.h"

class ReferanceManagerShell {
 public:
  using ObjRef = platform::Ref<platform::Object>;

  int deviceIndex = 1;

  ObjRef UIParent;
  ObjRef mainMenuPanel;  // child 7 is the play button
  std::vector<std::string> mainMenuLoadButtonBg;  // sprites: 0 new game, 1 continue
  ObjRef FirstTimeMainMenuTutorial;
  ObjRef backUpSlotBtn;
  ObjRef FadeInOutpanel;
  ObjRef LoadingPanel;
  ObjRef pausePanel;
  ObjRef settingPanel;
  ObjRef gameoverPanel;
  ObjRef ConfirmationDialog;
  ObjRef savingPanel;
  ObjRef moreGamesPanel;
  // Every label that shows the cash, gems, RP or level.
  std::vector<ObjRef> playerMoney, playerGems, playerRp, gameLevel;
};
