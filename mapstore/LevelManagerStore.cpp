// The store over the map: how it opens, its tabs, carousels, swipes, item info panel and how it closes.
#include "mapstore/LevelManagerMapStore.h"

#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/tween.h"
#include "shell/AnalyticsEventManager.h"
#include "shell/LevelManager.h"
#include "shell/ReferanceManager.h"
#include "shell/SoundManager.h"
#include "shell/Widgets.h"
#include "shell/effects/SlideEffect_3_ItemView.h"
#include "world/CharacterSkills.h"

using widgets::Child;
using widgets::Show;

namespace {
// The store panel's frame holds, by position: the tab row, the pages (tabs 0 to 5, a spare, the item info panel)
// and, fourth, the purchased window.
constexpr int kTabRow = 0, kPages = 1, kPurchasedWindow = 3;
constexpr int kInfoPage = 7;

void Click() {
  if (SoundManager* s = SoundManager::Instance()) s->PlayButtonClickSound();
}
void Event(int index) {
  if (AnalyticsEventManager* a = AnalyticsEventManager::Instance()) a->SendEvent(index);
}
}  // namespace

// Finds a page by child position alone: store panel, its frame at child 0, the pages holder, then
// the page. Reordering those children in the scene breaks the lookup.
platform::Object* LevelManagerMapStore::StorePage(int page) const {
  return Child(Child(Child(MapPanelChild(storeOnMapIndex), 0), kPages), page);
}

platform::Object* LevelManagerMapStore::StoreInfoPanel() const { return StorePage(kInfoPage); }

// ---- opening

void LevelManagerMapStore::OpenStorePanel() {
  Click();
  if (!IsMapZoomed()) ApplyMapZoom();
  ReferanceManager* refs = ReferanceManager::Instance();
  // storeOpenIndex records where the store was opened from, and HideStoreFromMap reads it to
  // choose the way back: 1 means over the main menu, which is hidden here and reopened on closing,
  // and 2 means without it. It is set before StoreButtonClickOnMap, which sends event 137 if the
  // index still holds 50.
  if (refs && refs->mainMenuPanel && refs->mainMenuPanel->activeSelf()) {
    storeOpenIndex = 1;
    Event(163);
    refs->mainMenuPanel->SetActive(false);
  } else {
    Event(36);
    storeOpenIndex = 2;
  }
  StoreButtonClickOnMap(0, kDefaultSubTab);
}

void LevelManagerMapStore::OpenSkillsPanel() {
  Click();
  if (!IsMapZoomed()) ApplyMapZoom();
  if (ReferanceManager* refs = ReferanceManager::Instance())
    if (refs->mainMenuPanel && refs->mainMenuPanel->activeSelf()) refs->mainMenuPanel->SetActive(false);
  Event(167);
  if (CharacterSkills* skills = CharacterSkills::Instance()) skills->openCharacterSkillPanel();
}

void LevelManagerMapStore::GetCashStoreFromOutSide() {
  LevelManager& lm = Whole();
  lm.OnNobuttonClicked();
  // With 2, HideStoreFromMap takes one further step back after closing the store. Otherwise the
  // index keeps its value, which is 50 after an earlier close, and that step is left out.
  if (lm.isDarkWebPanelOpen) storeOpenIndex = 2;
  if (!IsMapZoomed()) ApplyMapZoom();
  StoreButtonClickOnMap(5);
}

void LevelManagerMapStore::GetStorageStoreFromOutSide() {
  LevelManager& lm = Whole();
  Click();
  if (ReferanceManager* refs = ReferanceManager::Instance())
    if (refs->inventoryPanel && refs->inventoryPanel->activeSelf()) refs->inventoryPanel->SetActive(false);
  lm.CloseConfirmationDialog();
  if (lm.isDarkWebPanelOpen) storeOpenIndex = 2;
  if (!IsMapZoomed()) ApplyMapZoom();
  StoreButtonClickOnMap(0);
}

void LevelManagerMapStore::StoreButtonClickOnMap(int _showableIndex, int internalShowableIndex) {
  if (!IsMapZoomed()) ApplyMapZoom();
  // A store opened from the property bar (its BUY, or the lack-of-cash dialog of a collect) takes the bar's place:
  // the bar slides out, so the store closes onto the map.
  if (currentMapScreen == MapScreens::Property_Details) {
    HidePropertyInfoBar();
    currentMapScreen = MapScreens::Map;
  }
  // 50 is the resting value that HideStoreFromMap restores, so this event marks a store opened
  // without a recorded starting point.
  if (storeOpenIndex == 50) Event(137);
  FillStoreInformationOnMap(_showableIndex, internalShowableIndex);
}

