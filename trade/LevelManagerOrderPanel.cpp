// LevelManager, drug-trade part: a supplier's order page on the dark-web screen. Supplier records are plain values,
// so the page changes the rows of SupplierManager::suppliers[i] itself rather than those of a copy.
#include <algorithm>

#include "platform/device.h"
#include "platform/ui.h"
#include "services/RewardManager.h"
#include "shell/ExtentionMethods.h"
#include "shell/LevelManager.h"
#include "shell/ReferanceManager.h"
#include "shell/SoundManager.h"
#include "story/FreeTipsManager.h"
#include "trade/ClientManager.h"
#include "trade/DarkWebWidgets.h"
#include "trade/DrugsManager.h"
#include "trade/LevelManagerTrade.h"
#include "trade/SupplierManager.h"

using darkweb::Child;
using darkweb::Show;

namespace {

// Null both when the manager is missing and when its panel reference is empty, so callers have one
// pointer to test.
platform::Object* OrderPage() {
  ReferanceManager* refs = ReferanceManager::Instance();
  return refs ? refs->darkWebOrderPanel.get() : nullptr;
}

std::string DrugName(DrugType d) { return ExtentionMethods::CapitalizeName(DrugTypeName(d), '_'); }

// The plus and minus step: 1 g up to level 3, then half the level.
int StepAt(int level) { return level <= 3 ? 1 : level / 2; }

// Takes null and an object without the component, and then does nothing; it does not add a
// trigger. Listeners pile up with each AddListener, so a row redrawn for another supplier would
// otherwise still answer with the indices of the previous one.
void ClearPointerTriggers(platform::Object* o) {
  if (auto* t = o ? o->GetComponent<platform::PointerTrigger>() : nullptr) {
    t->onDown.RemoveAllListeners();
    t->onUp.RemoveAllListeners();
    t->onExit.RemoveAllListeners();
  }
}

}  // namespace

// The drug type's number is the index into drugItems, so the table must keep the order of the
// enum. The result points into that table and must not be kept across a change of it; a number
// outside the table gives null, which callers have to handle.
const DrugItem* LevelManagerTrade::GetSelectedDrugItem(int drugType) const {
  ReferanceManager* refs = ReferanceManager::Instance();
  if (!refs || drugType < 0 || drugType >= static_cast<int>(refs->drugItems.size())) return nullptr;
  return &refs->drugItems[drugType];
}

const DrugItem* LevelManagerTrade::GetSelectedDrugItem(DrugType drugType) const {
  return GetSelectedDrugItem(static_cast<int>(drugType));
}

DrugWithQuantity LevelManagerTrade::ConvertFromSellableDrugToDrugWithType(const SellableDrug& drug) {
  return DrugWithQuantity{drug.drugType, drug.quantity};
}

// Children 8 and 5 of the page exclude each other: true shows 8 and hides 5, false does the
// reverse. The text of child 8 is rewritten just before it is shown, so a change of
// textOnOrderAccepted appears at the next call.
void LevelManagerTrade::ToggleOrderCollectInstruction(bool _canShowText) {
  platform::Object* page = OrderPage();
  if (!page) return;
  platform::Object* accepted = Child(page, 8);
  if (_canShowText)
    if (SupplierManager* sm = SupplierManager::Instance()) darkweb::SetText(accepted, sm->textOnOrderAccepted);
  Show(accepted, _canShowText);
  Show(Child(page, 5), !_canShowText);
}

// ---- opening a page

void LevelManagerTrade::OnSupplierButtonClick(platform::Object& _buttonObject, const std::string& _supplierName,
                                              int _supplierIndex, bool _isAuto) {
  (void)_supplierName;
  // The supplier is found by index alone; the name takes no part in the choice.
  OnSupplierButtonClick(_buttonObject, _supplierIndex, _isAuto);
}

