/*
 * Keeps track of the house, room and hideout the player is in, swaps the two city districts behind
 * a fade, and keeps the weapon panel and action button in step with the held weapon. The swap is a
 * chain of routines: LoadCityRoutines starts FadeIn, which starts LoadCity, which runs
 * LoadingFillBar beside itself and ends by starting FadeOut. Weapon changes clear all row marks,
 * mark one row and set the action button from it. Whole() gives access to the complete
 * LevelManager, which runs the routines and delayed calls.
 */
#include "world/LevelManagerWorld.h"

#include "mapstore/ShopManager.h"
#include "platform/input.h"
#include "shell/LevelManager.h"
#include "shell/ReferanceManager.h"
#include "shell/EventManager.h"
#include "shell/GameManager.h"
#include "shell/SoundManager.h"
#include "story/InstructionManager.h"
#include "trade/BarManager.h"
#include "world/BikerPoliceManager.h"
#include "world/RunBtnManager.h"

// The cast is valid only because this object is the base part of a LevelManager; on a
// LevelManagerWorld standing alone it would be undefined behaviour.
LevelManager& LevelManagerWorld::Whole() { return static_cast<LevelManager&>(*this); }
const LevelManager& LevelManagerWorld::Whole() const { return static_cast<const LevelManager&>(*this); }

// The strings are the ones given to CallLater in this class, so renaming a method means changing
// both places.
std::vector<platform::MethodEntry<LevelManager>> LevelManagerWorld::NamedMethods() {
  return {{"CheckWeaponSelectedImageAgain", &LevelManager::CheckWeaponSelectedImageAgain},
          {"checkCityDoorsUnLocked", &LevelManager::checkCityDoorsUnLocked}};
}

namespace {
// The rows of the weapon panel, under its first child.
platform::Transform* WeaponRows() {
  ReferanceManager* refs = ReferanceManager::Instance();
  if (!refs || !refs->weaponPnel || refs->weaponPnel->transform().childCount() == 0) return nullptr;
  return &refs->weaponPnel->transform().GetChild(0);
}
}  // namespace

// ---- zones

void LevelManagerWorld::PlayerEnterInHouse() {
  // The flag and the interior are set before the event goes out, so its listeners find the new
  // state in place.
  isPlayerInHouse = true;
  if (ReferanceManager* refs = ReferanceManager::Instance(); refs && refs->playerHouseInterior)
    refs->playerHouseInterior->SetActive(true);
  CheckForBarPeople();
  EventManager::CallPlayerEnterExitFromHouse(true);
}

void LevelManagerWorld::PlayerExitHouse() {
  isPlayerInHouse = false;
  if (ReferanceManager* refs = ReferanceManager::Instance(); refs && refs->playerHouseInterior)
    refs->playerHouseInterior->SetActive(false);
  CheckForBarPeople();
  EventManager::CallPlayerEnterExitFromHouse(false);
}

void LevelManagerWorld::PlayerEnterInRoom() {
  isPlayerInRoom = true;
  EventManager::CallPlayerEnterExitFromRoom(true);
}

void LevelManagerWorld::PlayerExitRoom() {
  isPlayerInRoom = false;
  EventManager::CallPlayerEnterExitFromRoom(false);
}

// The objective is skipped once the laptop is bought; with no shop to ask, it is shown.
void LevelManagerWorld::OnPlayerEnterInHideOut(int) {
  isPlayerInHideOut = true;
  ShopManager* shop = ShopManager::Instance();
  if (shop && shop->IsShopItemBaughted(ShopManager::kHideoutLaptopRow)) return;
  if (InstructionManager* objectives = InstructionManager::Instance()) objectives->ShowInstruction(22);
}

// Called on entering and on leaving the house. It only ever switches the detection on, and only
// after the bartender is hired.
void LevelManagerWorld::CheckForBarPeople() {
  BarManager* bar = BarManager::Instance();
  ReferanceManager* refs = ReferanceManager::Instance();
  if (bar && bar->isBarTenderHeired && refs && refs->playerDetectionAtBar) refs->playerDetectionAtBar->SetActive(true);
}

// ---- the district switch

