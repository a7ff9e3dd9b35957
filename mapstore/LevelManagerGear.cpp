// The store's gear tab: the tech, bag and drawer sub-tabs, their info panel and their purchases.
#include <algorithm>

#include "mapstore/LevelManagerMapStore.h"
#include "platform/format.h"
#include "platform/render.h"
#include "platform/tween.h"
#include "services/RewardManager.h"
#include "shell/AnalyticsEventManager.h"
#include "shell/EventManager.h"
#include "shell/LevelManager.h"
#include "shell/ReferanceManager.h"
#include "shell/SoundManager.h"
#include "shell/Widgets.h"
#include "shell/effects/SlideEffect_3_ItemView.h"
#include "story/TutorialManager.h"

using widgets::Child;
using widgets::Show;

namespace {
// The gear page holds, by position: the sub-tab row, the Tech carousel, the bag carousel, the drawer's single
// picture, the name label, the picture button and the price button (its label the price).
constexpr int kSubTabRow = 0, kTechCarousel = 1, kStorageCarousel = 2, kHardStorageView = 3, kNameLabel = 4,
              kPictureButton = 5, kPriceButton = 6;
// The info panel: the picture (its price tag first), then the right-hand bar with the title, subtitle,
// description, capacity block (its title, then rows of value, label and bar), bike stats, video button and the
// buy group (its buy button first).
constexpr int kInfoPicture = 0, kInfoBar = 1;
constexpr int kTitle = 0, kSubtitle = 1, kDescription = 2, kCapacity = 3, kBikeStats = 4, kVideo = 5, kBuyGroup = 6;
// The purchased window: its picture and its message.
constexpr int kPurchasedWindow = 3, kPurchasedIcon = 1, kPurchasedMessage = 3;
// UnhookCarousel removes the handlers by these names, so adding and removing must go on using the
// same two constants.
constexpr const char* kSlideHandler = "SetDataOnSlide";
constexpr const char* kDisableHandler = "SlideEffectOnDisable";

void Click() {
  if (SoundManager* s = SoundManager::Instance()) s->PlayButtonClickSound();
}

void SetSprite(platform::Object* o, const platform::Sprite& sprite) {
  if (auto* image = o ? o->GetComponent<platform::Image>() : nullptr) {
    image->sprite = sprite;
    image->SetNativeSize();
  }
}

// The label is the button's first child, so the child order of the button objects matters here.
void SetButtonLabel(platform::Object* button, const std::string& text) { widgets::SetText(Child(button, 0), text); }

SlideEffect_3_ItemView* CarouselOf(platform::Object* o) {
  return o ? o->GetComponent<SlideEffect_3_ItemView>() : nullptr;
}

// Anything but Tech maps to the bag carousel. The drawer has no carousel, so HardStorage must not
// be passed; its own method fills its view.
int CarouselChild(GareItemtype type) { return type == GareItemtype::Tech ? kTechCarousel : kStorageCarousel; }

// Brings any index into 0 to n - 1. C++ keeps the sign in %, hence the second step: Wrap(-1, 5)
// goes -1, then 4, then 4. For n of 0 the result 0 is not a valid index, so callers leave on an
// empty list before using it.
int Wrap(int i, int n) { return n > 0 ? ((i % n) + n) % n : 0; }
}  // namespace

// Returns the member list itself, not a copy: Gather refills it in place, so a reference to one of
// its elements must not be kept across a refill.
std::vector<ShopItem>& LevelManagerMapStore::GearList(GareItemtype type) {
  switch (type) {
    case GareItemtype::Tech: return _techItemsForStoreOnmap;
    case GareItemtype::Storage: return _storageItemsForStoreInMap;
    default: return _HardStorageItemsForStoreInMap;
  }
}

// Runs parallel to GearList(type): the entry at a position is the catalogue index of the copy at
// the same position. Anything that changes one must change the other.
std::vector<int>& LevelManagerMapStore::GearRows(GareItemtype type) {
  switch (type) {
    case GareItemtype::Tech: return techItemRows;
    case GareItemtype::Storage: return storageItemRows;
    default: return hardStorageItemRows;
  }
}

