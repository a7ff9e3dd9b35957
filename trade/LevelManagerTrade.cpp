#include "trade/LevelManagerTrade.h"

#include <algorithm>

#include "shell/LevelManager.h"
#include "shell/ReferanceManager.h"

LevelManager& LevelManagerTrade::Whole() { return static_cast<LevelManager&>(*this); }
const LevelManager& LevelManagerTrade::Whole() const { return static_cast<const LevelManager&>(*this); }

int LevelManagerTrade::levelNumber() const {
  ReferanceManager* refs = ReferanceManager::Instance();
  int maxLevel = refs ? std::max(refs->maximumLevels, 1) : 1;
  return std::clamp(_globalLevelNumber, 1, maxLevel);
}

void LevelManagerTrade::UpdateGameLevel() {}

void LevelManagerTrade::checkCityDoorsUnLocked() {}

std::vector<platform::MethodEntry<LevelManager>> LevelManagerTrade::NamedMethods() { return {}; }