// ---- tabs

void LevelManagerMapStore::FillStoreInformationOnMap(int tab, int internalShowableIndex) {
  LevelManager& lm = Whole();
  ReferanceManager* refs = ReferanceManager::Instance();
  platform::Object* store = MapPanelChild(storeOnMapIndex);
  if (!refs || !store) return;
  Click();
  // Both saved indices return to the first row, matching the 0 that tabs 1 to 3 are filled with
  // below; OnCarouselSlide moves them on.
  lm.engine().prefs().SetInt("_centerIndex", 0);
  lm.engine().prefs().SetInt("_currentIndex", 0);
  Show(refs->missionsQuestPanel.get(), false);
  platform::Object* frame = Child(store, 0);
  if (tab >= 0 && tab < static_cast<int>(refs->topBatInStoreOnButtons.size()))
    ToggleButtonPressedOrUnpressed(Child(frame, kTabRow), refs->topBatInStoreOffButtons,
                                   refs->topBatInStoreOnButtons[static_cast<std::size_t>(tab)], tab);
  // Hiding the pages disables their carousels, which unhook their handlers, and closes the info panel.
  if (platform::Object* pages = Child(frame, kPages))
    for (int i = 0; i < pages->transform().childCount(); ++i) Show(Child(pages, i), false);
  Show(Child(frame, kPurchasedWindow), false);
  // Info and buy clicks carry just a row number; this index tells their handlers which list the
  // number belongs to.
  currentOpenedStoreShopIndex = tab;
  currentMapScreen = MapScreens::Store;
  Show(NavigationElement(), false);
  store->SetActive(true);
  // Showing and filling come after the hiding loop above. Filled earlier, a page would lose the
  // handlers FillCarouselPage had just added, because the loop disables its carousel.
  Show(StorePage(tab), true);
  // kDefaultSubTab stands for no choice and becomes Storage; other values pass through unchanged.
  if (tab == 0) FillGareItemsOnMapStore(internalShowableIndex == kDefaultSubTab ? static_cast<int>(GareItemtype::Storage)
                                                                               : internalShowableIndex);
  if (tab == 1) ShowWeaponPenlInStore(0);
  if (tab == 2) ShowProPertyItemsOnMapStore(0);
  if (tab == 3) ShowBikesOnMapStore(0);
  ShowMapScreenName();
  HideMapChild(false);
}

// Paints the whole row as unpressed, then paints the chosen button over it. With index 2, button 2
// first gets its off sprite and a white label, then the pressed sprite and a black label, so the
// two steps cannot be swapped.
void LevelManagerMapStore::ToggleButtonPressedOrUnpressed(platform::Object* buttonsParent,
                                                          const std::vector<platform::Sprite>& offButtons,
                                                          const platform::Sprite& visibleImage, int _visibleButtonIndex) {
  if (!buttonsParent) return;
  auto look = [](platform::Object* button, const platform::Sprite* sprite, platform::Color label) {
    if (!button) return;
    if (auto* image = button->GetComponent<platform::Image>(); image && sprite) image->sprite = *sprite;
    if (platform::Object* child = Child(button, 0))
      if (auto* text = child->GetComponent<platform::Text>()) text->color = label;
  };
  for (int i = 0; i < buttonsParent->transform().childCount(); ++i)
    look(Child(buttonsParent, i), i < static_cast<int>(offButtons.size()) ? &offButtons[static_cast<std::size_t>(i)] : nullptr,
         platform::Color::White());
  look(Child(buttonsParent, _visibleButtonIndex), &visibleImage, {0, 0, 0, 1});
}

// ---- swipes

void LevelManagerMapStore::LeftSwipeOnStore() {
  // FillCarouselPage points this at the carousel it has filled and clears it for an empty list, in
  // which case a swipe does nothing.
  if (currentSlideEffect_3_ItemView) currentSlideEffect_3_ItemView->SlideLeft();
}

