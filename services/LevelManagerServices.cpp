/*
 * Runs the timed sequences for offers, rewards, the lucky wheel and the rating prompt on behalf of
 * LevelManager, whose state they read and change through Whole(). Most entry points start a
 * routine that alternates between changing widgets and waiting, so managers and objects are often
 * looked up again after a wait. Drug grants and instant collection share one path: the supplier
 * box is filled, PlaceLineFromSupplierBox carries each line into the bag and pockets, and the
 * caller then clears the box and saves. The HUD offer is a loop of its own: check, show,
 * countdown, check again.
 */
#include "services/LevelManagerServices.h"

#include <algorithm>
#include <string>

#include "mapstore/ShopManager.h"
#include "platform/app_store.h"
#include "platform/log.h"
#include "platform/settings.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "services/AndroidReviewManager.h"
#include "services/SpinnerManager.h"
#include "services/newRewardPanel.h"
#include "shell/AnalyticsEventManager.h"
#include "shell/LevelManager.h"
#include "shell/ReferanceManager.h"
#include "shell/SoundManager.h"
#include "shell/Widgets.h"
#include "story/CutSceneManager.h"
#include "story/FreeTipsManager.h"
#include "story/InstructionManager.h"
#include "story/TutorialManager.h"
#include "trade/DrugsManager.h"
#include "trade/SupplierManager.h"
#include "trade/SupplierModel.h"

namespace {

using platform::Object;
using widgets::Child;
using widgets::MoveX;
using widgets::MoveY;
using widgets::OnClick;
using widgets::SetText;
using widgets::Show;
namespace tween = platform::tween;

// The inventory frame's children that a grant drives: the back button, hidden while drugs are placed, and the
// holder of the flying drug icon (its child 0 the icon, whose child 0 is the label).
constexpr int kInventoryBack = 9;
constexpr int kFlyingIconHolder = 10;
// The HUD offer's child and its button.
constexpr int kHudTabletOffer = 1;
constexpr float kHudOutroSeconds = 0.5f;
constexpr int kDefaultGiftCash = 120;

void Analytics(int index) {
  if (AnalyticsEventManager* a = AnalyticsEventManager::Instance()) a->SendEvent(index);
}

void ClickSound() {
  if (SoundManager* s = SoundManager::Instance()) s->PlayButtonClickSound();
}

Object* InventoryFrame() {
  ReferanceManager* refs = ReferanceManager::Instance();
  return refs ? Child(refs->inventoryPanel, 0) : nullptr;
}
Object* FlyingIcon() { return Child(Child(InventoryFrame(), kFlyingIconHolder), 0); }

// Hidden and back at its rest position.
void ResetFlyingIcon(bool alsoY) {
  // The moves take 0.01 s, which is why PlaceLineFromSupplierBox waits 0.02 s after a reset before
  // it sends the icon off again. The height is reset only on request, since the flight to the bag
  // does not change it.
  Object* icon = FlyingIcon();
  Show(icon, false);
  MoveX(icon, 0, 0.01f);
  if (alsoY) MoveY(icon, 0, 0.01f);
}

int BuyingPrice(DrugType drug) {
  ReferanceManager* refs = ReferanceManager::Instance();
  // A negative value becomes a huge index in this conversion, so the one range check covers both
  // ends and an unknown drug costs 0.
  auto i = static_cast<std::size_t>(drug);
  return refs && i < refs->drugItems.size() ? refs->drugItems[i].drugBuyingPrice : 0;
}

// The store (a child of the map panel) and its parts the grants show.
Object* Store(const LevelManager& lm) {
  ReferanceManager* refs = ReferanceManager::Instance();
  return refs ? Child(refs->missionInformationPanel, lm.storeOnMapIndex) : nullptr;
}

}  // namespace

