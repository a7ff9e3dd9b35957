#include "story/LevelManagerStory.h"

#include "shell/LevelManager.h"

LevelManager& LevelManagerStory::Whole() { return static_cast<LevelManager&>(*this); }
const LevelManager& LevelManagerStory::Whole() const { return static_cast<const LevelManager&>(*this); }

std::vector<platform::MethodEntry<LevelManager>> LevelManagerStory::NamedMethods() { return {}; }
