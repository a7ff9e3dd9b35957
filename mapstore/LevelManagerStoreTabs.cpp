// The store's weapons, bikes and cash tabs, and what the weapons, property and bikes pages share: one carousel over
// all rows of their list, the item info panel's common parts and the purchase question.
#include <algorithm>
#include <climits>

#include "mapstore/LevelManagerMapStore.h"
#include "platform/format.h"
#include "platform/prefs.h"
#include "services/RewardManager.h"
#include "shell/AnalyticsEventManager.h"
#include "shell/LevelManager.h"
#include "shell/ProgressManager.h"
#include "shell/ReferanceManager.h"
#include "shell/SoundManager.h"
#include "shell/Widgets.h"
#include "shell/effects/SlideEffect_3_ItemView.h"
#include "world/PlayerBikes.h"

using widgets::Child;
using widgets::Show;

namespace {
// These numbers serve both as tab indices and as page positions for StorePage, so they must agree
// with the tab checks in FillStoreInformationOnMap.
constexpr int kWeaponsTab = 1, kPropertyTab = 2, kBikesTab = 3, kCashTab = 5;
// A carousel page holds, by position: the carousel, the name label, the picture button and the price button (its
// label the price).
constexpr int kCarousel = 0, kNameLabel = 1, kPictureButton = 2, kPriceButton = 3;
// The info panel: the picture (its price tag first), then the right-hand bar with the title, subtitle, description,
// capacity block, bike stats (speed, handling and brakes rows, each a name and a bar), video button, buy group (its
// buy button first), the property's earnings and its mission gate.
constexpr int kInfoPicture = 0, kInfoBar = 1;
constexpr int kTitle = 0, kSubtitle = 1, kDescription = 2, kCapacity = 3, kBikeStats = 4, kVideo = 5, kBuyGroup = 6,
              kEarnings = 7, kGate = 8;
// A cash grid entry: the picture, the cash label and the button with the gems label.
constexpr int kPackPicture = 0, kPackCash = 1, kPackButton = 2;
constexpr int kCashPackEvent = 90;
// Handlers are added and removed by owner and name together, so UnhookCarouselPage must use the
// same names as FillCarouselPage.
constexpr const char* kSlideHandler = "SetDataOnSlide";
constexpr const char* kDisableHandler = "SlideEffectOnDisable";
// Added once per frame, so the speed of a bar follows the frame rate. A full bar takes 34 steps,
// since 33 steps reach just 0.99.
constexpr float kBarStep = 0.03f;

void Click() {
  if (SoundManager* s = SoundManager::Instance()) s->PlayButtonClickSound();
}
void ErrorSound() {
  if (SoundManager* s = SoundManager::Instance()) s->PlayErrorSound();
}

void SetSprite(platform::Object* o, const platform::Sprite& sprite) {
  if (auto* image = o ? o->GetComponent<platform::Image>() : nullptr) {
    image->sprite = sprite;
    image->SetNativeSize();
  }
}

void SetButtonLabel(platform::Object* button, const std::string& text) { widgets::SetText(Child(button, 0), text); }

platform::Button* ButtonOf(platform::Object* o) { return o ? o->GetComponent<platform::Button>() : nullptr; }

// The second remainder brings negative indices into range: for -1 in a list of 5, -1 % 5 is -1,
// adding 5 gives 4, and 4 % 5 stays 4. An empty list gives 0, which is not a valid row, so callers
// check for emptiness first.
int Wrap(int i, int n) { return n > 0 ? ((i % n) + n) % n : 0; }

// The cash after adding, held at the largest the wallet can count.
int SaturatingAdd(int a, int b) {
  // The sum is made in long long because overflowing an int is undefined. With a 32-bit int,
  // 2147483000 + 1000 gives 2147484000, which is then held at 2147483647.
  long long sum = static_cast<long long>(a) + b;
  return static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}

// Returns null for an index outside the list. The pointer leads into the vector itself, so callers
// that wait or change the shop afterwards copy the row first.
template <class Row>
const Row* RowAt(const std::vector<Row>& rows, int i) {
  return i >= 0 && i < static_cast<int>(rows.size()) ? &rows[static_cast<std::size_t>(i)] : nullptr;
}
}  // namespace