// The downcast is valid only while this object is the base part of a LevelManager; a
// LevelManagerServices created by itself must not call any method that uses it.
LevelManager& LevelManagerServices::Whole() { return static_cast<LevelManager&>(*this); }
const LevelManager& LevelManagerServices::Whole() const { return static_cast<const LevelManager&>(*this); }

platform::Routine LevelManagerServices::HouseAdShownTimer() {
  LevelManager& lm = Whole();
  while (lm.houseAdShowTime > 0) {
    // The second is taken off before the wait, so a value of 3 becomes 2 at the start and reaches
    // 0 two seconds later, not three.
    lm.houseAdShowTime -= 1;
    co_await platform::Seconds{1};
  }
}

void LevelManagerServices::StartHouseAdShownTimer() {
  LevelManager& lm = Whole();
  // Two countdowns running side by side would take two off each second, so the old one is stopped
  // first.
  lm.StopRoutine(houseAdCountdown);
  houseAdCountdown = lm.StartRoutine(HouseAdShownTimer());
}

// ---- the HUD's tablet offer

void LevelManagerServices::checkHUD_RV() {
  LevelManager& lm = Whole();
  // ShowHUD_RV sets _TimeToReShow as an offer appears and ReShowCountdown brings it back to 0, so
  // a call in between leaves the current offer and its timing alone.
  if (TutorialManager::IsFullTutorialRunning() || lm._TimeToReShow > 0) return;
  ReferanceManager* refs = ReferanceManager::Instance();
  Object* parent = refs ? refs->HudRVParent.get() : nullptr;
  if (parent)
    for (platform::Transform* t : parent->transform().children()) t->object().SetActive(false);
  // The old offer is hidden and its routine stopped before the shop is asked, so a tablet bought
  // in the meantime leaves no offer on the screen.
  if (HUDRVCoroutine) lm.StopRoutine(HUDRVCoroutine);
  HUDRVCoroutine = {};
  ShopManager* shop = ShopManager::Instance();
  if (shop && shop->IsShopItemBaughted(ShopManager::kTabletRow)) return;
  Object* offer = Child(parent, kHudTabletOffer);
  if (!offer) return;
  OnClick(Child(offer, 0), [] {
    if (RewardManager* rewards = RewardManager::Instance())
      rewards->ShowRewardedVideo(ShopManager::kTabletRow, VideoRewardType::Tablet);
  });
  // The outro of an earlier showing left the scale at zero; without this reset the offer would be
  // active but invisible.
  offer->transform().localScale = {1, 1, 1};
  Show(offer, true);
  HUDRVCoroutine = lm.StartRoutine(ShowHUD_RV(kHudTabletOffer));
}

platform::Routine LevelManagerServices::ShowHUD_RV(int childCount) {
  LevelManager& lm = Whole();
  // The pause is set now but starts to run down only after the offer's showing time, so the two
  // add up: an offer shown for 10 s with a pause of 60 returns after about 70 s. The cast drops
  // any fraction of a second.
  lm._TimeToReShow = static_cast<int>(gp_TabletOfferDelyTime);
  co_await platform::Seconds{hudOfferShowSeconds};
  ReferanceManager* refs = ReferanceManager::Instance();
  if (Object* offer = refs ? Child(refs->HudRVParent, childCount) : nullptr) {
    // The outro shrinks the offer away; it is hidden when the outro ends.
    platform::Ref<Object> held(offer);
    tween::Scale(offer->transform(), {0, 0, 0}, kHudOutroSeconds).OnComplete([held] {
      if (held) held->SetActive(false);
    });
  }
  ShowHUD_RVAfterDelay();
}

void LevelManagerServices::ShowHUD_RVAfterDelay() {
  LevelManager& lm = Whole();
  // One countdown at a time: each entry into play would otherwise add one that counts alongside.
  if (lm.hudOfferCountdown) lm.StopRoutine(lm.hudOfferCountdown);
  lm.hudOfferCountdown = lm.StartRoutine(ReShowCountdown());
}

