#include "world/LevelManagerWorld.h"

#include "mapstore/ShopManager.h"
#include "platform/input.h"
#include "shell/LevelManager.h"
#include "shell/ReferanceManager.h"
#include "shell/SoundManager.h"
#include "world/RunBtnManager.h"

LevelManager& LevelManagerWorld::Whole() { return static_cast<LevelManager&>(*this); }
const LevelManager& LevelManagerWorld::Whole() const { return static_cast<const LevelManager&>(*this); }

std::vector<platform::MethodEntry<LevelManager>> LevelManagerWorld::NamedMethods() {
  return {{"CheckWeaponSelectedImageAgain", &LevelManager::CheckWeaponSelectedImageAgain}};
}

namespace {
// The rows of the weapon panel, under its first child.
platform::Transform* WeaponRows() {
  ReferanceManager* refs = ReferanceManager::Instance();
  if (!refs || !refs->weaponPnel || refs->weaponPnel->transform().childCount() == 0) return nullptr;
  return &refs->weaponPnel->transform().GetChild(0);
}
}  // namespace

// ---- the weapon HUD

void LevelManagerWorld::OpenWeaponSelectionPanel() {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonClickSound();
  if (ReferanceManager* refs = ReferanceManager::Instance(); refs && refs->weaponPnel) refs->weaponPnel->SetActive(true);
  RunBtnManager::StopAutoRun();
}

void LevelManagerWorld::WeaponButtonClick(platform::Object* _object) {
  MakeAllunSelected();
  if (_object)
    if (auto* image = _object->GetComponent<platform::Image>()) ApplySelection(*image, 1);
  Whole().CallLater("CheckWeaponSelectedImageAgain", 1);
}

void LevelManagerWorld::WeaponChanged() {
  CheckWeaponSelectedImageAgain();
  Whole().CallLater("CheckWeaponSelectedImageAgain", 1);
}

void LevelManagerWorld::CheckWeaponSelectedImageAgain() {
  MakeAllunSelected();
  ShopManager* shop = ShopManager::Instance();
  int inShop = shop ? shop->CurrentHoldedWeaponIndexInShop() : ShopManager::kNoWeaponRow;
  ApplySelection(inShop == ShopManager::kNoWeaponRow ? 0 : inShop + 1, 1);
}

void LevelManagerWorld::MakeAllunSelected() {
  platform::Transform* rows = WeaponRows();
  if (!rows) return;
  for (int i = 0; i < rows->childCount(); ++i)
    if (auto* image = rows->GetChild(i).object().GetComponent<platform::Image>()) ApplySelection(*image, 0);
}

void LevelManagerWorld::ApplySelection(platform::Image& _image, int _value) {
  ReferanceManager* refs = ReferanceManager::Instance();
  if (!refs || _value < 0 || _value >= static_cast<int>(refs->weaponSelection.size())) return;
  _image.sprite = platform::Sprite::Named(refs->weaponSelection[static_cast<std::size_t>(_value)]);
}

void LevelManagerWorld::ApplySelection(int _index, int _value) {
  platform::Transform* rows = WeaponRows();
  if (rows && _index >= 0 && _index < rows->childCount())
    if (auto* image = rows->GetChild(_index).object().GetComponent<platform::Image>()) ApplySelection(*image, _value);
  ChangeActionButon(_index);
}

void LevelManagerWorld::ChangeActionButon(int _imageIndex) {
  ReferanceManager* refs = ReferanceManager::Instance();
  if (!refs) return;
  bool armed = _imageIndex != 0;
  if (refs->actionButton) {
    if (auto* button = refs->actionButton->GetComponent<platform::input::VirtualButton>())
      button->SetInputName(armed ? "Fire" : "Use");
    if (auto* image = refs->actionButton->GetComponent<platform::Image>())
      image->sprite = platform::Sprite::Named(armed ? refs->actionShootIcon : refs->actionButtonIcon);
  }
  if (refs->playerHealth) refs->playerHealth->SetActive(armed);
}
