#include "mapstore/LevelManagerMapStore.h"

#include "platform/scene.h"
#include "shell/LevelManager.h"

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

std::vector<platform::MethodEntry<LevelManager>> LevelManagerMapStore::NamedMethods() { return {}; }
