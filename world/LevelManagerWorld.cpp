#include "world/LevelManagerWorld.h"

#include "shell/LevelManager.h"

LevelManager& LevelManagerWorld::Whole() { return static_cast<LevelManager&>(*this); }
const LevelManager& LevelManagerWorld::Whole() const { return static_cast<const LevelManager&>(*this); }

std::vector<platform::MethodEntry<LevelManager>> LevelManagerWorld::NamedMethods() { return {}; }
