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
  // The message the map and store dialog shows now; empty while it is hidden.
  std::string MapDialogMessage() {
    platform::Object* dialog = Refs().ConfirmationDialog.get();
    if (!dialog || !dialog->activeSelf()) return "";
    return TextOf(&dialog->transform().GetChild(0).GetChild(0).GetChild(0).object());
  }
  // The store's three property rows (bar, hideout, chem lab) on scene properties, none of them bought.
  void AddProperties(int barPrice = 1000, int hideOutPrice = 2000, int chemLabPrice = 3000) {
    ShopManager& shop = *ShopManager::Instance();
    platform::Object& bar = engine->CreateObject("Bar");
    bar.AddComponent<platform::MapItem>();
    platform::Object& hideout = engine->CreateObject("HideOut");
    hideout.AddComponent<platform::MapItem>();
    platform::Object& lab = engine->CreateObject("ChemLab");
    lab.AddComponent<platform::MapItem>();
    shop.properties = {PropertyShopItem{.name = "Bar", .itemPrice = barPrice, .property = &bar.AddComponent<BarManager>()},
                       PropertyShopItem{.name = "HideOut", .itemPrice = hideOutPrice, .property = &hideout.AddComponent<HideOut>()},
                       PropertyShopItem{.name = "ChemLab", .itemPrice = chemLabPrice, .property = &lab.AddComponent<ChemLab>()}};
  }
  void BuyProperty(int row) {
    ShopManager& shop = *ShopManager::Instance();
    shop.properties[row].isBaughted = true;
    shop.properties[row].property->isPropertyBaughted = true;
  }
};

}  // namespace testing_support