// ---- the carousel pattern of the weapons, property and bikes pages

std::vector<LevelManagerMapStore::CarouselRow> LevelManagerMapStore::CarouselRows(int tab) const {
  // Brings three different row types to one common form, so the carousel code needs no version per
  // tab. The rows are copied anew on each call, which keeps the bought flags current; another tab
  // or a missing shop gives an empty list.
  std::vector<CarouselRow> rows;
  ShopManager* shop = ShopManager::Instance();
  if (!shop) return rows;
  auto add = [&rows](const auto& list) {
    for (const auto& r : list) rows.push_back({r.name, r.itemPrice, r.itemIcon, r.isBaughted});
  };
  if (tab == kWeaponsTab) add(shop->weaponItems);
  if (tab == kPropertyTab) add(shop->properties);
  if (tab == kBikesTab) add(shop->bikeShopItems);
  return rows;
}

void LevelManagerMapStore::FillCarouselPage(int tab, int v) {
  platform::Object* page = StorePage(tab);
  if (!page) return;
  const std::vector<CarouselRow> rows = CarouselRows(tab);
  platform::Object* carouselObject = Child(page, kCarousel);
  const int n = static_cast<int>(rows.size());
  // An empty list shows nothing to open or buy, and the swipes turn no carousel of another page.
  if (n == 0) {
    currentSlideEffect_3_ItemView = {};
    widgets::SetText(Child(page, kNameLabel), "");
    for (int s = 0; s < 3; ++s) Show(Child(carouselObject, s), false);
    widgets::OnClick(Child(page, kPictureButton), {});
    widgets::OnClick(Child(page, kPriceButton), {});
    Show(Child(page, kPriceButton), false);
    return;
  }
  // Wrapping lets a caller pass an index past either end; from here on v is a valid row.
  v = Wrap(v, n);
  const CarouselRow& row = rows[static_cast<std::size_t>(v)];
  widgets::SetText(Child(page, kNameLabel), row.name);
  SetButtonLabel(Child(page, kPriceButton), std::to_string(row.price));
  // Slot 0 gets the chosen row, slot 1 the following one and slot 2 the one before. With 5 rows
  // and v = 0 they show rows 0, 1 and 4; with a single row all three show row 0.
  const int slotRows[3] = {v, Wrap(v + 1, n), Wrap(v - 1, n)};
  for (int s = 0; s < 3; ++s) {
    platform::Object* slot = Child(carouselObject, s);
    SetSprite(slot, rows[static_cast<std::size_t>(slotRows[s])].icon);
    Show(slot, true);
  }
  SetCarouselButtons(tab, v);
  SlideEffect_3_ItemView* carousel = carouselObject ? carouselObject->GetComponent<SlideEffect_3_ItemView>() : nullptr;
  if (!carousel) return;
  currentSlideEffect_3_ItemView = carousel;
  carousel->FirstSet(n, v);
  // A refill while the carousel shows (after a purchase) keeps one handler of each kind.
  UnhookCarouselPage(tab);
  // The tab is captured by value, so each carousel keeps reporting to its own page's handler
  // whichever tab is open later.
  carousel->slideStartActions.Add(this, kSlideHandler, [this, tab](bool isLeft, int c, int e, int s) {
    if (tab == kWeaponsTab) SetDataOnSlideForWeaponItems(isLeft, c, e, s);
    if (tab == kPropertyTab) SetDataOnSlideForweaponItems(isLeft, c, e, s);
    if (tab == kBikesTab) SetDataOnSlideForBikeItems(isLeft, c, e, s);
  });
  // Hiding the page on a tab change disables the carousel, and this is how its handlers then come
  // off.
  carousel->onDisable.Add(this, kDisableHandler, [this, tab] {
    if (tab == kWeaponsTab) WeaponSlideEffectOnDisable();
    if (tab == kPropertyTab) PropertySlideEffectOnDisable();
    if (tab == kBikesTab) BikeSlideEffectOnDisable();
  });
}