// ---- sub-tabs

void LevelManagerMapStore::FillGareItemsOnMapStore(int type) {
  // A value outside the three sub-tabs shows the drawer, as the sub-tab switch does.
  FillGareItemsOnMapStore(type == 0 ? GareItemtype::Tech : type == 1 ? GareItemtype::Storage : GareItemtype::HardStorage);
}

// Fills the sub-tab from its first row, then marks its button as pressed. The int overload leads
// here too, so both ways in behave alike.
void LevelManagerMapStore::FillGareItemsOnMapStore(GareItemtype type) {
  if (type == GareItemtype::Storage)
    StorahgeButtonClickFromGare(0);
  else if (type == GareItemtype::Tech)
    TechButtonClickFromGare(0);
  else
    HardStorageButtonClickFromGare(0);
  ReferanceManager* refs = ReferanceManager::Instance();
  // The enum's value doubles as the index of the pressed sprite and of the tab, so reordering
  // GareItemtype would mark the wrong button. With too few sprites the buttons are left as they
  // were.
  auto k = static_cast<std::size_t>(type);
  if (refs && k < refs->gareItemsOnButtonsInStore.size())
    ToggleButtonPressedOrUnpressed(Child(StorePage(0), kSubTabRow), refs->gareItemsOffButtonsInStore,
                                   refs->gareItemsOnButtonsInStore[k], static_cast<int>(type));
}

// Here v is a position within the sub-tab's own list, not a catalogue index.
void LevelManagerMapStore::TechButtonClickFromGare(int v) { FillGearCarousel(GareItemtype::Tech, v); }
void LevelManagerMapStore::StorahgeButtonClickFromGare(int v) { FillGearCarousel(GareItemtype::Storage, v); }

// The rows of a sub-tab as copies, each with its catalogue row beside it, so a purchase always names the row it
// shows even when two rows are alike.
namespace {
// Pushes to both vectors together, so they stay the same length. A catalogue of Tech, Storage,
// Tech gives Tech the rows {0, 2}. The copies do not follow later changes to the catalogue, so a
// purchase has to gather again before its row shows as owned. Without a shop both end up empty.
void Gather(const ShopManager* shop, GareItemtype type, std::vector<ShopItem>& list, std::vector<int>& rows) {
  list.clear();
  rows.clear();
  if (!shop) return;
  for (std::size_t i = 0; i < shop->shopItems.size(); ++i)
    if (shop->shopItems[i].gareItemtype == type) {
      list.push_back(shop->shopItems[i]);
      rows.push_back(static_cast<int>(i));
    }
}
}  // namespace