// Draws the whole page for one supplier. It serves a press on the supplier's button and, with
// isAuto set, the redraw after a try to buy. All checks come before the first change, so a bad
// index leaves the page as it was.
void LevelManagerTrade::OnSupplierButtonClick(platform::Object& _buttonObject, int _supplierIndex, bool isAuto) {
  ReferanceManager* refs = ReferanceManager::Instance();
  SupplierManager* sm = SupplierManager::Instance();
  platform::Object* page = OrderPage();
  if (!refs || !sm || !page || _supplierIndex < 0 || _supplierIndex >= static_cast<int>(sm->suppliers.size()))
    return;
  if (!isAuto) {
    // The first press makes no sound because the count is still 0; from the second press on, each
    // one clicks. Automatic redraws neither sound nor count.
    if (_darkWebButtonPressCount != 0) darkweb::DarkWebClickSound();
    ++_darkWebButtonPressCount;
  }
  ChangeAllSelectedChatBox();
  ChageSelectedChatBoxImage(_buttonObject, true);

  const Supplier& supplier = sm->suppliers[_supplierIndex];
  darkweb::SetPicture(Child(page, 0), platform::Sprite::Named(supplier.pic));
  darkweb::SetText(Child(page, 1), supplier.name);
  darkweb::SetText(Child(page, 2), supplier.discription);
  // The buy button works on this index, so it has to change together with what the page displays.
  _currentSpplierIndex = _supplierIndex;
  // Starts from the ordering state; the row loop below switches to the accepted text if it meets
  // an unlocked row while an order is out or the supplier is full.
  ToggleOrderCollectInstruction(false);
  // Rows are reused between suppliers. All are hidden first and only those with an unlocked drug
  // are shown again, so a supplier with two lines leaves no third row from a supplier with three.
  platform::Object* rows = refs->darkWebOrderItemParentPanel.get();
  if (rows)
    for (platform::Transform* t : rows->transform().children()) t->object().SetActive(false);

  bool full = sm->CanHideBuyDrugButton(_supplierIndex);
  // A drug shows when its difficultyLevel does not exceed this number. At level 3 with a
  // multiplier of 2 the number is 6: a drug of difficulty 6 is listed and one of 7 stays hidden.
  int unlockedUpTo = GetDifficultyLevel(levelNumber());
  for (int i = 0; rows && i < static_cast<int>(supplier.drugItemForSuply.size()); ++i) {
    platform::Object* row = Child(rows, i);
    // Child i of the panel belongs to line i of the supplier, so a missing row is cloned under the
    // same parent. The clone starts inactive because its drug may still turn out to be locked.
    if (!row && refs->darkWebOrderRowTemplate) {
      row = &Whole().engine().Instantiate(*refs->darkWebOrderRowTemplate, &rows->transform());
      row->SetActive(false);
    }
    // With neither a row nor a template to clone, the later lines cannot be shown either, so the
    // loop ends here and the page opens with the rows it has.
    if (!row) break;
    const DrugsForSuplier& line = supplier.drugItemForSuply[i];
    const DrugItem* item = GetSelectedDrugItem(line.drugType);
    if (item) darkweb::SetPicture(Child(row, 0), platform::Sprite::Named(item->drugIcon));
    RefreshOrderRow(*row, line);
    platform::Object* plus = Child(row, 3);
    platform::Object* minus = Child(row, 4);
    // Old handlers go before the lock test, so that a row left hidden also loses the indices of
    // the supplier drawn before.
    for (platform::Object* b : {row, plus, minus}) {
      darkweb::OnClick(b, nullptr);
      ClearPointerTriggers(b);
    }
    // A drug without an item record, or above the unlocked difficulty, keeps its row hidden and
    // without handlers. Its line stays in the supplier's list, so the indices of later rows do not
    // shift.
    if (!item || unlockedUpTo < item->difficultyLevel) continue;
    // The amounts are frozen here: plus and minus cannot be pressed, and a click on the row itself
    // shows the message to collect the earlier order.
    if (supplier.isOrderSent || full) {
      darkweb::SetPressable(plus, false);
      darkweb::SetPressable(minus, false);
      ToggleOrderCollectInstruction(true);
      darkweb::OnClick(row, [this] { OnOrderItemClick(); });
    } else {
      darkweb::SetPressable(plus, true);
      darkweb::SetPressable(minus, true);
      // The handlers hold the row through a Ref and test it first, so a press that comes after the
      // row is gone does nothing.
      platform::Ref<platform::Object> self(row);
      int s = _supplierIndex;
      darkweb::OnClick(plus, [this, self, i, s] {
        if (self) DrugincreaseButtonClickFromOrderPanel(*self, i, s, true);
      });
      darkweb::OnClick(minus, [this, self, i, s] {
        if (self) DrugincreaseButtonClickFromOrderPanel(*self, i, s, false);
      });
      // A tap is counted by the click handler above. The pointer triggers only start the repeat,
      // which waits half a second before its first step, so a short tap is not counted twice.
      if (plus)
        AddEvents(
            *plus, [this](platform::Object& r, int a, int b) { StartIncreasingQuanitity(r, a, b); },
            [this] { StopIncreasingQuanitity(); }, *row, i, s);
      if (minus)
        AddEvents(
            *minus, [this](platform::Object& r, int a, int b) { StartDecreaseingQuanity(r, a, b); },
            [this] { StopDecreaseingQuanity(); }, *row, i, s);
    }
    row->SetActive(true);
  }
  // Rebuilt once, after every row has its final active state.
  if (auto* grid = rows ? rows->GetComponent<platform::GridLayout>() : nullptr) grid->Rebuild();

  // Kept so that the buy button can redraw this page through the same supplier button.
  _currentPressedSupplierButton = &_buttonObject;
  // Adding 0 leaves the sum unchanged but rewrites the total and shows or hides child 6 for this
  // supplier.
  UpdateSupplierTotalMoney(_supplierIndex, 0, true);
  Show(page, true);
  Show(refs->darkWebChatPanel.get(), false);
}

