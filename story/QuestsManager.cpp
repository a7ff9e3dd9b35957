#include "story/QuestsManager.h"

#include "shell/LevelManager.h"
#include "world/WeaponManager.h"

void QuestsManager::PlayQuest(int index) { currentQuestIndex = index; }

void QuestsManager::WeaponRemove() {
  if (WeaponManager* weapons = WeaponManager::Instance()) weapons->HideWeapon();
}

void QuestsManager::LeaveQuest() {
  isQuestStarted = false;
  if (LevelManager* lm = LevelManager::Instance()) lm->saveGameInternally();
}