// Draws a carousel sub-tab with row v in the centre: gathers the rows, shows the right carousel,
// fills its three slots, sets the buttons through SetGearButtonsData, then hooks the carousel so
// that later slides arrive at OnGearSlide.
void LevelManagerMapStore::FillGearCarousel(GareItemtype type, int v) {
  platform::Object* page = StorePage(0);
  if (!page) return;
  Click();
  std::vector<ShopItem>& list = GearList(type);
  Gather(ShopManager::Instance(), type, list, GearRows(type));
  // The three sub-tabs share this button. Clearing it up here covers the empty case below, which
  // returns before SetGearButtonsData could replace a handler left by another sub-tab.
  widgets::OnClick(Child(page, kPictureButton), {});
  platform::Object* carouselObject = Child(page, CarouselChild(type));
  Show(Child(page, kTechCarousel), type == GareItemtype::Tech);
  Show(Child(page, kStorageCarousel), type == GareItemtype::Storage);
  Show(Child(page, kHardStorageView), false);
  int n = static_cast<int>(list.size());
  // An empty sub-tab shows nothing to buy.
  if (n == 0) {
    widgets::SetText(Child(page, kNameLabel), "");
    for (int s = 0; s < 3; ++s) Show(Child(carouselObject, s), false);
    widgets::OnClick(Child(page, kPriceButton), {});
    Show(Child(page, kPriceButton), false);
    return;
  }
  // Out of range positions go round: with 4 rows, 4 shows row 0 and -1 shows row 3.
  v = Wrap(v, n);
  const ShopItem& row = list[static_cast<std::size_t>(v)];
  widgets::SetText(Child(page, kNameLabel), row.name);
  SetButtonLabel(Child(page, kPriceButton), std::to_string(row.itemPrice));
  // The neighbours wrap as well. With 5 rows and v at 0, the previous is row 4 and the next is row
  // 1; with 2 rows both are the same other row.
  const ShopItem& previous = list[static_cast<std::size_t>(Wrap(v - 1, n))];
  const ShopItem& next = list[static_cast<std::size_t>(Wrap(v + 1, n))];
  // This slot order has to agree with the arithmetic in OnGearSlide, where slot 0 has slot 1 on
  // one side and slot 2 on the other.
  platform::Object* centre = Child(carouselObject, 0);
  platform::Object* right = Child(carouselObject, 1);
  platform::Object* left = Child(carouselObject, 2);
  SetSprite(centre, row.itemIcon);
  Show(centre, true);
  SetSprite(left, previous.itemIcon);
  Show(left, true);
  Show(right, n > 1);
  if (n > 1) SetSprite(right, next.itemIcon);
  // Only Tech slots have their first child switched as a lock mark; the bag rows' isLocked is not
  // read.
  if (type == GareItemtype::Tech) {
    Show(Child(centre, 0), row.isLocked);
    Show(Child(right, 0), next.isLocked);
    Show(Child(left, 0), previous.isLocked);
  }
  SetGearButtonsData(type, v);
  SlideEffect_3_ItemView* carousel = CarouselOf(carouselObject);
  // Without the carousel component the page still shows row v with working buttons; it just gets
  // no slide handlers.
  if (!carousel) return;
  currentSlideEffect_3_ItemView = carousel;
  carousel->FirstSet(n, v);
  // A refill while the carousel shows keeps one handler of each kind.
  UnhookCarousel(type);
  // The lambda keeps type by value, because it runs on slides long after this call has returned.
  // Both handlers are added under this object as owner, which is what UnhookCarousel counts and
  // removes by.
  carousel->slideStartActions.Add(this, kSlideHandler, [this, type](bool isLeft, int c, int e, int s) {
    if (type == GareItemtype::Tech)
      SetDataOnSlideForTeckItems(isLeft, c, e, s);
    else
      SetDataOnSlideForStorageItems(isLeft, c, e, s);
  });
  // Disabling the carousel takes off both of its handlers; the next fill of the sub-tab puts them
  // back.
  carousel->onDisable.Add(this, kDisableHandler, [this, type] {
    if (type == GareItemtype::Tech)
      TeckSlideEffectOnDisable();
    else
      StorageSlideEffectOnDisable();
  });
}

// The count is read once, before any removal, so each loop ends even if a Remove finds no handler
// of that name.
void LevelManagerMapStore::UnhookCarousel(GareItemtype type) {
  SlideEffect_3_ItemView* carousel = CarouselOf(Child(StorePage(0), CarouselChild(type)));
  if (!carousel) return;
  for (std::size_t k = carousel->slideStartActions.CountOf(this); k > 0; --k) carousel->slideStartActions.Remove(this, kSlideHandler);
  for (std::size_t k = carousel->onDisable.CountOf(this); k > 0; --k) carousel->onDisable.Remove(this, kDisableHandler);
}

void LevelManagerMapStore::TeckSlideEffectOnDisable() { UnhookCarousel(GareItemtype::Tech); }
void LevelManagerMapStore::StorageSlideEffectOnDisable() { UnhookCarousel(GareItemtype::Storage); }

void LevelManagerMapStore::SetTechButtonsData(int d) { SetGearButtonsData(GareItemtype::Tech, d); }
void LevelManagerMapStore::SetStorageButtonsData(int d) { SetGearButtonsData(GareItemtype::Storage, d); }