// Writes a line's present state into its row and changes nothing in the line. 4 g at a price of 25
// give "4g" and "100c"; a drug without an item record is priced at 0.
void LevelManagerTrade::RefreshOrderRow(platform::Object& row, const DrugsForSuplier& line) {
  const DrugItem* item = GetSelectedDrugItem(line.drugType);
  int price = item ? item->drugBuyingPrice : 0;
  std::string grams = std::to_string(line.quantity) + "g";
  std::string cost = std::to_string(line.quantity * price) + "c";
  std::string name = DrugName(line.drugType);
  darkweb::SetText(Child(&row, 1), grams);
  darkweb::SetText(Child(&row, 2), cost);
  darkweb::SetText(Child(&row, 5), name);
  // The row's own caption, not drawn, is how a reader of the screen (and the terminal) names the row.
  darkweb::SetText(&row, name + " " + grams + " " + cost);
}

// ---- plus and minus

void LevelManagerTrade::DrugincreaseButtonClickFromOrderPanel(platform::Object& _DrugItemObject,
                                                              int _durgItemIndexInSuplier, int _supplierIndex,
                                                              bool _increase) {
  // Runs for a tap and for every step of a held button, so the click sounds at each step,
  // including one that the limit refuses.
  darkweb::DarkWebClickSound();
  SupplierManager* sm = SupplierManager::Instance();
  if (!sm || _supplierIndex < 0 || _supplierIndex >= static_cast<int>(sm->suppliers.size())) return;
  std::vector<DrugsForSuplier>& lines = sm->suppliers[_supplierIndex].drugItemForSuply;
  if (_durgItemIndexInSuplier < 0 || _durgItemIndexInSuplier >= static_cast<int>(lines.size())) return;
  DrugsForSuplier& line = lines[_durgItemIndexInSuplier];
  const DrugItem* item = GetSelectedDrugItem(line.drugType);
  int price = item ? item->drugBuyingPrice : 0;
  int grams = line.quantity;
  // Whole-number division: level 3 steps by 1 g, level 5 by 2 g and level 9 by 4 g.
  int step = StepAt(levelNumber());
  _drugQuantityMultiplier = step;
  if (!_increase) {
    // Takes no more than the line holds, and the total drops by the grams really taken. With 3 g
    // and a step of 4, 3 g go and the total falls by three prices; with 0 g nothing changes.
    int taken = std::min(step, grams);
    line.quantity -= taken;
    UpdateSupplierTotalMoney(_supplierIndex, taken * price, false);
  } else {
    // The limit applies to each line by itself, not to the whole order. A step that would cross it
    // is refused entirely: with a limit of 10 and a step of 4, a line at 8 g stays at 8. Line and
    // total are untouched, so the early return needs no redraw.
    if (grams + step > MaxOrderFromSupplier()) {
      ShowOrderMessage(Whole().maxQuantityReachedText);
      Whole().engine().GetSystem<platform::Device>().Vibrate();
      return;
    }
    line.quantity += step;
    UpdateSupplierTotalMoney(_supplierIndex, step * price, true);
  }
  // Worked out anew from the grams rather than adjusted, so it cannot drift away from the
  // quantity.
  line.totalPrice = line.quantity * price;
  RefreshOrderRow(_DrugItemObject, line);
}