namespace {
platform::Image* FadeImage() {
  ReferanceManager* refs = ReferanceManager::Instance();
  return refs && refs->FadeInOutpanel ? refs->FadeInOutpanel->GetComponent<platform::Image>() : nullptr;
}
platform::Image* LoadingBar() {
  ReferanceManager* refs = ReferanceManager::Instance();
  if (!refs || !refs->LoadingPanel || refs->LoadingPanel->transform().childCount() == 0) return nullptr;
  return refs->LoadingPanel->transform().GetChild(0).object().GetComponent<platform::Image>();
}
// The biker police set of a district's NPC sets.
constexpr std::size_t kBikerPoliceSet = 1;
void ShowAll(std::vector<platform::Ref<platform::Object>>& set, bool show) {
  for (auto& o : set)
    if (o) o->SetActive(show);
}
}  // namespace

// Both fades are stopped first, because an old fade-out still lowering the alpha would work
// against the new fade-in on the same image.
void LevelManagerWorld::LoadCityRoutines() {
  LevelManager& lm = Whole();
  lm.StopRoutine(fadeInRoutine_);
  lm.StopRoutine(fadeOutRoutine_);
  fadeInRoutine_ = lm.StartRoutine(FadeIn());
}

platform::Routine LevelManagerWorld::FadeIn() {
  // Without a fade image only the fade is skipped: the gate has already carried the player across.
  platform::Ref<platform::Image> fade = FadeImage();
  if (fade) {
    fade->SetAlpha(0);
    fade->object().SetActive(true);
  }
  // From 0 in steps of 0.09 the image is opaque after 12 steps. The reference is tested on each
  // pass, since the image may go away during a wait.
  while (fade && fade->alpha() < 1) {
    fade->SetAlpha(fade->alpha() + 0.09f);
    co_await platform::Seconds{0.01f};
  }
  LevelManager& lm = Whole();
  // Started only once the fade is complete, so the district swap happens behind the covered
  // screen.
  lm.StartRoutine(LoadCity());
  lm.CallLater("checkCityDoorsUnLocked", 10);
}

platform::Routine LevelManagerWorld::LoadCity() {
  LevelManager& lm = Whole();
  // Held as a Ref and tested again after the waits below, because the manager may be gone when the
  // routine resumes.
  platform::Ref<ReferanceManager> refs = ReferanceManager::Instance();
  if (!refs) co_return;
  if (refs->LoadingPanel) refs->LoadingPanel->SetActive(true);
  platform::Ref<platform::Image> bar = LoadingBar();
  if (bar) {
    // LoadingFillBar stops at a full bar, so a bar still full from the last swap must be emptied
    // before it starts.
    bar->SetFillAmount(0);
    lm.StartRoutine(LoadingFillBar());
  }
  // An active Patch_1 means the player is leaving the east. This must be read before the patches
  // are switched below; the rest of the routine relies on the stored answer.
  bool goingWest = refs->Patch_1 && refs->Patch_1->activeSelf();
  if (bar && bar->transform().childCount() > 0)
    if (auto* text = bar->transform().GetChild(0).object().GetComponent<platform::Text>())
      text->SetText(goingWest ? "Entering to the Western District..." : "Entering to the Eastern District...");
  if (refs->Patch_1) refs->Patch_1->SetActive(!goingWest);
  if (refs->Patch_2) refs->Patch_2->SetActive(goingWest);
  co_await platform::Seconds{2};
  if (!refs) co_return;
  // The index is 2 for the west and 1 for the east, and is set before the entered district's NPCs
  // are switched on.
  GameManager::Instance().CityIndex = goingWest ? 2 : 1;
  ShowAll(goingWest ? refs->WesternNPCs : refs->EasternNPCs, true);
  ShowAll(goingWest ? refs->EasternNPCs : refs->WesternNPCs, false);
  // The bar needs about a second to fill, so after the two-second wait it has normally passed
  // either threshold; if not, it is polled once a second. Without a bar there is no further wait.
  float threshold = goingWest ? 0.9f : 0.95f;
  while (bar && bar->fillAmount() < threshold) co_await platform::Seconds{1};
  if (!refs) co_return;
  // The biker police take the entered district's wander points; a district without a biker set is skipped.
  auto& entered = goingWest ? refs->WesternNPCs : refs->EasternNPCs;
  if (entered.size() > kBikerPoliceSet && entered[kBikerPoliceSet])
    if (BikerPoliceManager* bikers = BikerPoliceManager::Instance())
      bikers->SetBikerPoliceWonderPoints(entered[kBikerPoliceSet].get());
  if (refs->LoadingPanel) refs->LoadingPanel->SetActive(false);
  // The handle is kept so that a new district switch can stop this fade.
  fadeOutRoutine_ = lm.StartRoutine(FadeOut());
}