// Points the picture and price buttons at the row in position d. The position is turned into a
// catalogue index before it is captured: with Tech rows {0, 2}, position 1 opens the panel for row
// 2. An owned row hides the price, but its picture still opens the panel.
void LevelManagerMapStore::SetGearButtonsData(GareItemtype type, int d) {
  platform::Object* page = StorePage(0);
  const std::vector<ShopItem>& list = GearList(type);
  const std::vector<int>& rows = GearRows(type);
  platform::Object* picture = Child(page, kPictureButton);
  platform::Object* price = Child(page, kPriceButton);
  widgets::OnClick(picture, {});
  widgets::OnClick(price, {});
  // Covers an empty list too, where every d is out of range. Both handlers are already cleared, so
  // nothing can be bought from here.
  if (d < 0 || d >= static_cast<int>(list.size())) {
    Show(price, false);
    return;
  }
  const ShopItem& row = list[static_cast<std::size_t>(d)];
  int i = rows[static_cast<std::size_t>(d)];
  bool locked = type == GareItemtype::Tech && row.isLocked;
  Show(price, !row.isBaughted && !locked);
  // The clearing above must stay ahead of this return: it is what leaves a locked item with no
  // click handler on either button.
  if (locked) return;
  widgets::OnClick(picture, [this, i] { ShopItemInfoButtonClick(i); });
  widgets::OnClick(price, [this, i] { ShopItemInfoButtonClick(i); });
}

void LevelManagerMapStore::SetDataOnSlideForTeckItems(bool isLeft, int c, int e, int s) {
  OnGearSlide(GareItemtype::Tech, c, e, s, isLeft);
}
void LevelManagerMapStore::SetDataOnSlideForStorageItems(bool isLeft, int c, int e, int s) {
  OnGearSlide(GareItemtype::Storage, c, e, s, isLeft);
}

// Handles one slide: c is the row now in the centre and e the row coming in at the side. The name,
// price and buttons follow c, while the picture and lock mark of the entering slot follow e.
void LevelManagerMapStore::OnGearSlide(GareItemtype type, int c, int e, int s, bool isLeft) {
  platform::Object* page = StorePage(0);
  const std::vector<ShopItem>& list = GearList(type);
  int n = static_cast<int>(list.size());
  if (!page || n == 0) return;
  c = Wrap(c, n);
  e = Wrap(e, n);
  // Steps round the three slots from s, one way or the other. With s at 1, a left slide fills slot
  // (1 + 2) % 3 = 0 and a right slide fills slot 2.
  int entering = isLeft ? (s + 2) % 3 : (s + 1) % 3;
  platform::Object* slot = Child(Child(page, CarouselChild(type)), entering);
  const ShopItem& incoming = list[static_cast<std::size_t>(e)];
  if (slot) {
    // A refill with a single row hides one side slot, so the entering slot may be inactive and is
    // switched on first.
    slot->SetActive(true);
    Whole().StartRoutine(ChangeValueOnStore(platform::Ref<platform::Image>(slot->GetComponent<platform::Image>()),
                                            incoming.itemIcon));
  }
  const ShopItem& centre = list[static_cast<std::size_t>(c)];
  widgets::SetText(Child(page, kNameLabel), centre.name);
  SetButtonLabel(Child(page, kPriceButton), std::to_string(centre.itemPrice));
  if (type == GareItemtype::Tech) Show(Child(slot, 0), incoming.isLocked);
  SetGearButtonsData(type, c);
}