// A press while the repeat of an earlier one still waits out its half second starts the repeat afresh: that one
// would find the button let go and end, and the new press would then never repeat.
void LevelManagerTrade::StartHold(platform::Object& row, int rowIndex, int supplierIndex, bool increase) {
  // Lowered before the tutorial test, so a press during the tutorial starts no repeat and also
  // lets one still running come to its end.
  quanitityOnSupplierOrder = false;
  if (TutorialManager::IsFullTutorialRunning()) return;
  LevelManager& lm = Whole();
  if (isQuantityRunning) {
    // A stopped routine does not reach its last line, which clears isQuantityRunning, so the flag
    // is cleared by hand here.
    lm.StopRoutine(orderQuantityRepeat);
    isQuantityRunning = false;
  }
  // Raised before the routine starts, because the routine ends as soon as it wakes and finds the
  // flag down.
  quanitityOnSupplierOrder = true;
  orderQuantityRepeat =
      lm.StartRoutine(Quanity(platform::Ref<platform::Object>(&row), rowIndex, supplierIndex, increase));
}

void LevelManagerTrade::StartIncreasingQuanitity(platform::Object& _DrugItemObject, int _durgItemIndexInSuplier,
                                                 int _supplierIndex) {
  StartHold(_DrugItemObject, _durgItemIndexInSuplier, _supplierIndex, true);
}

void LevelManagerTrade::StartDecreaseingQuanity(platform::Object& _DrugItemObject, int _durgItemIndexInSuplier,
                                                int _supplierIndex) {
  StartHold(_DrugItemObject, _durgItemIndexInSuplier, _supplierIndex, false);
}

// Both stops only lower the flag. The routine notices at its next wake-up and takes no further
// step. The quantity selector uses the same flag for its own repeat.
void LevelManagerTrade::StopIncreasingQuanitity() { quanitityOnSupplierOrder = false; }
void LevelManagerTrade::StopDecreaseingQuanity() { quanitityOnSupplierOrder = false; }

// Repeats the plus or minus step while the button is held: a button held for 0.75 s steps at about
// 0.5, 0.6 and 0.7 s. The row comes as a Ref by value because the routine lives on after StartHold
// returns, and the row may vanish between two steps.
platform::Routine LevelManagerTrade::Quanity(platform::Ref<platform::Object> _DrugItemObject,
                                             int _durgItemIndexInSuplier, int _supplierIndex, bool _increase) {
  isQuantityRunning = true;
  co_await platform::Seconds{0.5f};
  while (quanitityOnSupplierOrder) {
    // Without its row the routine changes nothing, but it keeps waiting until the flag falls.
    if (_DrugItemObject)
      DrugincreaseButtonClickFromOrderPanel(*_DrugItemObject, _durgItemIndexInSuplier, _supplierIndex, _increase);
    co_await platform::Seconds{0.1f};
  }
  isQuantityRunning = false;
}

// Binds press and release of one button to a row and its indices, adding the trigger component on
// first use. The indices are copied into the listener, so the button must be bound again whenever
// the page shows another supplier.
void LevelManagerTrade::AddEvents(platform::Object& _buttonToAddListener, OrderRowAction _onPressBind,
                                  std::function<void()> _onExitBind, platform::Object& _DrugItemObject,
                                  int _durgItemIndexInSuplier, int _supplierIndex) {
  auto* trigger = _buttonToAddListener.GetComponent<platform::PointerTrigger>();
  if (!trigger) trigger = &_buttonToAddListener.AddComponent<platform::PointerTrigger>();
  ClearPointerTriggers(&_buttonToAddListener);
  platform::Ref<platform::Object> row(&_DrugItemObject);
  trigger->onDown.AddListener([_onPressBind, row, _durgItemIndexInSuplier, _supplierIndex](const platform::PointerData&) {
    if (row) _onPressBind(*row, _durgItemIndexInSuplier, _supplierIndex);
  });
  trigger->onUp.AddListener([_onExitBind](const platform::PointerData&) { _onExitBind(); });
  // Sliding off the button ends the hold as well, since the release may then happen somewhere
  // else.
  trigger->onExit.AddListener([_onExitBind](const platform::PointerData&) { _onExitBind(); });
}

