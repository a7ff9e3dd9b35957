#include "mapstore/LevelManagerMapStore.h"

#include "platform/scene.h"
#include "shell/LevelManager.h"
#include "shell/ReferanceManager.h"
#include "shell/SoundManager.h"

int LevelManagerMapStore::questsOpenFrom = 50;

namespace {
const bool kResetRegistered =
    (platform::ProcessState::OnReset([] { LevelManagerMapStore::questsOpenFrom = 50; }), true);
}

LevelManager& LevelManagerMapStore::Whole() { return static_cast<LevelManager&>(*this); }
const LevelManager& LevelManagerMapStore::Whole() const { return static_cast<const LevelManager&>(*this); }

bool LevelManagerMapStore::IsMapZoomed() const {
  (void)kResetRegistered;
  return false;
}

void LevelManagerMapStore::ApplyMapZoom() {}

void LevelManagerMapStore::ToggleMapButtonHandle(bool flag) {
  ReferanceManager* refs = ReferanceManager::Instance();
  platform::Object* info = refs ? refs->missionInformationPanel.get() : nullptr;
  platform::Transform* topBar = info ? info->transform().ChildOrNull(Whole().topBarOnMapIndex) : nullptr;
  if (platform::Transform* button = topBar ? topBar->ChildOrNull(2) : nullptr) button->object().SetActive(flag);
}

void LevelManagerMapStore::StoreButtonClickOnMap(int tab, int scrollTo) {
  (void)tab;
  (void)scrollTo;
}

void LevelManagerMapStore::GetCashStoreFromOutSide() {
  LevelManager& lm = Whole();
  lm.CloseConfirmationDialog();
  if (lm.isDarkWebPanelOpen) storeOpenIndex = 2;
  StoreButtonClickOnMap(5, 50000);
}

void LevelManagerMapStore::GetStorageStoreFromOutSide() {
  LevelManager& lm = Whole();
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonClickSound();
  if (ReferanceManager* refs = ReferanceManager::Instance())
    if (refs->inventoryPanel && refs->inventoryPanel->activeSelf()) refs->inventoryPanel->SetActive(false);
  lm.CloseConfirmationDialog();
  if (lm.isDarkWebPanelOpen) storeOpenIndex = 2;
  StoreButtonClickOnMap(0, 50000);
}

std::vector<platform::MethodEntry<LevelManager>> LevelManagerMapStore::NamedMethods() { return {}; }
