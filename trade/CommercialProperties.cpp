// The bar, the chem lab and the hideout: how each becomes operational, its bought action, its ready hint and its
// collect.
#include "mapstore/ShopManager.h"
#include "shell/EventManager.h"
#include "shell/LevelManager.h"
#include "shell/ReferanceManager.h"
#include "shell/SoundManager.h"
#include "shell/TimeManager.h"
#include "story/InstructionManager.h"
#include "story/MissionManager.h"
#include "trade/BarManager.h"
#include "trade/ChemLab.h"
#include "trade/DrugsManager.h"
#include "trade/HideOut.h"

namespace {

// These are row numbers in missionIngredients, so all three exist only when the table has at least
// four rows. With three rows, 0 to 2, the chem lab's row 3 is absent and StaffHired falls back to
// the saved flag.
constexpr int kBarMission = 1, kHideOutMission = 2, kChemLabMission = 3;
constexpr int kHintPriority = 50;

void ShowHint(int index) {
  if (InstructionManager* im = InstructionManager::Instance()) im->ShowInstruction(index, kHintPriority, false);
}

// Has to be asked before missionIngredients is indexed. It is false for a missing ReferanceManager
// as well as for a row outside the table.
bool HasMissionRow(int row) {
  ReferanceManager* refs = ReferanceManager::Instance();
  return refs && row >= 0 && row < static_cast<int>(refs->missionIngredients.size());
}

// Without a MissionManager no mission counts as completed.
bool MissionCompleted(int row) {
  MissionManager* mm = MissionManager::Instance();
  return mm && mm->CheckForMissionComplete(row);
}

// The staff is hired once its mission is completed; a scene without that mission row keeps the saved state.
bool StaffHired(int missionRow, bool saved) { return HasMissionRow(missionRow) ? MissionCompleted(missionRow) : saved; }

// The row test comes first because it also proves that ReferanceManager exists; the right-hand
// side uses both without checking again.
bool MissionStarted(int row) {
  return HasMissionRow(row) && ReferanceManager::Instance()->missionIngredients[row].isMissionStarted;
}

void Show(const platform::Ref<platform::Object>& o, bool show) {
  if (o) o->SetActive(show);
}

}  // namespace

// ---- the bar

void BarManager::OnPropertyEnabled() {
  CommercialProperty::OnPropertyEnabled();
  // The string is the key of this registration. OnPropertyDisabled passes the same one to take the
  // callback out, so the two must change together.
  RegisterChildForMoneyTransectionCall(this, "MoneyReadyToCollect", [this] { MoneyReadyToCollect(); });
  RegisterOnPropertyBaughted([this] {
    DrawProfitStart();
    PropertyBaughtedActions();
  });
  EM_ADD(EventManager::BarTenderHeired, BarTenderHeired);
}

void BarManager::OnPropertyDisabled() {
  CommercialProperty::OnPropertyDisabled();
  UNRegisterChildForMoneyTransectionCall(this, "MoneyReadyToCollect");
  EM_REMOVE(EventManager::BarTenderHeired, BarTenderHeired);
}

void BarManager::OnPropertyFirstRun() {
  CommercialProperty::OnPropertyFirstRun();
  // A bar not yet bought is left alone here; its staff check then comes from
  // PropertyBaughtedActions, through the callback registered in OnPropertyEnabled.
  if (!isPropertyBaughted) return;
  MakeMainDoorUsable(false);
  CallLater(kCheckBarTenderHeired, 10);
}

bool BarManager::CollectAmount() {
  Show(moneyCollectPoint, false);
  return CommercialProperty::CollectAmount();
}

void BarManager::ToggleBarPeople(bool value) {
  // Without a bartender the guests stay as CheckBarTenderHeired left them, so a true passed here
  // can't bring them into an unstaffed bar.
  if (!isBarTenderHeired) return;
  ReferanceManager* refs = ReferanceManager::Instance();
  platform::Transform* guests = refs && refs->barPeopleParent ? refs->barPeopleParent->transform().ChildOrNull(0) : nullptr;
  if (guests) guests->object().SetActive(value);
}

