/*
 * Changes the live game's gems, RP, cash and level on request and writes the level and delivery
 * count on the HUD. The values stay in ProgressManager, LevelManager and ClientManager, so the
 * singletons are fetched on each call and a missing one ends the step quietly. Both level buttons
 * meet in ChangeLevel, and LevelDisplays supplies the labels for both kinds of text.
 */
#include "shell/GameTest.h"

#include <algorithm>
#include <string>

#include "mapstore/ShopManager.h"
#include "platform/ui.h"
#include "shell/LevelManager.h"
#include "shell/ProgressManager.h"
#include "shell/ReferanceManager.h"
#include "shell/Widgets.h"
#include "trade/ClientManager.h"
#include "trade/Property.h"
#include "world/PoliceManager.h"

using widgets::SetText;

std::vector<platform::Object*> GameTest::LevelDisplays() const {
  std::vector<platform::Object*> out;
  // Layouts may share one label object; the search keeps it once, and unset references are
  // skipped.
  for (const auto* label : {&LevelDispalyIphone, &LevelDispalyIphonex, &LevelDisplayIpad})
    if (*label && std::find(out.begin(), out.end(), label->get()) == out.end()) out.push_back(label->get());
  return out;
}

void GameTest::WriteLevel() {
  LevelManager* lm = LevelManager::Instance();
  if (!lm) return;
  for (platform::Object* label : LevelDisplays()) SetText(label, std::to_string(lm->levelNumber()));
}

void GameTest::ShowButtons(bool show) {
  for (auto& button : Buttons)
    if (button) button->SetActive(show);
}

void GameTest::OnFirstRun() {
  WriteLevel();
  ShowButtons(isTest);
  if (!isTest) return;
  // The store may list fewer properties than the shipped scene; then there is no second one to speed up.
  ShopManager* shop = ShopManager::Instance();
  if (!shop || shop->properties.size() < 2) return;
  // A second property of another type gives null here and is left alone.
  if (auto* commercial = dynamic_cast<CommercialProperty*>(shop->properties[1].property.get()))
    commercial->totalOrdersToCompleteInGameDay = 1;
}

void GameTest::AddGems() {
  if (!isTest) return;
  ProgressManager* pm = ProgressManager::Instance();
  LevelManager* lm = LevelManager::Instance();
  if (!pm || !lm) return;
  // The total is changed directly, so UpdateGems has to be called by hand afterwards.
  pm->totalPlayerGems += 20;
  lm->UpdateGems();
}

void GameTest::AddRP() {
  if (!isTest) return;
  if (LevelManager* lm = LevelManager::Instance()) lm->AddRp(100);
}

void GameTest::AddMoney() {
  if (!isTest) return;
  if (LevelManager* lm = LevelManager::Instance()) lm->AddRemoveMoney(1000, false, false);
}

void GameTest::IncreaseLevel() { ChangeLevel(1); }

void GameTest::DecreaseLevel() { ChangeLevel(-1); }

void GameTest::ChangeLevel(int step) {
  if (!isTest) return;
  LevelManager* lm = LevelManager::Instance();
  ReferanceManager* refs = ReferanceManager::Instance();
  if (!lm || !refs) return;
  // From level 1 a step of -1 gives 0, which is clamped back to 1. The inner max keeps the upper
  // bound from falling below the lower one, which std::clamp does not allow.
  lm->SetLevelNumber(std::clamp(lm->levelNumber() + step, 1, std::max(1, refs->maximumLevels)));
  WriteLevel();
  if (PoliceManager* police = PoliceManager::Instance()) police->UpdatePolice();
  lm->UpdateGameLevel();
}

void GameTest::updateDeliveriesData() {
  if (!isTest) return;
  ClientManager* clients = ClientManager::Instance();
  const std::string text = "TD = " + std::to_string(clients ? clients->totalCompleteOrders : 0);
  for (platform::Object* label : LevelDisplays())
    if (platform::Transform* parent = label->transform().parent()) SetText(widgets::Child(&parent->object(), 2), text);
}

void GameTest::DisableButtons() {
  if (isTest) ShowButtons(false);
}

void GameTest::EnableButtons() {
  if (!isTest) return;
  ShowButtons(true);
  WriteLevel();
}