// The drawer's counterpart of FillGearCarousel. It has one picture and no slides, so row k is the
// only one shown and the handlers are set directly here. With 2 rows, a k of 3 shows row 1. An
// owned row loses its price button but keeps its picture's click.
void LevelManagerMapStore::HardStorageButtonClickFromGare(int k) {
  platform::Object* page = StorePage(0);
  if (!page) return;
  Click();
  // Both vectors are rebuilt before use, so the catalogue index read below belongs to the row on
  // show.
  Gather(ShopManager::Instance(), GareItemtype::HardStorage, _HardStorageItemsForStoreInMap, hardStorageItemRows);
  Show(Child(page, kTechCarousel), false);
  Show(Child(page, kStorageCarousel), false);
  platform::Object* view = Child(page, kHardStorageView);
  Show(view, true);
  platform::Object* picture = Child(page, kPictureButton);
  platform::Object* price = Child(page, kPriceButton);
  widgets::OnClick(picture, {});
  widgets::OnClick(price, {});
  int n = static_cast<int>(_HardStorageItemsForStoreInMap.size());
  if (n == 0) {
    widgets::SetText(Child(page, kNameLabel), "");
    Show(price, false);
    return;
  }
  k = Wrap(k, n);
  const ShopItem& row = _HardStorageItemsForStoreInMap[static_cast<std::size_t>(k)];
  int i = hardStorageItemRows[static_cast<std::size_t>(k)];
  widgets::SetText(Child(page, kNameLabel), row.name);
  SetButtonLabel(price, std::to_string(row.itemPrice));
  SetSprite(view, row.itemIcon);
  widgets::OnClick(picture, [this, i] { ShopItemInfoButtonClick(i); });
  widgets::OnClick(price, [this, i] { ShopItemInfoButtonClick(i); });
  Show(price, !row.isBaughted);
}

// ---- the info panel

platform::Routine LevelManagerMapStore::FillGareItemData(int _itemIndex, bool recheckInfo) {
  // The rest runs a frame later, so the managers, the panel and the row are all looked up after
  // the wait, and the index is checked against the catalogue as it stands then.
  co_await platform::NextFrame{};
  ShopManager* shop = ShopManager::Instance();
  ReferanceManager* refs = ReferanceManager::Instance();
  platform::Object* info = StoreInfoPanel();
  if (!shop || !refs || !info || _itemIndex < 0 || _itemIndex >= static_cast<int>(shop->shopItems.size())) co_return;
  const ShopItem row = shop->shopItems[static_cast<std::size_t>(_itemIndex)];
  const int i = _itemIndex;
  platform::Object* picture = Child(info, kInfoPicture);
  platform::Object* bar = Child(info, kInfoBar);
  SetSprite(picture, row.itemIcon);
  widgets::SetText(Child(bar, kTitle), row.name);
  widgets::SetText(Child(bar, kSubtitle), "");
  widgets::SetText(Child(bar, kDescription), row.itemDiscription);
  Show(Child(bar, kBikeStats), false);
  platform::Object* video = Child(bar, kVideo);
  Show(video, false);
  // The panel is reused from item to item. Hiding the video button and clearing its handler first
  // means an offer appears only if a branch below sets it for this item.
  widgets::OnClick(video, {});
  platform::Object* group = Child(bar, kBuyGroup);
  platform::Object* buy = Child(group, 0);
  Show(buy, true);
  platform::Object* capacity = Child(bar, kCapacity);
  if (row.gareItemtype == GareItemtype::Storage) {
    widgets::SetText(Child(capacity, 0), "CAPACITY");
    // Starts at 1 to spare the block's title in child 0. All the rows are hidden, and only the
    // first is filled and shown again.
    for (int r = 1; capacity && r < capacity->transform().childCount(); ++r) Show(Child(capacity, r), false);
    platform::Object* first = Child(capacity, 1);
    widgets::SetText(Child(first, 0), std::to_string(row.storageCapacity));
    widgets::SetText(Child(first, 1), "Capacity");
    int most = shop->maxCapacityOfBagStorage;
    // The bar is the bag's share of the largest capacity, held between 0.1 and 1. A bag of 30
    // where the largest is 120 fills 0.25, one of 5 where it is 100 is raised from 0.05 to 0.1,
    // and a largest of 0 fills the bar. The same number picks the colour.
    float fill = std::clamp(most > 0 ? static_cast<float>(row.storageCapacity) / static_cast<float>(most) : 1.0f, 0.1f, 1.0f);
    if (auto* image = Child(first, 2) ? Child(first, 2)->GetComponent<platform::Image>() : nullptr) {
      image->SetFillAmount(fill);
      image->color = Whole().colorGradientMapRightBar.Evaluate(fill);
    }
    Show(first, true);
    Show(capacity, true);
    // A bag is offered for a video only if it is unowned, no full tutorial is running, and its
    // catalogue index equals the one getRangeWiseBagBoughted returns. The click captures i by
    // value, since the routine is over by the time it comes.
    if (!row.isBaughted && !TutorialManager::IsFullTutorialRunning() && i == shop->getRangeWiseBagBoughted()) {
      widgets::OnClick(video, [i] {
        if (RewardManager* rewards = RewardManager::Instance()) rewards->ShowRewardedVideo(i, VideoRewardType::Bag);
      });
      Show(video, true);
    }
  } else {
    // Of the items that are not bags, only the tablet has a video offer, and unlike the bags' it
    // does not depend on the tutorial.
    if (i == ShopManager::kTabletRow && !row.isBaughted) {
      widgets::OnClick(video, [] {
        if (RewardManager* rewards = RewardManager::Instance())
          rewards->ShowRewardedVideo(ShopManager::kTabletRow, VideoRewardType::Tablet);
      });
      Show(video, true);
    }
    Show(capacity, false);
  }
  platform::Object* tag = Child(picture, 0);
  // Label, price tag and handler are set in both branches, because the button may still carry what
  // the previous item left on it.
  if (row.isBaughted) {
    SetButtonLabel(buy, "Owned");
    Show(tag, false);
    widgets::OnClick(buy, {});
  } else {
    if (auto* b = buy ? buy->GetComponent<platform::Button>() : nullptr) b->interactable = true;
    SetButtonLabel(buy, "BUY");
    widgets::SetText(tag, platform::FormatGrouped(row.itemPrice));
    Show(tag, true);
    widgets::OnClick(buy, [this, i] { ShopItemBuyButtonClick(i); });
  }
  // Has to come after the purchase handler is set, because it replaces that handler. Placed
  // earlier, it would be overwritten and a restricted item could go on to be bought. The button
  // stays clickable so that a click explains what is needed.
  if (!shop->IsItemRestrictionOff(row.preCondition)) {
    if (auto* b = buy ? buy->GetComponent<platform::Button>() : nullptr) b->interactable = true;
    std::string message = "You need to unlock and operate " + shop->RestrictedItemName(row.preCondition) +
                          " to buy this " + row.name + ".";
    // The message is captured by value, as the routine's locals are gone when the click comes, and
    // the sprite's manager is looked up at the click for the same reason.
    widgets::OnClick(buy, [this, message] {
      ReferanceManager* r = ReferanceManager::Instance();
      conFigureConfirmationPanelOnMapStore(
          message,
          [this](int) {
            HideMapDialog();
            Click();
          },
          true, r ? r->okayButtonSprite : platform::Sprite{}, 0, {}, false, {}, 0, {}, false, {}, 0, {}, false,
          CurrencyType::Cash, "");
      if (SoundManager* s = SoundManager::Instance()) s->PlayErrorSound();
    });
  }
  Show(group, true);
  // With recheckInfo true the contents are refreshed without opening the panel, which is how
  // BuyButtonOnGareInStore uses it after a sale.
  if (!recheckInfo) co_await OpenInfoPanel();
}

