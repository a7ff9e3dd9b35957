#pragma once
#include <vector>

#include "platform/object.h"
// LevelManager, city-map and store part.
#include <functional>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/ui.h"
#include "mapstore/ShopManager.h"

class LevelManager;

enum class MapScreens {
  Map = 0,
  Mission_Details = 1,
  Gangster_Details = 5,
  Carl_Goagi = 6,
  Pistol_Petie = 7,
  Lucky_Wheel = 9,
  Skills = 10
};
// Which icon stands beside an amount in the map and store message dialog.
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
  int storeOpenIndex = 50;
  int luckyWheelOpenIndex = 50;
  int missionQuestIndex = 50;
  static int questsOpenFrom;

  MapScreens currentMapScreen = MapScreens::Map;
  int currentOpenedStoreShopIndex = 0;
  bool _isMapStoreINfoPanelVisible = false;
  std::vector<ShopItem> _techItemsForStoreOnmap, _storageItemsForStoreInMap, _HardStorageItemsForStoreInMap;
  int currentSlideEffect_3_ItemView = 0;
  std::string colorGradientMapRightBar, buyableItemsColorCode, baughtedItemsColorCode, clientsItemsColorCode;
  platform::Color buyableItemsColor, baughtedItemsColor, clientsItemsColor;

  // Whether the city map shows full screen.
  bool IsMapZoomed() const;
  // Toggles the city map between full screen and the corner minimap.
  void ApplyMapZoom();
  // Shows or hides the map button, the third child of the map's top bar.
  void ToggleMapButtonHandle(bool flag);
  // The back button of the city map's panels: the back-button step with its default argument.
  void OnBackButtonClickOnMapInformationPanel() { OnBackButtonClickOnMapInformation_Panel(false); }
  // The back-button step over the screen shown: the skills screen closes; the plain map closes when full screen.
  // The title is refreshed in every case.
  void OnBackButtonClickOnMapInformation_Panel(bool fromOutside);
  // The map's title from the screen shown, in capitals.
  void ShowMapScreenName();
  // Shows or hides the map panel's children below the store's position.
  void HideMapChild(bool flag);
  // The map's top bar; it comes with the map.
  void ShowMapTopBar() {}
  // Slides the mission bar out and returns to the plain map.
  void HideMissionDetials(int index);
  // Slides the gangster bar out and returns to the plain map.
  void HideGangsterInfoDetails(int index);
  // The map and store message dialog: a message, a centre button or a right and left pair (each action given its
  // value), a close button, and an amount beside the left button.
  void conFigureConfirmationPanelOnMapStore(const std::string& _massageToShow, std::function<void(int)> centerButton,
                                            bool canShowCenterButton, const platform::Sprite& _centerButtonIcon,
                                            int centerButtonValue, std::function<void(int)> rightButton,
                                            bool canShowrightButton, const platform::Sprite& _rightButtonIcon,
                                            int rightButtonValue, std::function<void(int)> leftButton,
                                            bool canShowleftButton, const platform::Sprite& _leftButtonIcon,
                                            int leftButtonValue, std::function<void()> closeButton,
                                            bool canShowcloseButton, CurrencyType currencyType,
                                            const std::string& _amount);
  // Every action of that dialog hides it first.
  void HideConfirmationPanelOnMapStore();
  // The skills button of the in-city main menu: opens the skills screen over the map.
  void OpenSkillsPanel();
  // Opens the full-screen map on the store at a tab; the store comes with the map.
  void StoreButtonClickOnMap(int tab, int scrollTo);
  // The get-credits and upgrade-bag buttons of the trade screens: the store's cash tab and its storage tab.
  void GetCashStoreFromOutSide();
  void GetStorageStoreFromOutSide();
  // A gear row granted by a rewarded video: bought, then shown in the purchased window of the gear tab.
  void ShowShopItemPurchasedWindow(const std::string& _message, int _itemIndex);
  // Shows a sub-tab of the gear tab; the tab comes with the store.
  void FillGareItemsOnMapStore(GareItemtype _gareItemtype);
  // The property bar's video grants: twice the profit, or the profit now, of that property row.
  void Get2xProfitReward(int _index);
  void CollectProfitNow(int _index);
  // The map's dialog and its lack-of-money pop-up come with the map's screens; until then they show nothing.
  void HideMapDialog() {}
  void PopUpOnMapInsuficientMoney() {}

 protected:
  friend class LevelManager;
  // The methods of this part that are called by name.
  static std::vector<platform::MethodEntry<LevelManager>> NamedMethods();
  LevelManager& Whole();
  const LevelManager& Whole() const;
};