void LevelManagerMapStore::SetCarouselButtons(int tab, int d) {
  platform::Object* page = StorePage(tab);
  platform::Object* picture = Child(page, kPictureButton);
  platform::Object* price = Child(page, kPriceButton);
  // Both actions are cleared before the index is checked, so an index outside the list leaves no
  // action of the previous row behind.
  widgets::OnClick(picture, {});
  widgets::OnClick(price, {});
  const std::vector<CarouselRow> rows = CarouselRows(tab);
  if (d < 0 || d >= static_cast<int>(rows.size())) {
    Show(price, false);
    return;
  }
  // The row number is fixed in the handler, so the buttons must be set again after each slide.
  // Both lead to the info panel, where the purchase itself starts; an owned row loses its price
  // button but can still be opened through its picture.
  widgets::OnClick(picture, [this, d] { ShopItemInfoButtonClick(d); });
  widgets::OnClick(price, [this, d] { ShopItemInfoButtonClick(d); });
  Show(price, !rows[static_cast<std::size_t>(d)].bought);
}

void LevelManagerMapStore::OnCarouselSlide(int tab, bool isLeft, int c, int e, int s) {
  platform::Object* page = StorePage(tab);
  const std::vector<CarouselRow> rows = CarouselRows(tab);
  const int n = static_cast<int>(rows.size());
  if (!page || n == 0) return;
  c = Wrap(c, n);
  e = Wrap(e, n);
  // After wrapping, c is the row whose name, price and buttons the page shows, and e is the row
  // whose icon goes into the slot chosen below.
  Whole().engine().prefs().SetInt("_centerIndex", c);
  Whole().engine().prefs().SetInt("_currentIndex", e);
  // The slots form a ring of three, and the one to refill is a neighbour of s. For s = 0 a left
  // slide refills slot 2 and a right slide slot 1; adding 2 instead of subtracting 1 keeps the
  // remainder from going negative.
  platform::Object* slot = Child(Child(page, kCarousel), isLeft ? (s + 2) % 3 : (s + 1) % 3);
  if (slot)
    Whole().StartRoutine(ChangeValueOnStore(platform::Ref<platform::Image>(slot->GetComponent<platform::Image>()),
                                            rows[static_cast<std::size_t>(e)].icon));
  widgets::SetText(Child(page, kNameLabel), rows[static_cast<std::size_t>(c)].name);
  SetButtonLabel(Child(page, kPriceButton), std::to_string(rows[static_cast<std::size_t>(c)].price));
  SetCarouselButtons(tab, c);
}

void LevelManagerMapStore::UnhookCarouselPage(int tab) {
  platform::Object* carouselObject = Child(StorePage(tab), kCarousel);
  auto* carousel = carouselObject ? carouselObject->GetComponent<SlideEffect_3_ItemView>() : nullptr;
  if (!carousel) return;
  // The count is taken once, before the first removal, and Remove then runs that many times, so
  // handlers hooked more than once are taken off as well.
  for (std::size_t k = carousel->slideStartActions.CountOf(this); k > 0; --k) carousel->slideStartActions.Remove(this, kSlideHandler);
  for (std::size_t k = carousel->onDisable.CountOf(this); k > 0; --k) carousel->onDisable.Remove(this, kDisableHandler);
}

// ---- the info panel's common parts and the purchase question

void LevelManagerMapStore::FillInfoCommon(const platform::Sprite& icon, const std::string& title,
                                          const std::string& subtitle, const std::string& description, bool bought,
                                          int price, std::function<void()> buy) {
  platform::Object* info = StoreInfoPanel();
  platform::Object* picture = Child(info, kInfoPicture);
  platform::Object* bar = Child(info, kInfoBar);
  SetSprite(picture, icon);
  widgets::SetText(Child(bar, kTitle), title);
  widgets::SetText(Child(bar, kSubtitle), subtitle);
  widgets::SetText(Child(bar, kDescription), description);
  // All tabs share this panel, so the blocks that just some rows use are hidden first. A caller
  // must show its own block after this call, as FillBikeItemData does with the stats.
  for (int block : {kCapacity, kBikeStats, kVideo, kEarnings, kGate}) Show(Child(bar, block), false);
  widgets::OnClick(Child(bar, kVideo), {});
  platform::Object* group = Child(bar, kBuyGroup);
  platform::Object* button = Child(group, 0);
  platform::Object* tag = Child(picture, 0);
  Show(button, true);
  Show(group, true);
  // An owned row offers nothing: its button keeps no action of an earlier row.
  if (bought) {
    SetButtonLabel(button, "Owned");
    Show(tag, false);
    widgets::OnClick(button, {});
    return;
  }
  // The button may still be disabled from an earlier row, so an unowned row turns it on again
  // before it gets its purchase action.
  if (platform::Button* b = ButtonOf(button)) b->interactable = true;
  SetButtonLabel(button, "BUY");
  widgets::SetText(tag, platform::FormatGrouped(price));
  Show(tag, true);
  widgets::OnClick(button, std::move(buy));
}