// ---- buying

void LevelManagerMapStore::GareItemBaughted(int i) {
  // Only checks and asks. No money moves and no row changes here; that is left to
  // BuyButtonOnGareInStore, which is handed to AskToBuy along with the catalogue index i.
  LevelManager& lm = Whole();
  ShopManager* shop = ShopManager::Instance();
  ReferanceManager* refs = ReferanceManager::Instance();
  Click();
  if (!shop || !refs || i < 0 || i >= static_cast<int>(shop->shopItems.size())) return;
  const ShopItem& row = shop->shopItems[static_cast<std::size_t>(i)];
  // An owned row is never sold again.
  if (row.isBaughted) return;
  // Cash equal to the price is enough: 500 buys an item at 500, while 499 brings up the message
  // about missing money.
  if (lm.playerMoney() < row.itemPrice) {
    PopUpOnMapInsuficientMoney();
    lm.lackOfCashLastCall = "Buy " + row.name;
    return;
  }
  AskToBuy(row.name, row.itemPrice, [this](int value) { BuyButtonOnGareInStore(value); }, i);
}

void LevelManagerMapStore::BuyButtonOnGareInStore(int i) {
  LevelManager& lm = Whole();
  ShopManager* shop = ShopManager::Instance();
  ReferanceManager* refs = ReferanceManager::Instance();
  if (!shop || !refs || i < 0 || i >= static_cast<int>(shop->shopItems.size())) return;
  // A copy, so the price, type and name used after BuyItemFromShop are those the checks were made
  // on. Its isBaughted therefore stays false even after the sale.
  const ShopItem row = shop->shopItems[static_cast<std::size_t>(i)];
  // The cash may have changed since the question was asked, and the row may have been bought meanwhile.
  if (row.isBaughted) return;
  if (lm.playerMoney() < row.itemPrice) {
    PopUpOnMapInsuficientMoney();
    lm.lackOfCashLastCall = "Buy " + row.name;
    return;
  }
  Click();
  if (AnalyticsEventManager* a = AnalyticsEventManager::Instance())
    a->userSpendingCash(row.itemPrice, row.name + " Buy From Store");
  // Both checks must come before this line: together they keep a row from being paid for twice and
  // the balance from going below zero.
  shop->BuyItemFromShop(i);
  lm.playerMoney(lm.playerMoney() - row.itemPrice);
  std::vector<int>& rows = GearRows(row.gareItemtype);
  // Gathers again so the copies include the sale, then finds where catalogue row i stands in its
  // sub-tab. With Tech rows {0, 2}, buying row 2 gives position 1, so the page stays on the item
  // just bought. A row not found gives 0.
  auto position = [&] {
    Gather(shop, row.gareItemtype, GearList(row.gareItemtype), rows);
    auto at = std::find(rows.begin(), rows.end(), i);
    return at == rows.end() ? 0 : static_cast<int>(at - rows.begin());
  };
  switch (row.gareItemtype) {
    case GareItemtype::Storage: {
      platform::Object* info = StoreInfoPanel();
      // Read before the panel is closed on the next line, since the answer also decides whether
      // the purchased window appears further down.
      bool window = info && info->activeSelf() && !TutorialManager::IsFullTutorialRunning();
      if (window) OnBackButtonClickOnMapInformation_Panel(false);
      StorahgeButtonClickFromGare(position());
      if (window) {
        platform::Object* purchased = Child(Child(MapPanelChild(storeOnMapIndex), 0), kPurchasedWindow);
        SetSprite(Child(purchased, kPurchasedIcon), row.itemIcon);
        widgets::SetText(Child(purchased, kPurchasedMessage),
                         "You have purchased a new bag with capacity of <size=80><color=\"yellow\">" +
                             std::to_string(row.storageCapacity) +
                             "<#FFFF> </size> now you can carry more drugs and complete more orders in one go.");
        Show(purchased, true);
        // Map buttons are switched off once the purchased window is up;
        // ShowShopItemPurchasedWindow ends the same way.
        ToggleMapButtonHandle(false);
      }
      break;
    }
    case GareItemtype::HardStorage:
      HardStorageButtonClickFromGare(position());
      // The routine backs out of the store and shows the drawer arriving, so this purchase has no
      // purchased window.
      lm.StartRoutine(ShowHardStoragPurchaseEffect());
      break;
    case GareItemtype::Tech: TechButtonClickFromGare(position()); break;
  }
  // Runs for every type, and refreshes the info panel a frame later, when the row reads as owned.
  lm.StartRoutine(FillGareItemData(i, true));
  lm.UpDatePlayerMoney();
}

