#pragma once
// LevelManager, city-map and store part: the full-screen map and its screens, the map's message dialog, the
// markers, the store's shell and its gear tab.
#include <functional>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/routine.h"
#include "platform/ui.h"
#include "mapstore/ShopManager.h"

class LevelManager;
class SlideEffect_3_ItemView;
struct Mission;

// The screen the full-screen map shows; the title is the member's name in capitals.
enum class MapScreens {
  Map = 0,
  Mission_Details,
  Store,
  Property_Details,
  Bikes,
  Gangster_Details,
  Carl_Goagi,
  Pistol_Petie,
  Quests,
  Lucky_Wheel,
  Skills,
  Missions
};

// The icon beside an amount in the map's message dialog.
enum class CurrencyType { Cash = 0, Gems, Both };

class LevelManagerMapStore {
 public:
  using IntAction = std::function<void(int)>;

  int missionInfoBarOnMapIndex = 1;
  int propertyInfoBarIndex = 2;
  int storeOnMapIndex = 3;
  int gangsterInfoBarIndex = 4;
  int gangsterSubMissionInfoIndex = 5;
  int topBarOnMapIndex = 6;
  int confimationPanelOnMapIndex = 7;
  // Where the store, the wheel and the lists were opened from: 1 the main menu, 2 play, 0 the map; 50 none.
  int storeOpenIndex = 50;
  int luckyWheelOpenIndex = 50;
  int missionQuestIndex = 50;
  static int questsOpenFrom;

  MapScreens currentMapScreen = MapScreens::Map;
  int currentOpenedStoreShopIndex = 0;
  bool _isMapStoreINfoPanelVisible = false;
  // The carousel of the page filled last; the swipes act on it.
  platform::Ref<SlideEffect_3_ItemView> currentSlideEffect_3_ItemView;
  // The gear sub-tabs' rows as shown, and beside each list the catalogue row of every entry.
  std::vector<ShopItem> _techItemsForStoreOnmap, _storageItemsForStoreInMap, _HardStorageItemsForStoreInMap;
  std::vector<int> techItemRows, storageItemRows, hardStorageItemRows;
  platform::Gradient colorGradientMapRightBar;
  std::string buyableItemsColorCode, baughtedItemsColorCode, clientsItemsColorCode;
  platform::Color buyableItemsColor, baughtedItemsColor, clientsItemsColor;

  // ---- the full-screen map
  bool IsMapZoomed() const;
  // Opens the full-screen map, or closes it when it is open.
  void ApplyMapZoom();
  // The HUD's map button: refused during the first-play tutorial except at its store-bag step.
  void onMapZoomButtonClick();
  void HideMap() { ApplyMapZoom(); }
  void ShowMapTopBar();
  void HideMapTopBar();
  // The title of the screen shown: yellow on the wheel and the skills, white elsewhere.
  void ShowMapScreenName();
  static std::string MapScreenTitle(MapScreens screen);
  // Shows or hides the map panel's children below the store's position.
  void HideMapChild(bool flag);
  // Shows or hides the map button group of the map's top bar.
  void ToggleMapButtonHandle(bool flag);
  void OnBackButtonClickOnMapInformationPanel() { OnBackButtonClickOnMapInformation_Panel(false); }
  // One step back out of the screen shown.
  void OnBackButtonClickOnMapInformation_Panel(bool isInfoBack);
  // Slide map-panel child index out to the right.
  void HideMissionDetials(int index);
  void HideGangsterInfoDetails(int index);
  void HideMissionDetails() { HideMissionDetials(missionInfoBarOnMapIndex); }
  void HideGangsterInfoDetails() { HideGangsterInfoDetails(gangsterInfoBarIndex); }
  // The missions (0) or quests (1) list over the map, and its close.
  void openQuestsPanel(int index);
  void closeQuestsPanel();
  void ScrollMapToPosition(platform::Vector3 pos);
  // Brings target to the scroll view's anchor: at once when isMoveByCut, else in 0.5 s.
  void SnapTo(platform::Object* scrollRect, platform::Object* contentPanel, platform::Object* target, bool isMoveByCut);
  // Before a cut-scene: boxes, map screens, the weapon panel and the dark web close, and the map returns to its
  // corner.
  void CloseMapAndMenuForCutScene();