platform::Routine LevelManagerServices::ReShowCountdown() {
  LevelManager& lm = Whole();
  while (lm._TimeToReShow > 0) {
    co_await platform::Seconds{1};
    // Here the wait comes before the subtraction, so a value of 3 lasts three full seconds.
    lm._TimeToReShow -= 1;
  }
  // This routine is about to end, and the check below may lead to a new countdown that stores its
  // own handle, so the old handle is dropped first.
  lm.hudOfferCountdown = {};
  checkHUD_RV();
}

void LevelManagerServices::TabletOfferBaughted() {
  LevelManager& lm = Whole();
  ShopManager* shop = ShopManager::Instance();
  if (shop) shop->BuyItemFromShop(ShopManager::kTabletRow);
  Object* store = Store(lm);
  Object* infoPanel = Child(Child(Child(store, 0), 1), 7);
  // If this part of the store is on screen, the map panel's back action runs before the purchase
  // window is filled and shown; during the full tutorial that step is left out.
  if (infoPanel && infoPanel->activeInHierarchy() && !TutorialManager::IsFullTutorialRunning())
    lm.OnBackButtonClickOnMapInformation_Panel(false);
  Analytics(183);
  lm.FillGareItemsOnMapStore(GareItemtype::Tech);
  Object* window = Child(Child(store, 0), 3);
  if (auto* image = Child(window, 1) ? Child(window, 1)->GetComponent<platform::Image>() : nullptr)
    if (shop && ShopManager::kTabletRow < static_cast<int>(shop->shopItems.size()))
      image->sprite = shop->shopItems[ShopManager::kTabletRow].itemIcon;
  SetText(Child(window, 3), "You can now order drugs from anywhere in the city with this new Tablet.");
  Show(window, true);
  lm.ToggleMapButtonHandle(false);
}

// ---- rewarded videos

void LevelManagerServices::ShowRewardedVideo(int cashAmount, VideoRewardType type) {
  Whole().OnNobuttonClicked();
  if (RewardManager* rewards = RewardManager::Instance()) rewards->ShowRewardedVideo(cashAmount, type);
}

void LevelManagerServices::GiveGearReward(int itemIndex, const std::string& message) {
  LevelManager& lm = Whole();
  if (!lm.IsMapZoomed()) {
    // The index is set before the store is opened, so it is already in place when
    // StoreButtonClickOnMap runs. With the map zoomed in already, the window is shown without
    // reopening the store.
    lm.storeOpenIndex = 2;
    lm.StoreButtonClickOnMap(0, 50000);
  }
  lm.ShowShopItemPurchasedWindow(message, itemIndex);
  lm.saveGameInternally();
}

void LevelManagerServices::GiveBagReward(int itemIndex) {
  ShopManager* shop = ShopManager::Instance();
  // An index outside the shop list gives a capacity of 0 in the message instead of a read past the
  // list's end.
  int capacity = shop && itemIndex >= 0 && itemIndex < static_cast<int>(shop->shopItems.size())
                     ? shop->shopItems[itemIndex].storageCapacity
                     : 0;
  GiveGearReward(itemIndex, "You got a new bag with capacity of <size=80> <color=\"yellow\">" + std::to_string(capacity) +
                                "<#FFFF> </size> now you can carry more drugs and complete more orders in one go.");
}

void LevelManagerServices::GiveTabletReward(int itemIndex) {
  GiveGearReward(itemIndex, "You can now order drugs from anywhere in the city with this new Tablet.");
}

// Each place is offered only what the earlier ones did not take: if the bag takes 6 of 10 and
// pocket 1 takes 3, pocket 2 is offered 1. The three amounts and `left` add up to the quantity,
// with a negative quantity counted as 0.
DrugPlacement LevelManagerServices::PlaceDrugLine(int quantity, int bagRoom, int pocket1Room, int pocket2Room) {
  DrugPlacement p;
  int left = std::max(quantity, 0);
  p.toBag = PlacedInto(left, bagRoom);
  left -= p.toBag;
  p.toPocket1 = PlacedInto(left, pocket1Room);
  left -= p.toPocket1;
  p.toPocket2 = PlacedInto(left, pocket2Room);
  p.left = left - p.toPocket2;
  return p;
}

