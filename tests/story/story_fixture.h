#pragma once
// A continued game in play with the story missions of data/missions.json, the objective panel and the phone at hand,
// and the analytics recorded.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "mapstore/ShopManager.h"
#include "platform/analytics.h"
#include "platform/minimap.h"
#include "shell/city_fixture.h"
#include "shell/MobileManager.h"
#include "story/CutSceneManager.h"
#include "story/InstructionManager.h"
#include "story/Mission.h"
#include "story/MissionManager.h"
#include "story/TutorialManager.h"
#include "trade/BarManager.h"
#include "trade/ChemLab.h"
#include "trade/HideOut.h"

namespace testing_support {

class StoryTest : public CityTest {
 protected:
  // A saved game with this wallet, continued and in play.
  void InPlay(int cash, int gems, int rp) {
    LoadGame(cash, gems, rp);
    Lm().LoadGamePlay();
    engine->Step();
    SettleCounters();
    if (TutorialManager* tm = TutorialManager::Instance()) tm->isFullTutorialIsRunning = false;
    engine->GetSystem<platform::Analytics>().events().SetRecording(true);
    engine->GetSystem<platform::Analytics>().events().ClearRecorded();
  }
  MissionManager& Missions() { return *MissionManager::Instance(); }
  InstructionManager& Objectives() { return *InstructionManager::Instance(); }
  MobileManager& Phone() { return *MobileManager::Instance(); }
  Mission& Row(int i) { return Refs().missionIngredients.at(i); }
  std::string ObjectiveText() { return TextOf(&Refs().instructionPanel->transform().GetChild(0).object()); }
  std::vector<std::string> Events() { return engine->GetSystem<platform::Analytics>().events().RecordedNames(); }
  int Count(const std::string& event) {
    auto names = Events();
    return static_cast<int>(std::count(names.begin(), names.end(), event));
  }
  // A strip notice of that priority on the phone, shown after its second.
  void ShowNotice(int priority) {
    Phone().ShowMobileNotificationPhone("A notice", "On the phone", priority, false);
    engine->StepSeconds(1.1);
    ASSERT_TRUE(Phone().isMobileNotificationisShowing);
  }
  // The message the map and store dialog shows now; empty while it is hidden. On the full map it is the map's own
  // dialog; with the map shut its messages go to the shared one.
  std::string MapDialogMessage() {
    platform::Object* map = Refs().missionInformationPanel.get();
    int own = Lm().confimationPanelOnMapIndex;
    if (map && own < map->transform().childCount()) {
      platform::Object& dialog = map->transform().GetChild(own).object();
      if (dialog.activeInHierarchy()) return TextOf(&dialog.transform().GetChild(0).GetChild(0).object());
    }
    platform::Object* dialog = Refs().ConfirmationDialog.get();
    if (!dialog || !dialog->activeSelf()) return "";
    return TextOf(&dialog->transform().GetChild(0).GetChild(0).GetChild(0).object());
  }
  // The city's three store rows (bar, hideout, chem lab) at these prices, none of them bought.
  void AddProperties(int barPrice = 1000, int hideOutPrice = 2000, int chemLabPrice = 3000) {
    ShopManager& shop = *ShopManager::Instance();
    ASSERT_EQ(shop.properties.size(), 3u) << "the city builds the bar, hideout and chem lab rows";
    const int prices[] = {barPrice, hideOutPrice, chemLabPrice};
    for (std::size_t i = 0; i < 3; ++i) {
      PropertyShopItem& row = shop.properties[i];
      row.itemPrice = prices[i];
      row.isBaughted = false;
      ASSERT_TRUE(row.property);
      row.property->isPropertyBaughted = false;
    }
  }
  void BuyProperty(int row) {
    ShopManager& shop = *ShopManager::Instance();
    shop.properties[row].isBaughted = true;
    shop.properties[row].property->isPropertyBaughted = true;
  }
};

}  // namespace testing_support
