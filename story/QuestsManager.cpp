#include "story/QuestsManager.h"

#include "shell/LevelManager.h"

void QuestsManager::PlayQuest(int index) { currentQuestIndex = index; }

void QuestsManager::WeaponRemove() {}

void QuestsManager::LeaveQuest() {
  isQuestStarted = false;
  if (LevelManager* lm = LevelManager::Instance()) lm->saveGameInternally();
}
