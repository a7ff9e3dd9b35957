#include "story/QuestsManager.h"

void QuestsManager::PlayQuest(int index) { currentQuestIndex = index; }

void QuestsManager::WeaponRemove() {}