void LevelManagerServices::GiveDrugsReward(DrugType _drugType, int _quantity) {
  Whole().StartRoutine(PlayDrugInventoryEffect(_drugType, _quantity));
}

void LevelManagerServices::GiveInstantCollectReward(int _supplierIndex) {
  Whole().StartRoutine(PlayInstantCollectEffect(_supplierIndex));
}

void LevelManagerServices::OpenInventoryForGrant() {
  LevelManager& lm = Whole();
  // The storage drawer shows only at home; elsewhere the carried places alone.
  lm.OnDrugDrawerClickFromPlayerHouse(lm.isPlayerInHouse ? static_cast<int>(InventoryType::Drawer)
                                                         : static_cast<int>(InventoryType::InventoryButton));
}

// Carries one drug line out of the supplier box, one place after another, with a flight of the
// icon for each place that has room. The count goes out through `moved`, which must stay valid
// until the routine ends; the callers pass a local of their own and await this routine, so it
// does.
platform::Routine LevelManagerServices::PlaceLineFromSupplierBox(DrugType drug, int quantity, int* moved) {
  struct Target {
    StorageType place;
    // A pointer to the member, not a position: it is read from the manager that exists when the
    // icon takes off.
    platform::Vector2 ReferanceManager::*to;
    bool moveY;
  };
  // The order of this table is the order of filling, the same as in PlaceDrugLine.
  static constexpr Target kTargets[] = {
      {StorageType::Bag, &ReferanceManager::drugMoveToBagPosition, false},
      {StorageType::Pocket_1, &ReferanceManager::drugMoveToPocket1Position, true},
      {StorageType::Pocket_2, &ReferanceManager::drugMoveToPocket2Position, true},
  };
  *moved = 0;
  int left = quantity;
  ResetFlyingIcon(true);
  co_await platform::Seconds{0.02f};
  for (const Target& target : kTargets) {
    // Waits lie between the passes, so the manager is looked up anew each time. The routine stops
    // as soon as the whole line has been placed.
    DrugsManager* dm = DrugsManager::Instance();
    if (!dm || left <= 0) co_return;
    // Without a bag there is no room in one, whatever capacity it is authored with.
    LevelManager* lm = LevelManager::Instance();
    bool noBag = target.place == StorageType::Bag && lm && !lm->isPlayerHaveBag;
    int placed = noBag ? 0 : PlacedInto(left, dm->GetRemainingQuantityByIndex(target.place));
    // A place without room is passed over with no flight and no wait.
    if (placed == 0) continue;
    ReferanceManager* refs = ReferanceManager::Instance();
    Object* icon = FlyingIcon();
    if (auto* image = icon ? icon->GetComponent<platform::Image>() : nullptr)
      if (refs && static_cast<std::size_t>(drug) < refs->drugItems.size())
        image->sprite = platform::Sprite::Named(refs->drugItems[static_cast<std::size_t>(drug)].drugIcon);
    SetText(Child(icon, 0), "+" + std::to_string(placed));
    Show(icon, true);
    if (refs) {
      platform::Vector2 to = refs->*target.to;
      MoveX(icon, to.x, 1, tween::Ease::OutBounce, 0.5f);
      if (target.moveY) MoveY(icon, to.y, 1, tween::Ease::OutBounce, 0.5f);
    }
    // The wait equals the flight's 1 s and 0.5 s together, so the drugs change place as the icon
    // lands.
    co_await platform::Seconds{1.5f};
    dm = DrugsManager::Instance();
    if (!dm) co_return;
    // What arrived counts, should the box have held less.
    int before = dm->GetCurrentQuantityByIndex(target.place, drug);
    dm->MoveDrugItem(target.place, StorageType::Supplier_Box, drug, placed);
    *moved += dm->GetCurrentQuantityByIndex(target.place, drug) - before;
    left -= placed;
    ResetFlyingIcon(target.moveY);
    co_await platform::Seconds{0.02f};
  }
}