// The total is kept by differences, not summed up from the lines, so callers must pass exactly
// grams changed times price. It stops at 0: 30 less 50 gives 0. Child 6 of the page is visible
// only while the total is above 0.
void LevelManagerTrade::UpdateSupplierTotalMoney(int _supplierIndex, int _amountToChage, bool _isIncrease) {
  SupplierManager* sm = SupplierManager::Instance();
  if (!sm || _supplierIndex < 0 || _supplierIndex >= static_cast<int>(sm->suppliers.size())) return;
  Supplier& supplier = sm->suppliers[_supplierIndex];
  int total = supplier.totalDrugMoney + (_isIncrease ? _amountToChage : -_amountToChage);
  supplier.totalDrugMoney = std::max(total, 0);
  Show(Child(OrderPage(), 6), supplier.totalDrugMoney > 0);
  if (ReferanceManager* refs = ReferanceManager::Instance())
    darkweb::SetText(refs->darkWebSupplierTotalPriceInOrderPanel.get(),
                      "Total: " + std::to_string(supplier.totalDrugMoney) + "c");
}

// Shared by the limit warning and the reminder to collect; a later message overwrites the text of
// an earlier one.
void LevelManagerTrade::ShowOrderMessage(const std::string& text) {
  platform::Object* line = Child(OrderPage(), 7);
  if (!line) return;
  darkweb::SetText(line, text);
  line->SetActive(true);
  ExtentionMethods::Hide(*line, 5);
}

void LevelManagerTrade::OnOrderItemClick() { ShowOrderMessage(Whole().OrderPlacedCollectItFirstText); }

// ---- buying

void LevelManagerTrade::OnBuyBtnClickFromSupllierOderPanel() {
  int current = _currentSpplierIndex;
  TryToBuy(current);
  // The page is redrawn whatever came of the attempt, so it shows the supplier's state afterwards.
  // Passing true keeps this redraw silent and out of the press count.
  if (platform::Object* row = _currentPressedSupplierButton.get()) OnSupplierButtonClick(*row, current, true);
  // Ends a repeat that is still running, so it cannot go on changing the lines after the purchase.
  quanitityOnSupplierOrder = false;
}

