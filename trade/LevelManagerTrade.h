#pragma once
// LevelManager, drug-trade part: level and economy, the dark-web screen, the inventory and boxes.
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/routine.h"

class LevelManager;

class LevelManagerTrade {
 public:
  // ---- level and economy
  int _globalLevelNumber = 1;
  int _drugQuantityMultiplier = 1;
  bool _isShowNewDrugUnlock = false;
  int totalDrugSoldInGrams = 0;
  int _drugSoldRp = 0;
  int _drugSoldMoney = 0;
  std::vector<int> randDrugIndexContain;

  // ---- dark web
  std::string _playerReplyText = "";
  std::string _clientRequestText = "";
  bool isDarkWebPanelOpen = false;
  platform::Ref<platform::Object> currentClientModle;
  platform::Ref<platform::Object> currentSupplierModle;
  bool _isClientPanelIsOpenJustNow = false;
  bool _isSupplierPanelIsOpenJustNow = false;
  bool _isDarkWebActionButtonsAreVisible = false;
  bool _isTextBarWorkingInDarkwebChatPanel = false;
  bool _isSendButtonWorkingInDarkwebChatPanel = false;
  bool _isChatActionButtonClickedInDarkWebChatPanel = false;
  bool isOrdeDeclinerFromClient = false;
  int _currentSpplierIndex = 0;
  int _totalCurrentSupplierQuantity = 0;
  int _maxQuanityThatSelectorCanSelect = 0;
  int _selectedItemAmountFromQuantityPanel = 0;
  float _supplierPanelOpenTime = 0;
  int _currentClient = 0;
  platform::Ref<platform::Object> _lastTalkObject;
  platform::Ref<platform::Object> _currentPressedClientButton;
  platform::Ref<platform::Object> _currentPressedSupplierButton;
  int actionOnDarkWebSignInCall = 0;
  std::string nameForPressButton;
  int _darkWebButtonPressCount = 0;
  int activeClients = 0;
  platform::RoutineHandle signInWait;
  int quanitityOnSupplierOrder = 0;
  bool isQuantityRunning = false;

  // ---- inventory and boxes
  bool isPlayerHaveBag = true;
  bool isDrawerOpen = false;
  bool isInventoryPanelOpen = false;
  bool isClientDeliverPanelOpen = false;
  bool isSupplierDeliverPanelOpen = false;
  bool isbackButtonPressedFromClientDelivryPanel = false;
  bool isPlayerDealingDrugs = false;

  // ---- properties
  int barPrice = 5000;

  // The level number clamped to 1..maximumLevels.
  int levelNumber() const;
  // Refreshes every level label.
  void UpdateGameLevel();
  // Unlocks the city doors the level has reached.
  void checkCityDoorsUnLocked();

 protected:
  friend class LevelManager;
  // The methods of this part that are called by name.
  static std::vector<platform::MethodEntry<LevelManager>> NamedMethods();
  LevelManager& Whole();
  const LevelManager& Whole() const;
};
