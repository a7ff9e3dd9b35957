#include "mapstore/LevelManagerMapStore.h"

#include "platform/scene.h"
#include "shell/LevelManager.h"
#include "shell/ReferanceManager.h"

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

std::vector<platform::MethodEntry<LevelManager>> LevelManagerMapStore::NamedMethods() { return {}; }