platform::Routine LevelManagerServices::PlayDrugInventoryEffect(DrugType drug, int quantity) {
  LevelManager& lm = Whole();
  OpenInventoryForGrant();
  Object* frame = InventoryFrame();
  // The back button stays hidden until the last drug is placed, so the player cannot use it to
  // leave the inventory in the middle of the sequence.
  Show(Child(frame, kInventoryBack), false);
  ResetFlyingIcon(true);
  if (DrugsManager* dm = DrugsManager::Instance()) {
    // A box of this grant alone: whatever an earlier pick-up left there is not part of it.
    dm->drugInSupplierBox.clear();
    dm->drugInSupplierBox.push_back(SellableDrug{drug, {}, quantity});
  }
  Show(Child(frame, kFlyingIconHolder), true);
  // PlaceLineFromSupplierBox needs somewhere to put its count, but a grant is free, so unlike in
  // PlayInstantCollectEffect no price is worked out from it.
  int moved = 0;
  co_await PlaceLineFromSupplierBox(drug, quantity, &moved);
  Show(Child(InventoryFrame(), kFlyingIconHolder), false);
  lm.SetHaveItemsInDarkwebpanel();
  if (DrugsManager* dm = DrugsManager::Instance()) dm->drugInSupplierBox.clear();
  lm.saveGameInternally();
  Show(Child(InventoryFrame(), kInventoryBack), true);
  lm.OnLaptopClickFromPlayerHouse();
}

platform::Routine LevelManagerServices::PlayInstantCollectEffect(int supplierIndex) {
  LevelManager& lm = Whole();
  // Looks the supplier up by index on each use. A pointer into the list would dangle if the list
  // changed during the waits, so it is fetched again after the loop.
  auto supplierAt = [supplierIndex]() -> Supplier* {
    SupplierManager* sm = SupplierManager::Instance();
    if (!sm || supplierIndex < 0 || supplierIndex >= static_cast<int>(sm->suppliers.size())) return nullptr;
    return &sm->suppliers[static_cast<std::size_t>(supplierIndex)];
  };
  Supplier* supplier = supplierAt();
  if (!supplier) {
    platform::log::Warning("instant collect: no supplier " + std::to_string(supplierIndex));
    co_return;
  }
  OpenInventoryForGrant();
  // The box holds this order's lines, whatever was put there since the video was asked for.
  if (DrugsManager* dm = DrugsManager::Instance()) dm->SetDataAccordingToSupplier(supplierIndex);
  Show(Child(InventoryFrame(), kFlyingIconHolder), true);
  // A copy, because the loop below waits between lines and the supplier's own list could change in
  // that time.
  std::vector<DrugsForSuplier> lines = supplier->requestedDrugs;
  for (const DrugsForSuplier& line : lines) {
    Show(Child(InventoryFrame(), kInventoryBack), false);
    int moved = 0;
    co_await PlaceLineFromSupplierBox(line.drugType, line.quantity, &moved);
    // Only units that reached a place are charged: 5 moved at a price of 40 add 200. The sum
    // gathers in tempMoney over all lines and is paid in one go below.
    lm.tempMoney += moved * BuyingPrice(line.drugType);
  }
  supplier = supplierAt();
  // The order is cleared whole, whether or not every unit found room.
  if (supplier) supplier->requestedDrugs.clear();
  if (!lm._isRespectAnimationRunning) {
    int cost = std::max(lm.tempMoney, 0);
    // The amount is taken out of tempMoney before the effect starts, so code that looks at it
    // later finds nothing left to charge.
    lm.tempMoney = 0;
    if (cost > 0) lm.StartOrderCompleteEffect(-cost, 0);
  } else {
    // Charged once the running animation is over; a save meanwhile already counts it as paid.
    lm.StartRoutine(ChargeInstantCollectWhenFree());
  }
  FreeTipsManager::NoteProgress(&FreeTipsManager::isOrderCollected, false);
  if (supplier && supplier->supplierModel && supplier->supplierModel->activeSelf())
    if (auto* agent = supplier->supplierModel->GetComponent<SupplierModel>()) agent->StartTimerForUncompleteDrugOrder(true);
  Show(Child(InventoryFrame(), kFlyingIconHolder), false);
  lm.SetHaveItemsInDarkwebpanel();
  if (DrugsManager* dm = DrugsManager::Instance()) dm->drugInSupplierBox.clear();
  Analytics(29);
  lm.saveGameInternally();
  Show(Child(InventoryFrame(), kInventoryBack), true);
  if (InstructionManager* im = InstructionManager::Instance()) im->ShowInstruction(8);
}