// Asks first and leaves the purchase to yes, which receives value back when the player agrees; the
// shop code passes the row number there. Without ReferanceManager there are no button sprites, so
// no question appears and nothing is bought.
void LevelManagerMapStore::AskToBuy(const std::string& name, int price, IntAction yes, int value) {
  ReferanceManager* refs = ReferanceManager::Instance();
  if (!refs) return;
  conFigureConfirmationPanelOnMapStore(
      "Do you want to buy " + name + " In " + std::to_string(price) + "c", {}, false, {}, 0,
      [this, yes](int v) {
        // The question closes before the purchase runs, because yes may open the lack-of-cash
        // dialog, and hiding afterwards could take that one away.
        HideMapDialog();
        yes(v);
      },
      true, refs->YesButtonSpriteOnMapstore, value,
      [this](int) {
        HideMapDialog();
        Click();
      },
      true, refs->NoButtonSpriteOnMapstore, 0, {}, false, CurrencyType::Cash, "");
  if (SoundManager* s = SoundManager::Instance()) s->PlayCorrectPanelSound();
}

// ---- the weapons tab

void LevelManagerMapStore::ShowWeaponPenlInStore(int v) { FillCarouselPage(kWeaponsTab, v); }
void LevelManagerMapStore::SetWeaponsButtonsData(int d) { SetCarouselButtons(kWeaponsTab, d); }
void LevelManagerMapStore::SetDataOnSlideForWeaponItems(bool isLeft, int c, int e, int s) {
  OnCarouselSlide(kWeaponsTab, isLeft, c, e, s);
}
void LevelManagerMapStore::WeaponSlideEffectOnDisable() {
  ReferanceManager* refs = ReferanceManager::Instance();
  // Unlike the bikes page, this one unhooks just while ReferanceManager and its mission
  // information panel exist.
  if (refs && refs->missionInformationPanel) UnhookCarouselPage(kWeaponsTab);
}

platform::Routine LevelManagerMapStore::FillWeaponItemData(int _itemIndex, bool recheckInfo) {
  co_await platform::NextFrame{};
  ShopManager* shop = ShopManager::Instance();
  const WeaponShopItem* found = shop ? RowAt(shop->weaponItems, _itemIndex) : nullptr;
  if (!found || !StoreInfoPanel()) co_return;
  // Copied because the routine can wait again below, and a pointer into the shop's list should not
  // be held across a wait.
  const WeaponShopItem row = *found;
  const int i = _itemIndex;
  FillInfoCommon(row.itemIcon, row.name, "", row.itemDiscription, row.isBaughted, row.itemPrice,
                 [this, i] { WeaponItemBaughted(i); });
  // A weapon held back by another answers BUY with what it needs; an owned one keeps its plain "Owned".
  if (!row.isBaughted && !shop->IsItemRestrictionOff(row.preCondition)) {
    platform::Object* button = Child(Child(Child(StoreInfoPanel(), kInfoBar), kBuyGroup), 0);
    if (platform::Button* b = ButtonOf(button)) b->interactable = true;
    const std::string message = "You need to unlock and operate " + shop->RestrictedItemName(row.preCondition) +
                                " to buy this " + row.name + ".";
    widgets::OnClick(button, [this, message] {
      conFigureConfirmationPanelOnMapStore(message, {}, false, {}, 0, {}, false, {}, 0, {}, false, {}, 0,
                                           [this] {
                                             HideMapDialog();
                                             Click();
                                           },
                                           true, CurrencyType::Cash, "");
      ErrorSound();
    });
  }
  // recheckInfo is true after a purchase: the open panel gets its new texts in place and does not
  // slide in a second time.
  if (!recheckInfo) co_await OpenInfoPanel();
}