  // ---- the map's message dialog: one centre button, or left and right ones with an optional price on the left
  void conFigureConfirmationPanelOnMapStore(const std::string& _massageToShow, IntAction centerButton,
                                            bool canShowCenterButton, const platform::Sprite& _centerButtonIcon,
                                            int centerButtonValue, IntAction rightButton, bool canShowrightButton,
                                            const platform::Sprite& _rightButtonIcon, int rightButtonValue,
                                            IntAction leftButton, bool canShowleftButton,
                                            const platform::Sprite& _leftButtonIcon, int leftButtonValue,
                                            std::function<void()> closeButton, bool canShowcloseButton,
                                            CurrencyType currencyType, const std::string& _amount);
  // Every action of the dialog hides it first.
  void HideMapDialog();
  void HideConfirmationPanelOnMapStore() { HideMapDialog(); }
  // Too little cash on the map: the cash tab, a cash video, or close.
  void PopUpOnMapInsuficientMoney();
  // Too few gems: a video for that many gems when one is ready, and the close button.
  void PopUpOnMapInsuficientGems(int gems);
  // The property bar's video grants: twice the profit, or the profit now, of that property row; the bar refills.
  void Get2xProfitReward(int _index);
  void CollectProfitNow(int _index);

  // ---- the map's markers
  // Every map icon's click, with its id "Kind_n".
  void MapMissionButtonClick(const std::string& _missoinName);
  void ToggleMissionsPoints(bool _isVisible);
  platform::Routine ShowMissionEndEffect();
  platform::Routine ShowMissionAppearEffect();
  void RetryToShowPlayerIcon(int _count);

  // ---- the property bar: a property's earnings and collects, or its price and the mission that gates it
  // Fills the bar for row _itemIndex of the unbuyable or the buyable properties and slides it in.
  void FillPropertyItemDataOnMapButtonClick(int _itemIndex, bool isUnBuyAble);
  // COLLECT & PAY: the property collects, and the bar shows what is left.
  void PropertyButtonClickOnInfoBar(int _index);
  void HidePropertyInfoBar() { HideMissionDetials(propertyInfoBarIndex); }

  // ---- the store's shell
  void OpenStorePanel();
  void OpenSkillsPanel();
  void GetCashStoreFromOutSide();
  void GetStorageStoreFromOutSide();
  static constexpr int kDefaultSubTab = 50000;
  void StoreButtonClickOnMap(int _showableIndex) { StoreButtonClickOnMap(_showableIndex, kDefaultSubTab); }
  void StoreButtonClickOnMap(int _showableIndex, int internalShowableIndex);
  void FillStoreInformationOnMap(int _showableIndex) { FillStoreInformationOnMap(_showableIndex, kDefaultSubTab); }
  void FillStoreInformationOnMap(int _showableIndex, int internalShowableIndex);
  void ToggleButtonPressedOrUnpressed(platform::Object* buttonsParent, const std::vector<platform::Sprite>& offButtons,
                                      const platform::Sprite& visibleImage, int _visibleButtonIndex);
  void LeftSwipeOnStore();
  void RightSwipeOnStore();
  platform::Routine ChangeValueOnStore(platform::Ref<platform::Image> _image, platform::Sprite _icon);
  void ShopItemInfoButtonClick(int ShopItemIndex);
  void ShopItemBuyButtonClick(int ShopItemIndex);
  void HideStoreInfoFromMap();
  void HideStoreFromMap();

  // ---- the gear tab
  void FillGareItemsOnMapStore(GareItemtype _gareItemtype);
  void FillGareItemsOnMapStore(int _gareItemtype);
  void FillGareItemsOnMapStoreUICall(int _gareItemtype) { StoreButtonClickOnMap(0, _gareItemtype); }
  void TechButtonClickFromGare(int _visibleIndexItem);
  void StorahgeButtonClickFromGare(int _visibleIndexItem);
  void HardStorageButtonClickFromGare(int _index);
  void SetTechButtonsData(int _dataIndex);
  void SetStorageButtonsData(int _dataIndex);
  void SetDataOnSlideForTeckItems(bool isLeft, int center, int entering, int formerCenterSlot);
  void SetDataOnSlideForStorageItems(bool isLeft, int center, int entering, int formerCenterSlot);
  void TeckSlideEffectOnDisable();
  void StorageSlideEffectOnDisable();
  platform::Routine FillGareItemData(int _itemIndex, bool recheckInfo);
  void GareItemBaughted(int index);
  void BuyButtonOnGareInStore(int _propertyIndex);
  void ShowShopItemPurchasedWindow(const std::string& _message, int _itemIndex);
  platform::Routine ShowHardStoragPurchaseEffect();
  void YesButtonClickOnGasStationShopItemConfirmation(int _itemIndex);

  // ---- the weapons tab: one carousel over every weapon row
  void ShowWeaponPenlInStore(int _visibleIndexItem);
  void SetWeaponsButtonsData(int _dataIndex);
  void SetDataOnSlideForWeaponItems(bool _isLeft, int _centerIndex, int _currentIndex, int _changeable);
  void WeaponSlideEffectOnDisable();
  platform::Routine FillWeaponItemData(int _itemIndex, bool recheckInfo);
  void WeaponItemBaughted(int index);
  void BuyButtonOnWeaponInStore(int _weaponIndex);