// Grants row i without charging: the player's cash is neither checked nor changed, so a caller
// must have settled that the item is due. The caller also supplies the message.
void LevelManagerMapStore::ShowShopItemPurchasedWindow(const std::string& _message, int i) {
  ShopManager* shop = ShopManager::Instance();
  if (!shop || i < 0 || i >= static_cast<int>(shop->shopItems.size())) return;
  shop->BuyItemFromShop(i);
  platform::Object* info = StoreInfoPanel();
  if (info && info->activeSelf() && !TutorialManager::IsFullTutorialRunning()) OnBackButtonClickOnMapInformation_Panel(false);
  const ShopItem& row = shop->shopItems[static_cast<std::size_t>(i)];
  AnalyticsEventManager* a = AnalyticsEventManager::Instance();
  if (i == ShopManager::kTabletRow) {
    if (a) a->SendEvent(storeOpenIndex == 2 ? 47 : 71);
  } else if (row.gareItemtype == GareItemtype::Storage && i < 4) {
    // 66 to 69 name the four smallest bags' videos.
    if (a) a->SendEvent(66 + i);
  }
  // Refills the store before the window is shown, on the tech sub-tab for the tablet and on the
  // bags for any other row.
  FillStoreInformationOnMap(0, static_cast<int>(i == ShopManager::kTabletRow ? GareItemtype::Tech : GareItemtype::Storage));
  platform::Object* purchased = Child(Child(MapPanelChild(storeOnMapIndex), 0), kPurchasedWindow);
  SetSprite(Child(purchased, kPurchasedIcon), row.itemIcon);
  widgets::SetText(Child(purchased, kPurchasedMessage), _message);
  Show(purchased, true);
  ToggleMapButtonHandle(false);
}