// The answer to the hire event. LastMoneyGivenTime is set to now before CheckBarTenderHeired
// starts the readiness routine, so the routine finds the moment of hiring there and not an older
// time. The save comes last so that it is asked for with the new state already in place.
void BarManager::BarTenderHeired() {
  isBarTenderHeired = true;
  canStartCalculatingMoney = true;
  LastMoneyGivenTime = TimeManager::GetCurrentTime();
  CheckBarTenderHeired();
  if (LevelManager* lm = LevelManager::Instance()) lm->saveGameInternally();
}

// Brings money counting and guests in line with isBarTenderHeired, whichever way the flag was set:
// by the hire event or by the purchase. With the flag false it stops the counting and hides the
// guests, and no readiness routine is started.
void BarManager::CheckBarTenderHeired() {
  canStartCalculatingMoney = isBarTenderHeired;
  ReferanceManager* refs = ReferanceManager::Instance();
  platform::Transform* guests = refs && refs->barPeopleParent ? refs->barPeopleParent->transform().ChildOrNull(0) : nullptr;
  if (guests) guests->object().SetActive(isBarTenderHeired);
  if (isBarTenderHeired) StartReadinessRoutine();
}

void BarManager::MoneyReadyToCollect() { ShowHint(kReadyInstruction); }

void BarManager::PropertyBaughtedActions() {
  // The building no longer offers its purchase.
  if (prpertyObject)
    if (platform::Transform* use = prpertyObject->transform().ChildOrNull(0)) use->object().tag = "Untagged";
  Show(sellBoard, false);
  // The mission outranks the saved flag: with row 1 in the table but not completed, a saved true
  // becomes false. This must precede CheckBarTenderHeired, which acts on the result.
  isBarTenderHeired = StaffHired(kBarMission, isBarTenderHeired);
  CheckBarTenderHeired();
}

// ---- the chem lab

void ChemLab::OnPropertyEnabled() {
  CommercialProperty::OnPropertyEnabled();
  RegisterChildForMoneyTransectionCall(this, "MoneyReadyToCollect", [this] { MoneyReadyToCollect(); });
  RegisterOnPropertyBaughted([this] { PropertyBaughtedActions(); });
  EM_ADD(EventManager::ChemistHeired, ChemistHeired);
}

void ChemLab::OnPropertyDisabled() {
  CommercialProperty::OnPropertyDisabled();
  UNRegisterChildForMoneyTransectionCall(this, "MoneyReadyToCollect");
  EM_REMOVE(EventManager::ChemistHeired, ChemistHeired);
}

void ChemLab::OnPropertyFirstRun() {
  if (isPropertyBaughted) MakeMainDoorUsable(false);
}

// The base collect isn't called here because AddRemoveDrug calls it itself, once it knows that the
// bag can take the batch.
bool ChemLab::CollectAmount() {
  Show(moneyCollectPoint, false);
  return AddRemoveDrug();
}

void ChemLab::ChemistHeired() {
  isChemistHeired = true;
  applyEffectOnChemistHeired();
}

void ChemLab::applyEffectOnChemistHeired() {
  canStartCalculatingMoney = isChemistHeired;
  if (isChemistHeired) StartReadinessRoutine();
  if (ReferanceManager* refs = ReferanceManager::Instance()) Show(refs->chemistAtChemlab, isChemistHeired);
}

void ChemLab::MoneyReadyToCollect() { ShowHint(kReadyInstruction); }

// The batch is as large as the biggest order a customer may place at the current level. Without a
// LevelManager it is 0, and AddRemoveDrug then collects the pay but hands out no grams.
int ChemLab::BatchShare() {
  LevelManager* lm = LevelManager::Instance();
  return lm ? lm->CustomerMaxOrderQuantity(lm->levelNumber()) : 0;
}

// On false the caller's drug is left untouched. The table must be longer than kProducedDrugRow,
// since a table of exactly that size ends one row earlier.
bool ChemLab::ProducedDrug(DrugType& drug) {
  ReferanceManager* refs = ReferanceManager::Instance();
  if (!refs || static_cast<int>(refs->drugItems.size()) <= kProducedDrugRow) return false;
  drug = refs->drugItems[kProducedDrugRow].drugType;
  return true;
}