  // ---- the property tab
  void ShowProPertyItemsOnMapStore(int _visibleIndexItem);
  void SetPropertyButtonsData(int _dataIndex);
  // The property carousel's slide handler.
  void SetDataOnSlideForweaponItems(bool _isLeft, int _centerIndex, int _currentIndex, int _changeable);
  void PropertySlideEffectOnDisable();
  platform::Routine FillPropertyItemData(int _itemIndex, bool recheckInfo);
  void PropertyItemBaughted(int index);
  void BuyButtonOnPropertyInStore(int _propertyIndex);

  // ---- the bikes tab and the delivery to the garage
  void ShowBikesOnMapStore(int _visibleIndexItem);
  void SetBikesButtonData(int _dataIndex);
  void SetDataOnSlideForBikeItems(bool _isLeft, int _centerIndex, int _currentIndex, int _changeable);
  void BikeSlideEffectOnDisable();
  platform::Routine FillBikeItemData(int _itemIndex, bool recheckInfo);
  // From empty towards the fill, 0.03 a frame; the fill is held within 0..1.
  platform::Routine animateFillBar(platform::Ref<platform::Image> bar, float fillamount);
  void OnBuyButtonClickBikeGarage(int _bikeIndex);
  void BuyBikeComfirm(int _bikeIndex);
  platform::Routine DeliverBikeToPlayerGarage(int _bikeIndex);

  // ---- the cash tab: gems into cash
  void ConfigureDataForInAp();
  void ConvertGemInToCash(int _index);

 protected:
  friend class LevelManager;
  // The methods of this part that are called by name.
  static std::vector<platform::MethodEntry<LevelManager>> NamedMethods();
  LevelManager& Whole();
  const LevelManager& Whole() const;

 private:
  platform::Routine SlideBarOut(int index);
  platform::Routine PlaceContentAgain();
  platform::Routine RetryPlayerIconLater();
  platform::Routine OpenInfoPanel();
  // The store's objects by their places in the map panel.
  platform::Object* MapPanelChild(int index) const;
  platform::Object* StorePage(int page) const;
  platform::Object* StoreInfoPanel() const;
  platform::Object* NavigationElement() const;
  // The common carousel fill of a gear sub-tab at row v of its list.
  void FillGearCarousel(GareItemtype type, int v);
  void SetGearButtonsData(GareItemtype type, int d);
  void OnGearSlide(GareItemtype type, int center, int entering, int formerCenterSlot, bool isLeft);
  void UnhookCarousel(GareItemtype type);
  // A sub-tab list and its catalogue rows.
  std::vector<ShopItem>& GearList(GareItemtype type);
  std::vector<int>& GearRows(GareItemtype type);
  void CloseMapForCutScene();
  void ShowInSharedDialog(const std::string& message, IntAction centerButton, bool canShowCenterButton,
                          const platform::Sprite& centerIcon, int centerValue, IntAction rightButton,
                          bool canShowrightButton, const platform::Sprite& rightIcon, int rightValue,
                          IntAction leftButton, bool canShowleftButton, const platform::Sprite& leftIcon, int leftValue,
                          std::function<void()> closeButton, bool canShowcloseButton, const std::string& amount);
  // ---- the weapons, property and bikes pages share one carousel pattern, by tab
  struct CarouselRow {
    std::string name;
    int price = 0;
    platform::Sprite icon;
    bool bought = false;
  };
  std::vector<CarouselRow> CarouselRows(int tab) const;
  void FillCarouselPage(int tab, int v);
  void SetCarouselButtons(int tab, int d);
  void OnCarouselSlide(int tab, bool isLeft, int c, int e, int s);
  void UnhookCarouselPage(int tab);
  // "Do you want to buy ...": yes runs the purchase with the value, no closes.
  void AskToBuy(const std::string& name, int price, IntAction yes, int value);
  // The lack-of-cash dialog; the bikes tab's close button makes no sound.
  void InsufficientMoneyDialog(bool closeClicks);
  // The info panel's common parts for a row: picture, texts, blocks hidden, the buy button Owned or BUY.
  void FillInfoCommon(const platform::Sprite& icon, const std::string& title, const std::string& subtitle,
                      const std::string& description, bool bought, int price, std::function<void()> buy);
  platform::Routine FillPropertyBar(int index, bool isUnBuyAble, bool refill);
  // The bar shows a collect's outcome in place, while it shows.
  void RefillPropertyBar(int index);
  void FillPropertyEarnings(platform::Object* bar, int index);
  void FillPropertyRequirements(platform::Object* bar, const Mission& mission);
  void LeadToMission(int missionIndex);
  std::vector<platform::RoutineHandle> bikeBars_;  // the stats bars running now
  int contentPlacement_ = 0;  // each close counts; a later open makes the delayed placement stale
  bool dialogInSharedDialog_ = false;  // the last message went to the shared dialog: the map was not on screen
  int mapPanelPlaceBeforeDialog_ = -1;  // where the map panel stood among its siblings before its dialog raised it
};