// Plays the drawer's arrival as a timed sequence: leave the store, wait half a second, switch to
// the drawer's cameras, drop it in, then give the controls back.
platform::Routine LevelManagerMapStore::ShowHardStoragPurchaseEffect() {
  LevelManager& lm = Whole();
  // Bought from a store opened on the main menu, the drawer drops in play, as every other purchase returns there.
  bool fromMenu = storeOpenIndex == 1;
  OnBackButtonClickOnMapInformationPanel();
  OnBackButtonClickOnMapInformationPanel();
  if (fromMenu) lm.LoadGamePlay();
  if (ReferanceManager* refs = ReferanceManager::Instance()) Show(refs->mainMenuPanel.get(), false);
  co_await platform::Seconds{0.5f};
  // Looked up again after the wait, as is done after the second one, because the manager may have
  // gone while the routine was suspended.
  ReferanceManager* refs = ReferanceManager::Instance();
  if (!refs) co_return;
  platform::Object* drawer = refs->playerDrawer.get();
  Show(drawer, true);
  lm.TogglePlayerControlUI(false, false, false, false, true);
  Show(refs->playerDrawerViewCamera.get(), true);
  Show(refs->playerDrawerVirtualCamera.get(), true);
  if (drawer) {
    platform::Vector3 at = drawer->transform().position();
    // Lifts the drawer to a height of 2 and lets it fall to -0.05 in half a second. The 1.5 second
    // wait below starts alongside the fall, so about a second remains to see it in place.
    at.y = 2;
    drawer->transform().SetPosition(at);
    platform::tween::MoveY(drawer->transform(), -0.05f, 0.5f);
  }
  if (SoundManager* s = SoundManager::Instance()) s->PlayWooshSound();
  co_await platform::Seconds{1.5f};
  // Stands outside the check that follows, so the controls are toggled back even if the reference
  // manager has gone.
  lm.TogglePlayerControlUI(true, true, true, false, false);
  if (ReferanceManager* now = ReferanceManager::Instance()) {
    Show(now->playerDrawerViewCamera.get(), false);
    Show(now->playerDrawerVirtualCamera.get(), false);
  }
}

// Sells row i at the gas station without a further question. An unknown, owned or unaffordable row
// is passed over without a message, yet the confirmation is closed and the money event raised in
// every case.
void LevelManagerMapStore::YesButtonClickOnGasStationShopItemConfirmation(int i) {
  LevelManager& lm = Whole();
  ShopManager* shop = ShopManager::Instance();
  if (shop && i >= 0 && i < static_cast<int>(shop->shopItems.size())) {
    const ShopItem& row = shop->shopItems[static_cast<std::size_t>(i)];
    if (!row.isBaughted && lm.playerMoney() >= row.itemPrice) {
      // The price is taken inside the same test that checked ownership and cash, so the balance
      // cannot fall below zero here.
      lm.playerMoney(lm.playerMoney() - row.itemPrice);
      shop->BuyItemFromShop(i);
    }
  }
  lm.NoButtonClickOnGasStationShopItemConfirmation();
  EventManager::CallPlayerMoneyChanged();
}