platform::Routine LevelManagerServices::ChargeInstantCollectWhenFree() {
  LevelManager& lm = Whole();
  while (lm._isRespectAnimationRunning) co_await platform::Seconds{0.1f};
  // Whatever closed the inventory meanwhile may have charged it already.
  int cost = std::max(lm.tempMoney, 0);
  // Cleared in the same step as it is read, with no wait in between, so the sum cannot be charged
  // twice.
  lm.tempMoney = 0;
  if (cost > 0) lm.StartOrderCompleteEffect(-cost, 0);
}

// ---- the lucky wheel

void LevelManagerServices::showSpinButton(int isFromMainMenu) {
  LevelManager& lm = Whole();
  if (SpinnerManager* wheel = SpinnerManager::Instance()) wheel->WriteSectorLabels();
  // Remembers where the wheel was opened from; CloseSpinPanel reads it to decide whether to go
  // back to the main menu, which it does only for 1.
  lm.luckyWheelOpenIndex = isFromMainMenu;
  Analytics(isFromMainMenu == 1 ? 168 : 136);
  OpenSpinnerPanel();
}

void LevelManagerServices::OpenSpinnerPanel() {
  LevelManager& lm = Whole();
  ClickSound();
  // The wheel is shown as one of the map's screens, so the map is brought up first if it is not
  // zoomed yet.
  if (!lm.IsMapZoomed()) lm.ApplyMapZoom();
  ReferanceManager* refs = ReferanceManager::Instance();
  if (refs && refs->mainMenuPanel && refs->mainMenuPanel->activeSelf()) refs->mainMenuPanel->SetActive(false);
  lm.currentMapScreen = MapScreens::Lucky_Wheel;
  lm.ShowMapScreenName();
  if (refs) {
    Show(Child(Child(Child(refs->missionInformationPanel, lm.topBarOnMapIndex), 0), 0), false);
    Show(refs->luckyWheelPanel.get(), true);
  }
  lm.HideMapChild(false);
}

void LevelManagerServices::CloseSpinPanel() {
  LevelManager& lm = Whole();
  // Undoes the steps of OpenSpinnerPanel: the map's child, the screen name and the top bar's part
  // come back and the wheel is hidden. A step added to one of the two methods usually needs its
  // counterpart in the other.
  lm.HideMapChild(true);
  lm.currentMapScreen = MapScreens::Map;
  lm.ShowMapScreenName();
  ReferanceManager* refs = ReferanceManager::Instance();
  if (refs) {
    Show(Child(Child(Child(refs->missionInformationPanel, lm.topBarOnMapIndex), 0), 0), true);
    Show(Child(Child(refs->luckyWheelPanel, 0), 0), false);
    Show(refs->luckyWheelPanel.get(), false);
  }
  // Coming from the main menu, the player also leaves the map and gets the menu back; otherwise
  // the map stays open.
  if (lm.luckyWheelOpenIndex == 1) {
    lm.OnBackButtonClickOnMapInformation_Panel(false);
    lm.OpenMainMenu();
  }
  lm.luckyWheelOpenIndex = 50;
}