// Goes through the conditions in a fixed order, cash, amount, storage and then the early-level
// check. The first that fails shows its message and ends the attempt, so the player sees one
// reason at a time.
void LevelManagerTrade::TryToBuy(int current) {
  LevelManager& lm = Whole();
  SupplierManager* sm = SupplierManager::Instance();
  DrugsManager* dm = DrugsManager::Instance();
  ReferanceManager* refs = ReferanceManager::Instance();
  if (!sm || !dm || !refs || current < 0 || current >= static_cast<int>(sm->suppliers.size())) return;
  int cash = lm.playerMoney();
  int pageTotal = sm->suppliers[current].totalDrugMoney;
  int reserved = sm->GetTotalPriceOfAcquiredDrugs(current);
  int grams = sm->GetTotalSupplierQuanitity(current);
  int held = sm->GetTotalAquiredSpace(current);
  if (cash < pageTotal) return ShowCashDialog("You don't have enough cash.");
  // Money for orders already placed counts as spent. With 100 in cash, a page total of 80 and 30
  // reserved, the first test passes but 110 exceeds 100, and the message names the 30.
  if (cash < pageTotal + reserved)
    return ShowCashDialog("You don't have enough cash.\n <size=50%>" + std::to_string(reserved) +
                          " reserved for your previously placed order");
  if (grams < 1) {
    ShowOkayDialog(lm.textForZeroDrugSelectedInDarkWeb);
    darkweb::ErrorSound();
    return;
  }
  // The whole storage is tested before the remaining space, because the two failures carry
  // different texts. With 50 in all and 20 remaining, 30 g on top of 5 already held make 35: this
  // test passes and the next one refuses. An order of 60 g is refused here.
  if (grams + held > dm->GetTotalStorageSpace()) {
    ShowStorageDialog(lm.textForInsufficientStorageInDarkWeb);
    darkweb::ErrorSound();
    darkweb::SendAnalytics(31);
    return;
  }
  if (grams + held > dm->GetTotalReaminningStorageSpace()) {
    ShowStorageDialog(lm.textForMakeStorageEmptyInDarkWeb);
    darkweb::ErrorSound();
    darkweb::SendAnalytics(31);
    return;
  }
  // Past the early levels any order is fine; before, it must serve the waiting orders, and a tip says why not.
  if (levelNumber() > refs->showFreeTipsUntillLevel) {
    PlaceSupplierOrder(current);
    return;
  }
  bool servesWaiting = false;
  // A refused order leaves the lines and the total as they are, so the player can correct the
  // amounts and press again.
  if (!OrderServesWaitingClients(current, &servesWaiting)) {
    if (FreeTipsManager* tips = FreeTipsManager::Instance()) tips->ShowWrongOrderTip();
    return;
  }
  PlaceSupplierOrder(current);
  // Only an order that serves a waiting client moves the tips on; one that no waiting order needs is just placed.
  if (servesWaiting) FreeTipsManager::NoteProgress(&FreeTipsManager::isOrderPlaced);
}

// False means that a line orders too little of a drug a client waits for; everything else passes,
// including a missing manager. The optional flag turns true once the supplier is found to sell a
// needed drug, even if the result is then false. The index must be valid on entry: TryToBuy has
// tested it, and this method does not.
bool LevelManagerTrade::OrderServesWaitingClients(int current, bool* servesWaiting) const {
  if (servesWaiting) *servesWaiting = false;
  ClientManager* cm = ClientManager::Instance();
  SupplierManager* sm = SupplierManager::Instance();
  DrugsManager* dm = DrugsManager::Instance();
  if (!cm || !sm || !dm) return true;
  struct Pair {
    DrugType drug;
    int grams;
  };
  // Repeats of the same drug and grams are dropped, but the order of first appearance stays,
  // because the fallback below takes the first pair of a drug.
  std::vector<Pair> pairs;
  for (const Client& c : cm->newClientOrderList)
    for (const SellableDrug& line : c.placedOrder)
      if (std::none_of(pairs.begin(), pairs.end(),
                       [&](const Pair& p) { return p.drug == line.drugType && p.grams == line.quantity; }))
        pairs.push_back({line.drugType, line.quantity});

  // One needed pair per drug: the smallest below the level's order size, else the first of that drug.
  int cap = CustomerMaxOrderQuantity(levelNumber());
  std::vector<Pair> needed;
  // With an order size of 10, waiting amounts of 12, 8 and 5 g of one drug give 5. With 12 and 15
  // g none is below 10, and the first, 12, stays.
  for (const Pair& p : pairs) {
    if (std::any_of(needed.begin(), needed.end(), [&](const Pair& n) { return n.drug == p.drug; })) continue;
    Pair pick = p;
    bool below = false;
    for (const Pair& q : pairs)
      if (q.drug == p.drug && q.grams < cap && (!below || q.grams < pick.grams)) {
        pick = q;
        below = true;
      }
    needed.push_back(pick);
  }

  const Supplier& supplier = sm->suppliers[current];
  // Only needed drugs that this supplier lists matter, each once even if two of the lines carry
  // it.
  std::vector<Pair> kept;
  for (const DrugsForSuplier& row : supplier.drugItemForSuply)
    for (const Pair& n : needed)
      if (n.drug == row.drugType &&
          std::none_of(kept.begin(), kept.end(), [&](const Pair& k) { return k.drug == n.drug; }))
        kept.push_back(n);
  if (kept.empty()) return true;
  if (servesWaiting) *servesWaiting = true;

  // Adds up what the player has of a drug in the bag, both pockets and the storage; each list adds
  // one entry at most.
  auto heldOf = [&](DrugType d) {
    int total = 0;
    for (const auto* list : {&dm->drugsInBag, &dm->drugsInPocket_1, &dm->drugsInPocket_2, &dm->drugsInStorage}) {
      int at = 0;
      if (DrugsManager::IsStorageHaveDrug(at, d, *list)) total += (*list)[at].quantity;
    }
    return total;
  };
  // Lines at 0 g are passed over, so leaving a needed drug out is no reason to refuse; ordering
  // too little of it is. If 5 g are needed and 2 g held, 2 g more make 4 and fail, while 3 g reach
  // 5 and pass.
  for (const Pair& n : kept)
    for (const DrugsForSuplier& row : supplier.drugItemForSuply)
      if (row.drugType == n.drug && row.quantity >= 1 && heldOf(n.drug) + row.quantity < n.grams) return false;
  return true;
}