// Ten steps of 0.1 fill the bar in about a second. It runs beside LoadCity, which watches the fill
// to decide when to go on.
platform::Routine LevelManagerWorld::LoadingFillBar() {
  platform::Ref<platform::Image> bar = LoadingBar();
  while (bar && bar->fillAmount() < 1) {
    bar->SetFillAmount(bar->fillAmount() + 0.1f);
    co_await platform::Seconds{0.1f};
  }
}

platform::Routine LevelManagerWorld::FadeOut() {
  platform::Ref<platform::Image> fade = FadeImage();
  if (!fade) co_return;
  fade->SetAlpha(1);
  fade->object().SetActive(true);
  // Steps of 0.03 clear the image in 34 passes, roughly a second; it is then switched off instead
  // of staying in the scene fully transparent.
  while (fade && fade->alpha() > 0) {
    fade->SetAlpha(fade->alpha() - 0.03f);
    co_await platform::Seconds{0.03f};
  }
  if (fade) fade->object().SetActive(false);
}

// ---- the weapon HUD

void LevelManagerWorld::OpenWeaponSelectionPanel() {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonClickSound();
  if (ReferanceManager* refs = ReferanceManager::Instance(); refs && refs->weaponPnel) refs->weaponPnel->SetActive(true);
  RunBtnManager::StopAutoRun();
}

// Marks the clicked row at once for quick feedback. The delayed check then replaces that mark with
// the weapon really held and updates the action button, which this method leaves alone.
void LevelManagerWorld::WeaponButtonClick(platform::Object* _object) {
  MakeAllunSelected();
  if (_object)
    if (auto* image = _object->GetComponent<platform::Image>()) ApplySelection(*image, 1);
  Whole().CallLater("CheckWeaponSelectedImageAgain", 1);
}

// Checks now and once more after the delay, so a shop index that settles late is still picked up.
void LevelManagerWorld::WeaponChanged() {
  CheckWeaponSelectedImageAgain();
  Whole().CallLater("CheckWeaponSelectedImageAgain", 1);
}

void LevelManagerWorld::CheckWeaponSelectedImageAgain() {
  MakeAllunSelected();
  ShopManager* shop = ShopManager::Instance();
  int inShop = shop ? shop->CurrentHoldedWeaponIndexInShop() : ShopManager::kNoWeaponRow;
  // Panel row 0 stands for no weapon, so shop rows are shifted by one: shop row 2 marks panel row
  // 3.
  ApplySelection(inShop == ShopManager::kNoWeaponRow ? 0 : inShop + 1, 1);
}

void LevelManagerWorld::MakeAllunSelected() {
  platform::Transform* rows = WeaponRows();
  if (!rows) return;
  for (int i = 0; i < rows->childCount(); ++i)
    if (auto* image = rows->GetChild(i).object().GetComponent<platform::Image>()) ApplySelection(*image, 0);
}

// The value is a position in weaponSelection, where 0 is used for an unmarked row and 1 for the
// marked one. A value outside the list leaves the sprite as it is.
void LevelManagerWorld::ApplySelection(platform::Image& _image, int _value) {
  ReferanceManager* refs = ReferanceManager::Instance();
  if (!refs || _value < 0 || _value >= static_cast<int>(refs->weaponSelection.size())) return;
  _image.sprite = platform::Sprite::Named(refs->weaponSelection[static_cast<std::size_t>(_value)]);
}

void LevelManagerWorld::ApplySelection(int _index, int _value) {
  platform::Transform* rows = WeaponRows();
  if (rows && _index >= 0 && _index < rows->childCount())
    if (auto* image = rows->GetChild(_index).object().GetComponent<platform::Image>()) ApplySelection(*image, _value);
  // Runs even when the panel or the row is absent, so the action button does not depend on the
  // mark being drawn.
  ChangeActionButon(_index);
}

// One button serves both uses: row 0 makes it send "Use", and another index makes it send "Fire",
// the names InputControl reads. The health display is shown only while armed.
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