void LevelManagerMapStore::WeaponItemBaughted(int i) {
  ShopManager* shop = ShopManager::Instance();
  Click();
  const WeaponShopItem* row = shop ? RowAt(shop->weaponItems, i) : nullptr;
  // An owned row is never sold again, nor one that another row still holds back.
  if (!row || row->isBaughted || !shop->IsItemRestrictionOff(row->preCondition)) return;
  // Cash equal to the price is enough: 500 buys a weapon for 500, while 499 leads to the dialog.
  if (Whole().playerMoney() < row->itemPrice) {
    InsufficientMoneyDialog(true);
    return;
  }
  // The row number is handed on, not the row, so BuyButtonOnWeaponInStore looks the row up again
  // when the player answers.
  AskToBuy(row->name, row->itemPrice, [this](int v) { BuyButtonOnWeaponInStore(v); }, i);
}

void LevelManagerMapStore::BuyButtonOnWeaponInStore(int i) {
  LevelManager& lm = Whole();
  ShopManager* shop = ShopManager::Instance();
  const WeaponShopItem* found = shop ? RowAt(shop->weaponItems, i) : nullptr;
  // Ownership and restriction are tested again because the answer comes later than the question; a
  // second yes for a row already owned ends here without taking cash.
  if (!found || found->isBaughted || !shop->IsItemRestrictionOff(found->preCondition)) return;
  // The copy keeps the name and price steady while BuyWeaponItem works on the shop's own row.
  const WeaponShopItem row = *found;
  // The cash may have been spent since the question was asked.
  if (lm.playerMoney() < row.itemPrice) {
    InsufficientMoneyDialog(true);
    return;
  }
  if (AnalyticsEventManager* a = AnalyticsEventManager::Instance())
    a->userSpendingCash(row.itemPrice, row.name + " Buy From Store");
  shop->BuyWeaponItem(i);
  lm.playerMoney(lm.playerMoney() - row.itemPrice);
  // The page and the info panel are refilled after the purchase, so both read the row as the shop
  // now holds it. Passing i keeps the bought weapon in the middle.
  ShowWeaponPenlInStore(i);
  lm.StartRoutine(FillWeaponItemData(i, true));
  lm.UpDatePlayerMoney();
  Click();
}

// ---- the bikes tab

void LevelManagerMapStore::ShowBikesOnMapStore(int v) { FillCarouselPage(kBikesTab, v); }
void LevelManagerMapStore::SetBikesButtonData(int d) { SetCarouselButtons(kBikesTab, d); }
void LevelManagerMapStore::SetDataOnSlideForBikeItems(bool isLeft, int c, int e, int s) {
  OnCarouselSlide(kBikesTab, isLeft, c, e, s);
}
void LevelManagerMapStore::BikeSlideEffectOnDisable() { UnhookCarouselPage(kBikesTab); }