// ---- the new-reward panel

std::string LevelManagerServices::NewRewardAmountText(const Reward& reward) {
  std::string digits = std::to_string(std::max(reward.quantity, 0));
  if (digits.size() < 2) digits.insert(0, "0");
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in front of a digit when the number of digits from there to the end is a
    // multiple of 3: in "1234" that holds at index 1, giving "1,234". Index 0 is left out, so
    // "123" gets no leading comma. Short amounts are padded first, so 5 reads "05", and 120 in
    // cash reads "120c".
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  if (reward.quantity < 0) grouped.insert(0, "-");
  return grouped + (reward.type == RequirementType::Cash ? "c" : "");
}

void LevelManagerServices::GiveReward() {
  // Calls the overload that takes a reward, with the default gift of 120 in cash.
  Whole().StartRoutine(GiveReward(Reward{kDefaultGiftCash, RequirementType::Cash}));
}

platform::Routine LevelManagerServices::GiveReward(Reward _reward) {
  LevelManager& lm = Whole();
  ReferanceManager* refs = ReferanceManager::Instance();
  newRewardPanel* panel = refs ? refs->newRewardPanelData.newRewardPanel.get() : nullptr;
  if (!refs || !panel) co_return;
  const NewRewardPanelData& data = refs->newRewardPanelData;
  refs->newRewardPanel->SetActive(true);
  Object* page = panel->rewardPanel.get();
  Object* gift = Child(page, 2);
  if (auto* image = gift ? gift->GetComponent<platform::Image>() : nullptr) {
    image->sprite = _reward.type == RequirementType::Cash ? refs->cashSpriteForNewReward : refs->gemsSpriteForNewReward;
    image->SetNativeSize();
  }
  Show(gift, false);
  // The gift is hidden and shrunk to nothing here, and grows only after the claim, in
  // PlayGiveRewradEffectremaning. Its text is filled in before the page appears, so an earlier
  // amount is not seen.
  if (gift) gift->transform().localScale = {0, 0, 0};
  Object* caption = Child(page, 3);
  MoveY(caption, data.yourRewardtextYInitialPositionInNewRewardPanel, 0.1f);
  std::string amount = NewRewardAmountText(_reward);
  SetText(Child(Child(gift, 0), 0), amount);
  SetText(refs->missionCash.get(), amount);
  // With the background already up a short pause of 0.1 s is enough; otherwise it is switched on
  // and the page follows after 0.7 s in all.
  if (panel->Bg && panel->Bg->activeSelf()) {
    co_await platform::Seconds{0.1f};
  } else {
    Show(panel->Bg.get(), true);
    co_await platform::Seconds{0.6f};
    co_await platform::Seconds{0.1f};
  }
  page = panel && panel->rewardPanel ? panel->rewardPanel.get() : nullptr;
  if (!page) co_return;
  Show(page, true);
  MoveY(Child(page, 3), data.yourRewardtextYShowPositionPositionInNewRewardPanel, 0.5f, tween::Ease::OutBack);
  Object* decoration = Child(page, 0);
  Show(decoration, true);
  if (decoration) decoration->transform().localScale = {1, 1, 1};
  Object* claim = Child(Child(page, 4), 0);
  // The claim of an earlier reward shrank the button to zero, so it has to grow back each time.
  if (claim) tween::Scale(claim->transform(), {1, 1, 1}, 0.5f).SetEase(tween::Ease::OutBack);
  // The handler keeps its own copy of the reward, because this routine has usually ended by the
  // time the player presses.
  OnClick(claim, [&lm, _reward] { lm.OnClaminButtonClickFromNewRewardPanel(_reward); });
  co_await platform::Seconds{1};
}

