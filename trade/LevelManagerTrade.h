#pragma once
// LevelManager, drug-trade part: level and economy, the dark-web screen, the inventory and boxes.
#include <functional>
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/routine.h"
#include "trade/Client.h"
#include "trade/ReferanceManagerTrade.h"
#include "trade/SellableDrug.h"
#include "trade/Supplier.h"

class LevelManager;
class ClientModel;
class SupplierModel;
class DragableItem;

// ---- inventory and boxes: the modes the inventory panel opens in
enum class InventoryType { Drawer = 0, InventoryButton, ClientModel, SupplierModel };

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
  // The chosen reply of the open chat: 0 none, 1 accept, 2 decline.
  int _isChatActionButtonClickedInDarkWebChatPanel = 0;
  bool isOrdeDeclinerFromClient = false;
  int _currentSpplierIndex = 0;
  int _totalCurrentSupplierQuantity = 0;
  int _maxQuanityThatSelectorCanSelect = 0;
  int _selectedItemAmountFromQuantityPanel = 0;
  float _supplierPanelOpenTime = 0;
  // A copy of the roster record of the open chat and its position in the roster, where a reply is written back.
  Client _currentClient;
  int _currentClientIndex = kMissingIndex;
  platform::Ref<platform::Object> _lastTalkObject;
  platform::Ref<platform::Object> _currentPressedClientButton;
  platform::Ref<platform::Object> _currentPressedSupplierButton;
  // A pending press of a named contact row, run at the next sign-in outside the full tutorial.
  std::function<void(const std::string&)> actionOnDarkWebSignInCall;
  std::string nameForPressButton;
  // Supplier pages opened since the last opening with a row name; the first one opens silently.
  int _darkWebButtonPressCount = 0;
  int activeClients = 0;
  // The running sign-in wait, stopped by leaving the screen.
  platform::RoutineHandle signInWait;
  // The tablet's running hide effect, stopped by an opening within its half second.
  platform::RoutineHandle ipadHide;
  // A plus or minus button is held down, and the repeat routine runs.
  bool quanitityOnSupplierOrder = false;
  bool isQuantityRunning = false;
  // The one repeat routine of the order page.
  platform::RoutineHandle orderQuantityRepeat;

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

  // ---- dark web: the laptop and the tablet
  // The tablet's opening from the phone; a second one while the frame is up does nothing.
  void OpenIpad();
  // The laptop: refused while a quest or a mission runs; otherwise opens and signs in 0.1 s later.
  void OnLaptopClickFromPlayerHouse();
  // The same, and the next sign-in presses the contact rows with this object name.
  void OnLaptopClickFromPlayerHouse(const std::string& _name);
  // The opening itself, without refusals: the sign-in is pressed after the given delay.
  void OnLaptopClickFromPlayerHouse(float _timeToHoldForSignIn);
  platform::Routine IpadOpenEffect();
  platform::Routine IpadHideEffect();
  void HideIpad();

  // ---- dark web: sign-in, the contact list and leaving
  // Presses the sign-in button (its scene binding is OnDarkWebSignInButtonClick); called by name after an opening.
  void PressSignButtonFromDarweb();
  // Builds the contact list and the stock summary and opens the first page; the home page shows 2 s later. Does
  // nothing while the screen is closed.
  void OnDarkWebSignInButtonClick();
  platform::Routine CallDarkWebLoginPanel();
  // Configures one row per supplier from list position _index on; returns the position after the last one.
  int SuppliersButtonCofigurationRequest(platform::Object& _Prent, int _index);
  // The same for clients, given by their roster indices.
  int ClientButtonCofigurationRequest(const std::vector<int>& clientIndices, platform::Object& _clientsPrent,
                                      int index);
  void ConfigureSuppliersInDarkWeb(platform::Object& _supplierObject, int _supplierIndex);
  // The supplier sells at least one unlocked drug.
  bool CanSupplierSellItems(const Supplier& supplier) const;
  void ConfigureClientInDarkWeb(platform::Object& _clientObject, int _clientIndex);
  // Rebuilds DrugsManager::allPlayerDrugs over drawer, bag and pockets, and the stock summary.
  void SetHaveItemsInDarkwebpanel();
  void CombineAllHaveItems(const std::vector<SellableDrug>& drugs);
  void FillHaveItemData(platform::Object& _listParent);
  // Fills slots from _startIndex on with the stacks of one list; returns the next free slot.
  int FillHaveItemData(platform::Object& _listParent, const std::vector<SellableDrug>& drugs, int _startIndex);
  // Rebuilds DrugsManager::soldDrugsPlayerDrugs, the grams promised to accepted orders.
  void CalculateAcceptedClientDrugs();
  void ChangeAllSelectedChatBox();
  void ChageSelectedChatBoxImage(platform::Object& _chatBox, bool isSelected);
  // Presses every contact row with this object name, in list order (hidden ones too).
  void PressDarkWebButton(const std::string& _name);
  void PressDarkwebButton(int _index);
  // Leaves the screen: ships placed supplier orders, ages closed orders, drops unbought grams, gives the controls
  // back and hides the tablet.
  void ExitButtonClickFromDarkWebHomePanel();
  // 3 s after leaving: a pending tablet mission call rings.
  platform::Routine CallsAfterDarkWebExit();

  // ---- dark web: the supplier's order page. Rows are the supplier list's own, addressed by index.
  void OnSupplierButtonClick(platform::Object& _buttonObject, const std::string& _supplierName, int _supplierIndex,
                             bool _isAuto);
  void OnSupplierButtonClick(platform::Object& _buttonObject, int _supplierIndex, bool isAuto);
  void ToggleOrderCollectInstruction(bool _canShowText);
  // One plus (or minus) step on one row: 1 g up to level 3, level / 2 g after, never past MaxOrderFromSupplier.
  void DrugincreaseButtonClickFromOrderPanel(platform::Object& _DrugItemObject, int _durgItemIndexInSuplier,
                                             int _supplierIndex, bool _increase);
  // Holding plus or minus repeats the step every 0.1 s after 0.5 s.
  void StartIncreasingQuanitity(platform::Object& _DrugItemObject, int _durgItemIndexInSuplier, int _supplierIndex);
  void StartDecreaseingQuanity(platform::Object& _DrugItemObject, int _durgItemIndexInSuplier, int _supplierIndex);
  void StopIncreasingQuanitity();
  void StopDecreaseingQuanity();
  platform::Routine Quanity(platform::Ref<platform::Object> _DrugItemObject, int _durgItemIndexInSuplier,
                            int _supplierIndex, bool _increase);
  using OrderRowAction = std::function<void(platform::Object&, int, int)>;
  // Replaces the pointer triggers of a button: down runs _onPressBind, up and exit run _onExitBind.
  void AddEvents(platform::Object& _buttonToAddListener, OrderRowAction _onPressBind, std::function<void()> _onExitBind,
                 platform::Object& _DrugItemObject, int _durgItemIndexInSuplier, int _supplierIndex);
  // Moves the supplier's running total (never below 0) and refreshes the total display.
  void UpdateSupplierTotalMoney(int _supplierIndex, int _amountToChage, bool _isIncrease);
  void OnOrderItemClick();
  // Checks cash, grams, capacity and free space (and in the early levels the waiting orders), then places.
  void OnBuyBtnClickFromSupllierOderPanel();
  // The drug-table row of a drug type; none when the table has no such row.
  const DrugItem* GetSelectedDrugItem(DrugType drugType) const;
  const DrugItem* GetSelectedDrugItem(int drugType) const;
  static DrugWithQuantity ConvertFromSellableDrugToDrugWithType(const SellableDrug& drug);

  // ---- dark web: a client's chat and its order
  void OnClientButtonClick(platform::Object& _buttonObject, const std::string& _clientName, int _clientIndex);
  std::string AssembleRequestSentance(const Client& client);
  // Stock minus what accepted orders reserve covers every line, each line alone.
  bool CheckForRequiredQuantity(const Client& client) const;
  bool CheckForRequiredQuantity(int _clientIndex) const;
  bool CheckForRequiredDrugQuantity(DrugType drugType, int _quantity) const;
  static int getClientOrderQuantity(const Client& client);
  // The first supplier with a row for the drug (0 when none has), and that row (0 when none).
  int getSupplierIndex(DrugType drugType) const;
  static int getDrugIndexInSupplier(DrugType drugType, const Supplier& supplier);
  void DecideAboutEditTextBar(const Client& client);
  void DecideAboutEditTextBar(int _clientIndex);
  void OnTapHereTextEditBarClickFromDarkWebChatPanel();
  void GotItButtonClickFromDarkWebHomePageChatPanel(platform::Object& _clientChatButton, platform::Object& _talkObject,
                                                    int _clientIndex, platform::Object& _textBarText);
  void NopeButtonClickFromDarkWebHomePageChatPanel(platform::Object& _clientChatButton, platform::Object& _talkObject,
                                                   int _clientIndex, platform::Object& _textBarText);
  void OnSendButtonClickFromDarkWebChatPanel();
  void SendChatReply(int choice, const std::string& text, platform::Object& _textBarText);
  // Adds each line the player cannot serve, in full, to the rows of a supplier that sells it.
  void AddToCart(platform::Object& _talk, int _clientIndex);
  void InsufficientDrugsDialog(const Client& _client, int requiredDrug);
  // A random drug type below the level not offered yet; 2147483647 when none is left.
  int getRandomDrugIndex();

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

  // ---- inventory and boxes: the panel, its closers and the refusals
  // The HUD's inventory button: bag and pockets only.
  void InventoryBtnClick();
  // Opens this client's delivery box.
  void OpenDeliveryBox(ClientModel& _clientModle);
  // Per line of the current client's order, in order: the grams still missing from the delivery box.
  std::vector<SellableDrug> GetClientDrugDiffrance() const;
  int FindQuantityOfDrugsInClientDeliverBox(DrugType _drugType) const;
  // A pulsing glow on a row (0 to 0.6 alpha, 0.01 per frame); nothing when it glows already.
  void AddAutoGlowEffect(platform::Object& _Object);
  void MakeObjectFullVisibility(platform::Image& _image);
  void MakeObjectFullVisibility(platform::Image& _image, float Alpha);
  // The action button shows the picture (headless, its name is the button's label) and runs the action alone.
  void ConfigueBackButtonInInventoryPanel(std::function<void()> _methodTocall, const platform::Sprite& _image);
  void OnBackButtonClickFromInventoryPanel();
  void OndeleverButtonClickInDeliveryBox();
  void OnDeclineButtonClickFromClientDeliveryPanel();
  // The client ends the deal himself (his wait ran out, or he was hit): the decline, with its full close.
  void DeclineOrderFromClient(ClientModel& _client);
  void OnDoneButtonClickFromSupplierpickUpPanel();
  // A cut-scene takes the screen: no charge, no return of drugs, no save.
  void OnBackButtonClickFromInventoryPanel_ForCutScene();
  void SetInventoryStatus(InventoryType _inventoryType);
  platform::Routine CheckForDoneButton();
  // A pick-up cost still waiting in tempMoney comes off the cash now (floored at 0) and the cash counter counts it.
  void ChargePendingPickUpCost();

  // ---- drag and drop and the quantity selector
  int selectedItemAmountFromQuantityPanel() const { return _selectedItemAmountFromQuantityPanel; }
  // A drop that a place takes: moves at once while a box is open, else asks how many grams (opening at 1).
  void ShowQuantitySelector(const platform::Sprite& _itemIcon, DragableItem& _itemToMove, int _movedPlace,
                            int _maxItemsToselect);
  // Press-and-hold on a plus or minus button: down starts the repeat, up and exit stop it.
  void AddEventsOnQuantiSelector(platform::Object& _buttonToAddListener, platform::Object& _quantityTxt,
                                 bool _isIncreas, int _itemPlaceIndex, int _maxItemsToselect, DrugType _drugType,
                                 platform::Object& _warningText);
  void StartQuantitySellectorVariations(platform::Object& _quantityTxt, bool _isIncreas, int _itemPlaceIndex,
                                        int _maxItemsToselect, DrugType _drugType, platform::Object& _warningText);
  void StopQuantityVariations();
  // After 1 s, one step every 0.1 s while the button is held.
  platform::Routine StartCallingQuantitySellector(platform::Ref<platform::Object> _quantityTxt, bool _isIncreas,
                                                  int _itemPlaceIndex, int _maxItemsToselect, DrugType _drugType,
                                                  platform::Ref<platform::Object> _warningText);
  void OnIncreseDecreaseButtonClickFromQuantitySelectionPanel(platform::Object& _quantityTxt, bool _isIncreas,
                                                              int _itemPlaceIndex, int _maxItemsToselect,
                                                              DrugType _drugType, platform::Object& _warningText);
  void OnOkeyButtonClickFromQuantitySelectionPanel(DragableItem& _itemToMove, int _itemMovedPlaceIndex);
  void ConfigueMassageForInvalidItemMove();
  void ConfigueMassageForInvalidItemMoveClient(int _massageValue);
  // The one repeat routine of the selector.
  platform::RoutineHandle quantityRepeat;

  // ---- order-complete screen
  void ShowClientOrderComplete(int _totalMoney, int _rp, bool isRespect);
  // The screen's routine; its caller has taken _isRespectAnimationRunning.
  platform::Routine PlayEffect(int _money, int _rp);
  platform::Routine PlayExitEffect();
  // Counts one label up to the amount (a size: wide enough for that of INT_MIN), one value per frame.
  platform::Routine moneyChangeEffect(long long _money, std::string _initialText, platform::Ref<platform::Text> _text,
                                      std::string afterText);
  void NextButtonClickFromClientOrderCompletePanel();
  // For the callers that start the screen directly (the pick-up charge): takes the flag, then plays.
  void StartOrderCompleteEffect(int _money, int _rp);
  // Cash (floored at 0) and RP into the wallet at once, without screen or events; the counters count them.
  void CreditOrderCompleteAtOnce(int cash, int rp);
  // The free-spin milestone of a closed order: a spin once the completed orders reach the next mark.
  void CheckForFreeSpin();
  // Pay of a delivery that the screen shows half a second later; the id claims it then.
  struct DueOrderPay {
    int id = 0, cash = 0, rp = 0;
  };
  std::vector<DueOrderPay> dueOrderPay;
  int AddDueOrderPay(int cash, int rp);
  void ShowDueOrderComplete(int id);
  // The amounts of the screen on its way, until its exit credits them.
  DueOrderPay runningOrderScreen;
  bool runningOrderScreenDue = false;
  // A pick-up cost owed but not yet in the wallet: waiting in tempMoney, or on a screen that has still to count it.
  int CostNotYetCharged() const;
  // True while no screen waits for its exit.
  bool orderScreenExitStarted = true;
  int lastDueOrderPayId = 0;
  // The app is pausing or quitting: every amount due (deliveries, the running screen, grants, a pick-up cost) goes
  // into the wallet now, and the game is saved when anything was owed.
  void CreditDuePayNow();

  // ---- level-up and new-drug unlock
  // Waits for a free screen, then shows the new drug.
  platform::Routine CallLevelComplete();
  void ShowNewDrugUnlock();
  platform::Routine ShowDrugUnlockEffect(int c);
  void DrugUnlockPanelNextButtonClick();
  // A pop-up the shell knows (the trade panels among them), or the dark-web screen is open.
  bool IsTradePopUpVisible() const;

 protected:
  friend class LevelManager;
  // The methods of this part that are called by name.
  static std::vector<platform::MethodEntry<LevelManager>> NamedMethods();
  LevelManager& Whole();
  const LevelManager& Whole() const;

 private:
  // The first supplier with a row for the drug, or 2147483647.
  int SupplierSelling(DrugType drugType) const;
  void StartHold(platform::Object& row, int rowIndex, int supplierIndex, bool increase);
  void ShowOrderMessage(const std::string& text);
  void RefreshOrderRow(platform::Object& row, const DrugsForSuplier& line);
  // One attempt of the buy button, before the page is refreshed.
  void TryToBuy(int supplierIndex);
  // servesWaiting (when given) tells whether any waiting order needs a drug of this supplier at all.
  bool OrderServesWaitingClients(int supplierIndex, bool* servesWaiting = nullptr) const;
  void PlaceSupplierOrder(int supplierIndex);
  void ShowCashDialog(const std::string& message);
  void ShowStorageDialog(const std::string& message);
  void ShowOkayDialog(const std::string& message);
  platform::Object* ChatRow(int index);
  // Fills the chat page with the client's chat as it stands; with a contact row, that row looks selected.
  void ShowClientChat(platform::Object* contactRow, int clientIndex);
  // A sign-in that presses no row shows the page left open as what it is about stands now.
  void RefreshOpenPage(const std::vector<int>& listedClients);
};
