#pragma once
// The developer panel: a row of HUD buttons that add gems, RP or cash and raise or lower the level, and the level and
// delivery count beside the level display. The authored switch isTest (off in a shipped game) decides whether the
// buttons exist for the player; with it off every handler does nothing.
#include <vector>

#include "platform/object.h"

class GameTest : public platform::Component {
 public:
  bool isTest = false;
  std::vector<platform::Ref<platform::Object>> Buttons;
  // The level display of each device layout; the element holding each has the deliveries text as its third child.
  platform::Ref<platform::Object> LevelDispalyIphone, LevelDispalyIphonex, LevelDisplayIpad;

  // Writes the level, shows the buttons only in test mode, and there lets one order make a profit day of the
  // store's second property.
  void OnFirstRun() override;

  void AddGems();   // +20 gems
  void AddRP();     // +100 RP
  void AddMoney();  // +1000 cash, with the money-changed event
  // The level one up or down, within 1 and the last level; the police follow it.
  void IncreaseLevel();
  void DecreaseLevel();
  // "TD = " and the number of completed deliveries beside each level display.
  void updateDeliveriesData();
  // Around the phone's calls and the map's and missions' panels; only in test mode.
  void DisableButtons();
  void EnableButtons();

 private:
  void ChangeLevel(int step);
  void WriteLevel();
  std::vector<platform::Object*> LevelDisplays() const;
  void ShowButtons(bool show);
};
