#pragma once
// LevelManager, drug-trade part: level and economy, the dark-web screen, the inventory and boxes.
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/routine.h"
#include "trade/ReferanceManagerTrade.h"

class LevelManager;
class ClientModel;
class SupplierModel;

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
  // The client figure or supplier agent whose box is open.
  platform::Ref<ClientModel> currentClientModle;
  platform::Ref<SupplierModel> currentSupplierModle;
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

  // ---- level formulas over the level tables. Table indices are clamped, counts are never negative and an order
  // line is never below 1 g, whatever the tables hold.
  // The level number clamped to 1..maximumLevels.
  int levelNumber() const;
  // The new-order and active-order limits of the current level.
  ActiveNonActiveClientsLimits clientOrderLimit() const;
  // The most orders one generation pass creates at level n.
  int MaximumOrderGeneration(int n) const;
  // Deliveries needed to leave level n.
  int OrdersToCompleteLevel(int n) const;
  // The base of the grams of one order line at level n.
  int CustomerMaxOrderQuantity(int n) const;
  // The most grams of one drug a supplier order row may hold (level n, or the current level).
  int MaxOrderFromSupplier(int n) const;
  int MaxOrderFromSupplier() const;
  // The number of tries to pick the drugs of one order at the current level.
  int MaximumItemTypeOrder() const;
  // The number of orders of one generation pass: a random pick among the level's candidates.
  int OrderGenerationSequence(int n);
  int OrderGenerationSequence();
  // The grams of one order line: a random pick among the level's candidates.
  int CustomerOrderQuantitySequence(int n);
  int CustomerOrderQuantitySequence();
  // Drugs whose difficultyLevel is at most this are unlocked; 1 for level 0 or below.
  int GetDifficultyLevel(int n) const;
  int GetDifficultyLevel() const;
  // The mean margin per gram of the drugs unlocked so far.
  float AvrageProfit() const;
  // The cash a cash rewarded video pays (at most 600) and the gems of a gems video.
  int videoRewardMoneyAmount() const;
  int videoRewardGemsAmount() const { return 2; }
  // RP paid for a delivered order, and the change for a declined, timed-out or police-cancelled one.
  int RPOnEachOrder() const;
  int RPOnEachOrderCancle() const;
  // The test after every delivered order: raises the level once this level's deliveries reach its target.
  void CheckForLevelIncrease();
  // Moves the rating-prompt schedule on; true when a prompt is due at this delivery count (1, 4, 9, 16, 24, ...).
  bool UpdateRatingSchedule(int totalCompleteOrders);
  // Uniform random numbers: [min, max) for whole numbers, [min, max] for floats.
  int GetRamonNumber(int min, int max);
  float GetRamonNumber(float min, float max);
  void SetLevelNumber(int level) { _globalLevelNumber = level; }

  // ---- inventory and boxes, as the trade model needs them
  // Opens the inventory in a mode (0 drawer, 1 inventory button, 2 client delivery, 3 supplier pick-up), or
  // re-draws it in the mode already open.
  void OnDrugDrawerClickFromPlayerHouse(int _inventoryTypeToCheck);
  // Offers the deliver button once every line of the client's order is in the delivery box.
  void ShowDeliverButtonInDeliveryBox();
  // Opens the pick-up box of this agent.
  void OpenDeliveryBox(SupplierModel& _supplierModel);
  // The refusals of the pick-up box: a message (no room in bag and pockets), or not enough cash.
  void ConfigueMassageForInfo(const std::string& _massageValue);
  void ConfigueMassageForInsufficientFunds();
  // The order-complete screen: credits the cash and RP of a closed order (cash 0 and negative RP for a decline).
  void ShowClientOrderComplete(int cash, int rp);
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