// Makes no test of cash, amount or storage; TryToBuy has to come first.
void LevelManagerTrade::PlaceSupplierOrder(int current) {
  LevelManager& lm = Whole();
  SupplierManager* sm = SupplierManager::Instance();
  ReferanceManager* refs = ReferanceManager::Instance();
  if (!sm || !refs) return;
  sm->PlaceOrderToSupplier(current);
  // Reopening signs in again 0.1 s later, and that sign-in presses the first supplier row, which ships the order.
  OnLaptopClickFromPlayerHouse();
  lm.ConfigureConfirmationDialog(
      true, "Order Placed!\n <size=40>Go and collect your order from supplier.", [&lm] { lm.OnOkayButtonClicked(); },
      true, refs->okayButtonSprite, "", nullptr, false, {}, "", nullptr, false, {}, "");
  if (SoundManager* s = SoundManager::Instance()) s->PlayCorrectPanelSound();
  darkweb::SendAnalytics(27);
}

// ---- the page's dialogs

void LevelManagerTrade::ShowCashDialog(const std::string& message) {
  LevelManager& lm = Whole();
  ReferanceManager* refs = ReferanceManager::Instance();
  if (!refs) return;
  // The video button is offered only if a video is ready at this moment; the store and okay
  // buttons are there either way.
  bool video = RewardManager::IsVideoReady();
  // After the message come three buttons, each as handler, shown flag, sprite and caption. A
  // button that is not wanted is passed as null, false, an empty sprite and an empty caption.
  lm.ConfigureConfirmationDialog(
      false, message, [&lm] { lm.ShowRewardedVideo(lm.videoRewardMoneyAmount(), VideoRewardType::Cash); }, video,
      refs->nonTextButton, "<size=140%><sprite=\"cash\" index=0><size=80%> " + std::to_string(lm.videoRewardMoneyAmount()),
      [&lm] { lm.GetCashStoreFromOutSide(); }, true, refs->getCreditsButton, "", [&lm] { lm.OnOkayButtonClicked(); },
      true, refs->okayButtonSprite_white, "");
  lm.lackOfCashLastCall = "Darkweb";
  darkweb::ErrorSound();
  darkweb::SendAnalytics(30);
}

// Unlike the cash dialog, this one leaves the error sound and the analytics event to its caller.
// The first button is switched off; the other two lead to the storage store or close the dialog.
void LevelManagerTrade::ShowStorageDialog(const std::string& message) {
  LevelManager& lm = Whole();
  ReferanceManager* refs = ReferanceManager::Instance();
  if (!refs) return;
  lm.ConfigureConfirmationDialog(false, message, nullptr, false, {}, "", [&lm] { lm.GetStorageStoreFromOutSide(); },
                                 true, refs->upgradeBagButton, "", [&lm] { lm.OnOkayButtonClicked(); }, true,
                                 refs->okayButtonSprite_white, "");
}

void LevelManagerTrade::ShowOkayDialog(const std::string& message) {
  LevelManager& lm = Whole();
  ReferanceManager* refs = ReferanceManager::Instance();
  if (!refs) return;
  lm.ConfigureConfirmationDialog(false, message, [&lm] { lm.OnOkayButtonClicked(); }, true, refs->okayButtonSprite, "",
                                 nullptr, false, {}, "", nullptr, false, {}, "");
}