platform::Routine LevelManagerMapStore::FillBikeItemData(int _itemIndex, bool recheckInfo) {
  co_await platform::NextFrame{};
  ShopManager* shop = ShopManager::Instance();
  const BikeShopItem* found = shop ? RowAt(shop->bikeShopItems, _itemIndex) : nullptr;
  if (!found || !StoreInfoPanel()) co_return;
  const BikeShopItem row = *found;
  const int b = _itemIndex;
  FillInfoCommon(row.itemIcon, row.name, row.modleName, row.itemDiscription, row.isBaughted, row.itemPrice,
                 [this, b] { OnBuyButtonClickBikeGarage(b); });
  platform::Object* stats = Child(Child(StoreInfoPanel(), kInfoBar), kBikeStats);
  // FillInfoCommon has just hidden this block, so it has to be shown after that call.
  Show(stats, true);
  // A reopened panel starts its bars from empty: the bars of the last opening stop first.
  for (platform::RoutineHandle h : bikeBars_) Whole().StopRoutine(h);
  bikeBars_.clear();
  // Turns a stat into a share of its scale: 150 of 200 gives 0.75. A scale of zero or less gives
  // 0, which avoids a division by zero and leaves the bar empty.
  auto quotient = [](int value, int most) { return most > 0 ? static_cast<float>(value) / static_cast<float>(most) : 0.0f; };
  const float fills[3] = {quotient(row.bikeSpeed, row.bikeMaxSpeed), quotient(row.bikeHandling, row.bikeMaxHandling),
                          quotient(row.bikeBreak, row.bikeMaxBreak)};
  for (int k = 0; k < 3; ++k) {
    platform::Object* bar = Child(Child(stats, k), 1);
    auto* image = bar ? bar->GetComponent<platform::Image>() : nullptr;
    // The three bars are started, not awaited, so they fill side by side while the panel slides
    // in. Their handles are kept so that the next opening can stop them.
    bikeBars_.push_back(Whole().StartRoutine(animateFillBar(platform::Ref<platform::Image>(image), fills[k])));
  }
  if (!recheckInfo) co_await OpenInfoPanel();
}

platform::Routine LevelManagerMapStore::animateFillBar(platform::Ref<platform::Image> bar, float fillamount) {
  co_await platform::NextFrame{};
  if (!bar) co_return;
  // A target beyond a full bar, or a bike row without a scale, would keep the bar counting for ever.
  const float target = std::clamp(fillamount, 0.0f, 1.0f);
  bar->SetFillAmount(0);
  // The bar stops at the first step that reaches the target, so it may end slightly above it: for
  // 0.5, 16 steps give 0.48 and the 17th gives 0.51. A target of 0 takes no step. The image is
  // tested each round because it may vanish between frames.
  while (bar && bar->fillAmount() < target) {
    bar->SetFillAmount(bar->fillAmount() + kBarStep);
    co_await platform::NextFrame{};
  }
}

void LevelManagerMapStore::OnBuyButtonClickBikeGarage(int b) {
  ShopManager* shop = ShopManager::Instance();
  const BikeShopItem* row = shop ? RowAt(shop->bikeShopItems, b) : nullptr;
  // Bikes have no restriction test like the weapons' one; being owned or short of cash is all that
  // stops the question.
  if (!row || row->isBaughted) return;
  if (Whole().playerMoney() < row->itemPrice) {
    InsufficientMoneyDialog(false);
    Whole().lackOfCashLastCall = "Buy " + row->name;
    return;
  }
  AskToBuy(row->name, row->itemPrice, [this](int v) { BuyBikeComfirm(v); }, b);
}

void LevelManagerMapStore::BuyBikeComfirm(int b) {
  LevelManager& lm = Whole();
  ShopManager* shop = ShopManager::Instance();
  const BikeShopItem* found = shop ? RowAt(shop->bikeShopItems, b) : nullptr;
  if (!found || found->isBaughted) return;
  const BikeShopItem row = *found;
  // Cash is compared again at the moment of payment, since it may have changed while the question
  // was open.
  if (lm.playerMoney() < row.itemPrice) {
    InsufficientMoneyDialog(false);
    lm.lackOfCashLastCall = "Buy " + row.name;
    return;
  }
  if (AnalyticsEventManager* a = AnalyticsEventManager::Instance())
    a->userSpendingCash(row.itemPrice, row.name + " Buy From Store");
  lm.playerMoney(lm.playerMoney() - row.itemPrice);
  lm.UpDatePlayerMoney();
  shop->BuyBike(b);
  // Out of the info panel and the store; a store opened inside the map takes the map with it, and one opened on the
  // main menu goes on into play: the bike is delivered where the player plays.
  const int openedFrom = storeOpenIndex;
  // openedFrom had to be read before these calls, because HideStoreFromMap sets storeOpenIndex
  // back to 50 and the choice below would then treat each opening as one from inside the map.
  OnBackButtonClickOnMapInformation_Panel(false);
  OnBackButtonClickOnMapInformation_Panel(false);
  if (openedFrom == 1) lm.LoadGamePlay();
  // HideStoreFromMap takes this further step back itself for 1 and 2, so it is added here just for
  // 50.
  if (openedFrom == 50) OnBackButtonClickOnMapInformation_Panel(false);
  if (IsMapZoomed()) ApplyMapZoom();
  ReferanceManager* refs = ReferanceManager::Instance();
  // b was checked against the shop's list, but playerBikes is a separate list that may be shorter.
  // The parked bike stays hidden until DeliverBikeToPlayerGarage shows it a second later.
  if (refs && b < static_cast<int>(refs->playerBikes.size()))
    Show(refs->playerBikes[static_cast<std::size_t>(b)].nonDriveableBike.get(), false);
  lm.StartRoutine(DeliverBikeToPlayerGarage(b));
}