bool ChemLab::AddRemoveDrug() {
  DrugsManager* dm = DrugsManager::Instance();
  DrugType drug{};
  if (!dm || !ProducedDrug(drug)) {
    platform::log::Warning("the chem lab has no drug to make: the drug table lacks row " +
                           std::to_string(kProducedDrugRow));
    return false;
  }
  // Room is tested before the pay is collected, so a full bag costs the player nothing but a
  // message. The whole batch must fit; it isn't cut to the space left.
  const int q = BatchShare();
  if (dm->GetRemainingQuantityByIndex(StorageType::Bag, drug) < q) {
    ShowStorageMessage();
    return false;
  }
  // The batch goes with the pay: a refused collect leaves the day ready and hands out nothing.
  if (!CommercialProperty::CollectAmount()) return false;
  if (q > 0) {
    // MoveDrugItem refuses a source that holds none of the drug, so the batch is first put into
    // the chem lab's list and then moved. With q = 30 and an empty list, a line of 30 is added, 30
    // go to the bag, and the line is erased at 0.
    dm->drugsInChemlab.push_back(SellableDrug{drug, {}, q});
    dm->MoveDrugItem(StorageType::Bag, StorageType::Chemlab, drug, q);
  }
  return true;
}

void ChemLab::ShowStorageMessage() {
  LevelManager* lm = LevelManager::Instance();
  ReferanceManager* refs = ReferanceManager::Instance();
  if (!lm || !refs) return;
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayErrorSound();
  const std::string& text = lm->textForInsufficientStorageInDarkWeb;
  // While the map is zoomed the message goes to the map's own panel with an okay button. Otherwise
  // the ordinary dialog also offers the storage store.
  if (lm->IsMapZoomed()) {
    platform::Ref<LevelManager> owner(lm);
    lm->conFigureConfirmationPanelOnMapStore(
        text, [owner](int) { if (owner) owner->HideMapDialog(); }, true, refs->okayButtonSprite, 0, nullptr, false, {},
        0, nullptr, false, {}, 0, nullptr, false, CurrencyType::Cash, "");
    return;
  }
  // The handler runs after this method has returned, so it holds a Ref and tests it at the press
  // instead of keeping the raw pointer.
  platform::Ref<LevelManager> owner(lm);
  lm->ConfigureConfirmationDialog(
      false, text, nullptr, false, {}, "", [owner] { if (owner) owner->GetStorageStoreFromOutSide(); }, true,
      refs->upgradeBagButton, "", [] {}, true, refs->okayButtonSprite_white, "");
}

void ChemLab::PropertyBaughtedActions() {
  Show(sellBoard, false);
  isChemistHeired = StaffHired(kChemLabMission, isChemistHeired);
  applyEffectOnChemistHeired();
}

// ---- the hideout

void HideOut::OnPropertyEnabled() {
  CommercialProperty::OnPropertyEnabled();
  RegisterChildForMoneyTransectionCall(this, "MoneyReadyToCollect", [this] { MoneyReadyToCollect(); });
  RegisterOnPropertyBaughted([this] {
    DrawProfitStart();
    PropertyBaughtedActions();
  });
}

void HideOut::OnPropertyDisabled() {
  CommercialProperty::OnPropertyDisabled();
  UNRegisterChildForMoneyTransectionCall(this, "MoneyReadyToCollect");
}

void HideOut::PropertyBaughtedActions() {
  Show(sellBoard, false);
  // The hideout needs no staff, so money counts from the purchase on.
  canStartCalculatingMoney = true;
  Show(laptop, isLaptopbaughted());
  // The door is left as it is until the hideout mission has at least started.
  if (MissionStarted(kHideOutMission) || MissionCompleted(kHideOutMission)) MakeMainDoorUsable(false);
}

// One bought laptop out of the mission's shop rows is enough. A missing manager counts as no
// laptop.
bool HideOut::isLaptopbaughted() const {
  MissionManager* mm = MissionManager::Instance();
  ShopManager* shop = ShopManager::Instance();
  if (!mm || !shop) return false;
  for (int row : mm->laptopsShopIndexs)
    if (shop->IsShopItemBaughted(row)) return true;
  return false;
}

void HideOut::MoneyReadyToCollect() {
  // Before the mission is completed only the hint is held back; canStartCalculatingMoney isn't
  // touched.
  if (MissionCompleted(kHideOutMission)) ShowHint(kReadyInstruction);
}