void LevelManagerServices::OnClaminButtonClickFromNewRewardPanel(Reward reward) {
  if (SoundManager* s = SoundManager::Instance()) s->PlayChestRewardSound();
  Whole().StartRoutine(PlayGiveRewradEffectremaning(reward));
}

platform::Routine LevelManagerServices::PlayGiveRewradEffectremaning(Reward reward) {
  LevelManager& lm = Whole();
  ReferanceManager* refs = ReferanceManager::Instance();
  newRewardPanel* panel = refs ? refs->newRewardPanelData.newRewardPanel.get() : nullptr;
  Object* page = panel ? panel->rewardPanel.get() : nullptr;
  if (Object* burst = Child(page, 1))
    if (auto* effect = burst->GetComponent<platform::ParticleEffect>()) effect->Play();
  Object* claim = Child(Child(page, 4), 0);
  // A second press finds no handler: the gift is paid once.
  OnClick(claim, nullptr);
  if (claim) tween::Scale(claim->transform(), {0, 0, 0}, 0.5f).SetEase(tween::Ease::OutBack);
  Object* gift = Child(page, 2);
  Show(gift, true);
  if (gift) tween::Scale(gift->transform(), {1, 1, 1}, 0.5f).SetEase(tween::Ease::OutBack);
  if (Object* decoration = Child(page, 0))
    tween::Scale(decoration->transform(), {0, 0, 0}, 0.4f).SetEase(tween::Ease::OutBack);
  co_await platform::Seconds{1};
  bool cash = reward.type == RequirementType::Cash;
  // Cash goes in the first argument and any other type in the third: 120 in cash is passed as
  // (120, 0, 0), a gift of 5 gems as (0, 0, 5).
  lm.GiveRewardToPlayer(cash ? reward.quantity : 0, 0, cash ? 0 : reward.quantity, RewardType::Reward);
  co_await platform::Seconds{1.5f};
  // The managers are looked up again after the waits, and whatever is still there gets hidden.
  refs = ReferanceManager::Instance();
  panel = refs ? refs->newRewardPanelData.newRewardPanel.get() : nullptr;
  if (panel) Show(panel->rewardPanel.get(), false);
  if (refs) Show(refs->newRewardPanel.get(), false);
}

// ---- rating prompt

void LevelManagerServices::ShowRatingDialog() { Whole().StartRoutine(ShowRatingDialogAfterPopups()); }

platform::Routine LevelManagerServices::ShowRatingDialogAfterPopups() {
  LevelManager& lm = Whole();
  // Asked anew on every poll, cutscene manager included, so a popup or cutscene that begins during
  // the wait puts the prompt off further.
  auto busy = [&lm] {
    CutSceneManager* cuts = CutSceneManager::Instance();
    return lm.IsAnyPopUpVisible() || (cuts && cuts->isCutSceneRunning);
  };
  while (busy()) co_await platform::Seconds{0.1f};
  if (AndroidReviewManager* review = AndroidReviewManager::Instance()) review->ReviewRequest();
}

void LevelManagerServices::RateUsYesButtonClick() {
  LevelManager& lm = Whole();
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonClickSound();
  platform::Prefs& prefs = lm.engine().prefs();
  // The press is counted even when no address is set and no page opens.
  prefs.SetInt("RateUs_called", prefs.GetInt("RateUs_called", 0) + 1);
  std::string address = lm.engine().settings().GetString("rate_us_address");
  if (!address.empty()) lm.engine().GetSystem<platform::AppStore>().OpenUrl(address);
}

std::vector<platform::MethodEntry<LevelManager>> LevelManagerServices::NamedMethods() {
  // Lets the method be found by its text name. The string is not tied to the identifier by the
  // compiler, so renaming the method leaves the entry's name as it is, and whoever looks it up
  // must use the same spelling.
  return {{"ShowRatingDialog", &LevelManagerServices::ShowRatingDialog}};
}