void LevelManagerMapStore::RightSwipeOnStore() {
  if (currentSlideEffect_3_ItemView) currentSlideEffect_3_ItemView->SlideRight();
}

// Delays the new icon by 0.4 seconds, while OnCarouselSlide sets the name and price at once. The
// sprite is passed by value because the routine outlives the call, and the image is tested after
// the wait because it may be gone by then.
platform::Routine LevelManagerMapStore::ChangeValueOnStore(platform::Ref<platform::Image> _image, platform::Sprite _icon) {
  co_await platform::Seconds{0.4f};
  if (_image) _image->sprite = _icon;
}

// ---- info and buy buttons

void LevelManagerMapStore::ShopItemInfoButtonClick(int ShopItemIndex) {
  _isMapStoreINfoPanelVisible = true;
  Click();
  LevelManager& lm = Whole();
  switch (currentOpenedStoreShopIndex) {
    case 0: lm.StartRoutine(FillGareItemData(ShopItemIndex, false)); break;
    case 1: lm.StartRoutine(FillWeaponItemData(ShopItemIndex, false)); break;
    case 2: lm.StartRoutine(FillPropertyItemData(ShopItemIndex, false)); break;
    case 3: lm.StartRoutine(FillBikeItemData(ShopItemIndex, false)); break;
    default: break;
  }
}

void LevelManagerMapStore::ShopItemBuyButtonClick(int ShopItemIndex) {
  Click();
  // Weapons and bikes have no branch here: their purchase starts from the handler that their fill
  // routines put on the info panel's BUY button.
  if (currentOpenedStoreShopIndex == 0) GareItemBaughted(ShopItemIndex);
  if (currentOpenedStoreShopIndex == 2) PropertyItemBaughted(ShopItemIndex);
}

// The info panel slides in: the picture to the middle, the right-hand bar out of sight, then both to their places.
platform::Routine LevelManagerMapStore::OpenInfoPanel() {
  ReferanceManager* refs = ReferanceManager::Instance();
  platform::Object* info = StoreInfoPanel();
  if (!refs || !info) co_return;
  // These references are held across the wait below, so the panel is tested again after it and
  // ReferanceManager is fetched anew.
  platform::Ref<platform::Object> picture(Child(info, 0)), bar(Child(info, 1)), panel(info);
  if (auto* r = widgets::Rect(picture.get())) platform::tween::AnchorPos(*r, refs->centerItemInfoPosInStoreInfoBar, 0.1f);
  widgets::MoveX(bar.get(), refs->storeInfoRightBarHidePos, 0.1f);
  // Lasts as long as the two 0.1 second moves above, so both parts are at their starting places
  // before the panel appears and the 0.5 second slide begins.
  co_await platform::Seconds{0.1f};
  if (!panel) co_return;
  panel->SetActive(true);
  if (ReferanceManager* now = ReferanceManager::Instance()) {
    widgets::MoveX(bar.get(), now->storeInfoRightBarVisiblePos, 0.5f);
    if (auto* r = widgets::Rect(picture.get())) platform::tween::AnchorPos(*r, now->stopItemInfoPosInStoreInfoBar, 0.5f);
  }
}

// ---- closing

void LevelManagerMapStore::HideStoreInfoFromMap() {
  Show(NavigationElement(), false);
  Show(StoreInfoPanel(), false);
}

void LevelManagerMapStore::HideStoreFromMap() {
  LevelManager& lm = Whole();
  HideMapChild(true);
  Show(MapPanelChild(storeOnMapIndex), false);
  if (storeOpenIndex == 2) {
    // Reset before the back call, so whatever that call reaches already sees the resting value.
    storeOpenIndex = 50;
    OnBackButtonClickOnMapInformation_Panel(false);
  } else if (storeOpenIndex == 1) {
    storeOpenIndex = 50;
    OnBackButtonClickOnMapInformation_Panel(false);
    lm.OpenMainMenu();
    if (SoundManager* s = SoundManager::Instance()) s->PlayMainMenuMusic();
    if (luckyWheelOpenIndex == 1) lm.showSpinButton(1);
  }
  if (luckyWheelOpenIndex == 0) lm.showSpinButton(0);
  // Here too 50 means nothing to return to; another value reopens the quests panel at that index.
  if (missionQuestIndex != 50) openQuestsPanel(missionQuestIndex);
  storeOpenIndex = 50;
}
