/*
 * Passes the clicked row's object on to the weapon HUD, if a LevelManager exists.
 */
#include "world/OnClick.h"

#include "shell/LevelManager.h"

void OnClick::OnPointerClick() {
  if (LevelManager* lm = LevelManager::Instance()) lm->WeaponButtonClick(&object());
}