platform::Routine LevelManagerMapStore::DeliverBikeToPlayerGarage(int b) {
  // Everything is looked up after this wait, so nothing found before it can have gone stale; a
  // missing bike simply ends the delivery.
  co_await platform::Seconds{1};
  ReferanceManager* refs = ReferanceManager::Instance();
  if (!refs || b < 0 || b >= static_cast<int>(refs->playerBikes.size())) co_return;
  platform::Object* parked = refs->playerBikes[static_cast<std::size_t>(b)].nonDriveableBike.get();
  if (!parked) co_return;
  parked->SetActive(true);
  if (auto* bike = parked->GetComponent<PlayerNonDriveableBike>()) bike->SetBikeOrentaion(b);
}

// ---- the cash tab

void LevelManagerMapStore::ConfigureDataForInAp() {
  ReferanceManager* refs = ReferanceManager::Instance();
  platform::Object* grid = Child(StorePage(kCashTab), 0);
  if (!refs || !grid) return;
  // The shorter of the two lists sets the count: with 6 grid entries and 4 packs, the first 4 are
  // filled and the other 2 are left as they are.
  const int n = std::min(grid->transform().childCount(), static_cast<int>(refs->gemsToCreadits.size()));
  for (int i = 0; i < n; ++i) {
    const GemsToCreditsConvert& pack = refs->gemsToCreadits[static_cast<std::size_t>(i)];
    platform::Object* entry = Child(grid, i);
    SetSprite(Child(entry, kPackPicture), pack.icon);
    widgets::SetText(Child(entry, kPackCash), platform::FormatGrouped(pack.CreditsAmount) + "c");
    platform::Object* button = Child(entry, kPackButton);
    SetButtonLabel(button, std::to_string(pack.GemsAmount));
    // The button keeps the pack's position, and ConvertGemInToCash reads the amounts from the list
    // again on the click.
    widgets::OnClick(button, [this, i] { ConvertGemInToCash(i); });
  }
}

void LevelManagerMapStore::ConvertGemInToCash(int i) {
  LevelManager& lm = Whole();
  ReferanceManager* refs = ReferanceManager::Instance();
  ProgressManager* wallet = ProgressManager::Instance();
  const GemsToCreditsConvert* pack = refs ? RowAt(refs->gemsToCreadits, i) : nullptr;
  if (!pack || !wallet) return;
  // Gems equal to the cost are enough. This test comes before the subtraction, so the gem count
  // cannot drop below zero here.
  if (wallet->totalPlayerGems < pack->GemsAmount) {
    PopUpOnMapInsuficientGems(2);
    ErrorSound();
    return;
  }
  const int cash = pack->CreditsAmount;
  if (AnalyticsEventManager* a = AnalyticsEventManager::Instance()) a->userBoughtCash(cash, "Store");
  wallet->totalPlayerGems -= pack->GemsAmount;
  // The capped sum keeps a very large balance from overflowing into a negative one.
  lm.playerMoney(SaturatingAdd(lm.playerMoney(), cash));
  lm.UpDatePlayerMoney();
  lm.UpdateGems();
  // 90 to 95 name the six packs.
  if (i < 6)
    if (AnalyticsEventManager* a = AnalyticsEventManager::Instance()) a->SendEvent(kCashPackEvent + i);
}
