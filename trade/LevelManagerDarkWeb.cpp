// LevelManager, drug-trade part: opening the dark-web screen on the laptop or the tablet, signing in, the contact
// list and the stock summary, and leaving the screen.
#include <algorithm>

#include "platform/format.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "shell/LevelManager.h"
#include "shell/MobileManager.h"
#include "shell/ReferanceManager.h"
#include "shell/SoundManager.h"
#include "story/GangstersManager.h"
#include "story/MissionManager.h"
#include "story/QuestsManager.h"
#include "trade/ClientManager.h"
#include "trade/DarkWebWidgets.h"
#include "trade/DrugsManager.h"
#include "trade/LevelManagerTrade.h"
#include "trade/SupplierManager.h"

using darkweb::Child;
using darkweb::Show;

namespace {

const char* kGoldAvatar = "<sprite=\"ProIcon\" index=0>";

// The holder of the dark-web screen inside the tablet frame, and its black backdrop.
platform::Object* Holder(ReferanceManager* refs) { return refs ? Child(refs->iPadPanel, 1) : nullptr; }
platform::Object* Backdrop(ReferanceManager* refs) { return Child(Holder(refs), 0); }

// The stock summary's slots: the third child of the order page's parent, its first child, its first child.
platform::Object* SummarySlots(ReferanceManager* refs) {
  if (!refs || !refs->darkWebOrderPanel) return nullptr;
  platform::Transform* pages = refs->darkWebOrderPanel->transform().parent();
  return pages ? Child(Child(Child(&pages->object(), 2), 0), 0) : nullptr;
}

// Does nothing for a null frame or one without a RectTransform, so callers need not test first.
// The move is only started here; a caller that needs it finished has to wait for at least
// `seconds`.
void SlideFrame(platform::Object* frame, float y, float seconds) {
  if (auto* rt = frame ? frame->GetComponent<platform::RectTransform>() : nullptr)
    platform::tween::AnchorPosY(*rt, y, seconds);
}

// The laptop view, as the tablet's hide effect leaves it: the holder at normal scale with its image off and its
// children hidden (an opening shows the screen again), the backdrop at normal scale. The frame goes back in place in
// `slide` seconds, or at once for 0.
void ShowLaptopView(ReferanceManager& refs, platform::Object& frame, float slide) {
  // Child 1 of the frame is the same object that Holder() finds through refs, here reached from
  // the frame that was passed in.
  if (platform::Object* holder = Child(&frame, 1)) {
    holder->transform().localScale = refs.darkwebScaleNormal;
    Show(Child(holder, 0), false);
    if (auto* image = holder->GetComponent<platform::Image>()) image->SetEnabled(false);
    for (int i : {1, 2, 3}) Show(Child(holder, i), false);
    if (platform::Object* backdrop = Child(holder, 0)) backdrop->transform().localScale = refs.blackOverlayNormalView;
  }
  if (slide > 0) {
    SlideFrame(&frame, refs.ipadViewVerticaleShowPosition, slide);
  } else {
    // A slide still in progress would keep writing its own y over the value set below, so it is
    // ended before the position is assigned directly.
    platform::tween::Kill(frame);
    if (auto* rt = frame.GetComponent<platform::RectTransform>())
      rt->anchoredPosition.y = refs.ipadViewVerticaleShowPosition;
  }
}

void RebuildLayout(platform::Object* o) {
  if (auto* grid = o ? o->GetComponent<platform::GridLayout>() : nullptr) grid->Rebuild();
}

}  // namespace

// ---- openers

void LevelManagerTrade::OnLaptopClickFromPlayerHouse(float _timeToHoldForSignIn) {
  // Shared end of the openers: it shows the sign-in screen and schedules the sign-in press after
  // the given seconds. The laptop passes 0.1 and the tablet 0.5.
  LevelManager& lm = Whole();
  ReferanceManager* refs = ReferanceManager::Instance();
  // Opened while the tablet still slides away: its hide would take this screen down with the frame and leave the
  // controls locked, so it stops here and the laptop view is back before the screen shows.
  if (lm.IsRoutineRunning(ipadHide)) {
    // Stopping the routine also stops its closing steps, so they are done by hand here: clear the
    // handle, restore the laptop view, drop the open flag. Keep the two places in step.
    lm.StopRoutine(ipadHide);
    ipadHide = {};
    if (refs && refs->iPadPanel) ShowLaptopView(*refs, *refs->iPadPanel, 0);
    lm.isIpadPanelOpen = false;
  }
  // Must be set before the delayed press arrives, because OnDarkWebSignInButtonClick ignores
  // presses while this is false.
  isDarkWebPanelOpen = true;
  lm.TogglePlayerControlUI(false, false, false, true, true);
  if (refs) Show(refs->darkWebPanel.get(), true);
  // The call is made by name, and ExitButtonClickFromDarkWebHomePanel cancels it with the same
  // string, so a rename has to cover both.
  lm.CallLater("PressSignButtonFromDarweb", _timeToHoldForSignIn);
  if (MobileManager* phone = MobileManager::Instance()) phone->HideMobileView();
  if (SoundManager* s = SoundManager::Instance()) s->PlayLaptopOnSound();
}

// The laptop click is refused while a quest or a mission is running, the quest being tested first.
// OpenIpad calls the timed overload directly and so does not pass through these tests.
void LevelManagerTrade::OnLaptopClickFromPlayerHouse() {
  LevelManager& lm = Whole();
  QuestsManager* quests = QuestsManager::Instance();
  if (quests && quests->isQuestStarted) {
    lm.ShowCompleteQuestAlert("Complete Quest first.");
    return;
  }
  MissionManager* missions = MissionManager::Instance();
  GangstersManager* gangsters = GangstersManager::Instance();
  if ((missions && missions->isMissionStarted) || (gangsters && gangsters->isMissionStarted)) {
    ReferanceManager* refs = ReferanceManager::Instance();
    // A dialog with a single button: only the first callback is given and switched on, the other
    // two are null with false.
    lm.ConfigureConfirmationDialog(
        false, "Complete Mission first.", [&lm] { lm.NoButtonClickOnGasStationShopItemConfirmation(); }, true,
        refs ? refs->okayButtonSprite : platform::Sprite{}, "", nullptr, false, {}, "", nullptr, false, {}, "");
    darkweb::ErrorSound();
    return;
  }
  OnLaptopClickFromPlayerHouse(0.1f);
}

// Opens the laptop and leaves a row name to be pressed once signed in. The name is compared with
// the row objects' names, which the configure methods set to "Supplier" or "Client", not with the
// person's name on the label.
void LevelManagerTrade::OnLaptopClickFromPlayerHouse(const std::string& _name) {
  _darkWebButtonPressCount = 0;
  OnLaptopClickFromPlayerHouse();
  // Kept even when the laptop was refused: the press waits for the next sign-in.
  nameForPressButton = _name;
  // Setting this after the opening is in time, since the sign-in press that uses it comes 0.1
  // seconds later. OnDarkWebSignInButtonClick takes it out before running it, so it serves one
  // sign-in.
  actionOnDarkWebSignInCall = [this](const std::string& name) { PressDarkWebButton(name); };
}

void LevelManagerTrade::OpenIpad() {
  LevelManager& lm = Whole();
  // The flag stays true until IpadHideEffect has ended, so a request made while the tablet is
  // still sliding away is dropped here.
  if (lm.isIpadPanelOpen) return;
  lm.isIpadPanelOpen = true;
  // The 0.5 second hold outlasts the slide of IpadOpenEffect, which takes 0.02 + 0.4 = 0.42
  // seconds, so the sign-in press lands on a tablet that is already in place.
  OnLaptopClickFromPlayerHouse(0.5f);
  lm.StartRoutine(IpadOpenEffect());
}

// Turns the laptop view into the tablet view: tablet scales, holder image on, frame put at its
// hidden position and then slid up. ShowLaptopView is the reverse, so a property changed here
// needs its counterpart there.
platform::Routine LevelManagerTrade::IpadOpenEffect() {
  ReferanceManager* refs = ReferanceManager::Instance();
  platform::Ref<platform::Object> frame = refs ? refs->iPadPanel : nullptr;
  platform::Object* holder = Holder(refs);
  if (!frame || !holder) co_return;
  holder->transform().localScale = refs->darkwebScaleInIpadView;
  SlideFrame(frame.get(), refs->ipadViewVerticaleHidePosition, 0.01f);
  if (auto* image = holder->GetComponent<platform::Image>()) image->SetEnabled(true);
  if (platform::Object* backdrop = Child(holder, 0)) backdrop->transform().localScale = refs->blackOverlayIpadView;
  for (int i : {0, 1, 2}) Show(Child(holder, i), true);
  Show(Child(frame, 0), true);
  // Read before the first wait, so that nothing has to go through `refs` after the routine
  // resumes.
  float showAt = refs->ipadViewVerticaleShowPosition;
  // Lets the 0.01 second move to the hidden position finish first; otherwise two tweens would
  // drive the frame's y at once.
  co_await platform::Seconds{0.02f};
  SlideFrame(frame.get(), showAt, 0.4f);
  co_await platform::Seconds{0.4f};
}

platform::Routine LevelManagerTrade::IpadHideEffect() {
  ReferanceManager* refs = ReferanceManager::Instance();
  platform::Ref<platform::Object> frame = refs ? refs->iPadPanel : nullptr;
  if (!frame) co_return;
  Show(Child(frame, 0), false);
  SlideFrame(frame.get(), refs->ipadViewVerticaleHidePosition, 0.4f);
  co_await platform::Seconds{0.5f};
  // Cleared ahead of the early return below, so that the handle does not outlive the routine on
  // either path.
  ipadHide = {};
  // Fetched again because the manager may have changed during the wait; the frame is tested again
  // for the same reason.
  refs = ReferanceManager::Instance();
  if (!frame || !refs) co_return;
  // The laptop view uses the frame in place, at normal scale.
  ShowLaptopView(*refs, *frame, 0.01f);
  // Last step: from here on OpenIpad accepts a new opening.
  Whole().isIpadPanelOpen = false;
}

void LevelManagerTrade::HideIpad() {
  LevelManager& lm = Whole();
  // One hide at a time: a second one would run its end on whatever was opened after the first.
  if (!lm.IsRoutineRunning(ipadHide)) ipadHide = lm.StartRoutine(IpadHideEffect());
}

// ---- sign-in

void LevelManagerTrade::PressSignButtonFromDarweb() {
  // Goes through the button itself, so the timed press takes the same path as a press by the
  // player.
  if (ReferanceManager* refs = ReferanceManager::Instance()) darkweb::Click(refs->darkWebSignInButton.get());
}

// Signs in: sorts the clients by order state, rebuilds the contact list, then presses a row or, in
// the full tutorial, refreshes the open page. This happens at once, while CallDarkWebLoginPanel
// brings up the home panel two seconds later.
void LevelManagerTrade::OnDarkWebSignInButtonClick() {
  // A press that comes after the screen was left would rebuild and press a hidden screen.
  if (!isDarkWebPanelOpen) return;
  LevelManager& lm = Whole();
  ReferanceManager* refs = ReferanceManager::Instance();
  ClientManager* cm = ClientManager::Instance();
  SupplierManager* sm = SupplierManager::Instance();
  // Tested before anything on the screen changes, so a missing manager leaves the sign-in page as
  // it was.
  if (!refs || !cm || !sm) return;

  Show(Child(refs->darkWebOrderPanel, 6), false);
  Show(Backdrop(refs), true);
  Show(refs->darkWebSignInButton.get(), false);
  Show(refs->darkWebSignInPressedButton.get(), true);
  // A second press starts the wait again rather than leaving one that leaving could not stop.
  if (signInWait) lm.StopRoutine(signInWait);
  signInWait = lm.StartRoutine(CallDarkWebLoginPanel());
  // Called on each sign-in before a page is pressed or refreshed, so an instruction left from an
  // earlier visit is switched off first.
  ToggleOrderCollectInstruction(false);

  // Indices into AllClients, one list per state. A client in none of the three states gets no row.
  // For states active, new, closed, new the lists are fresh {1, 3}, active {0}, closed {2}.
  std::vector<int> fresh, active, closed;
  for (int i = 0; i < static_cast<int>(cm->AllClients.size()); ++i) {
    Client& c = cm->AllClients[i];
    // A new order without lines has nothing to sell, so it is dropped before the sorting and the
    // client is not listed.
    if (c.clientOrderStatus == ClientOrderStatus::NewOrder && c.placedOrder.empty())
      c.clientOrderStatus = ClientOrderStatus::None;
    if (c.clientOrderStatus == ClientOrderStatus::NewOrder) fresh.push_back(i);
    if (c.clientOrderStatus == ClientOrderStatus::ActiveOrder) active.push_back(i);
    if (c.clientOrderStatus == ClientOrderStatus::ClosedOrder) closed.push_back(i);
  }

  platform::Object* list = refs->darkWebClientsContent.get();
  if (list) {
    int suppliers = static_cast<int>(sm->suppliers.size());
    // The 3 extra children are the one at index 0, a hidden gap after the suppliers and the
    // clients' header. With 4 suppliers and 5 clients, 12 are needed: suppliers at 1 to 4, the gap
    // at 5, the header at 6, clients at 7 to 11.
    int needed = suppliers + static_cast<int>(fresh.size() + active.size() + closed.size()) + 3;
    // Rows are added and never removed; surplus ones from a longer list simply stay hidden.
    // Without a template the list can remain too short, which the test before the filling catches.
    while (list->transform().childCount() < needed && refs->darkWebContactRowTemplate)
      lm.engine().Instantiate(*refs->darkWebContactRowTemplate, &list->transform());
    platform::Object* clientsHeader = nullptr;
    for (int i = 0; i < list->transform().childCount(); ++i) {
      platform::Object& child = list->transform().GetChild(i).object();
      // Found by tag rather than by index, because its place shifts whenever the number of
      // suppliers does. Child 0 is left as it is, the others are hidden until they are filled.
      if (child.CompareTag("ClientNameUI")) clientsHeader = &child;
      if (i > 0) child.SetActive(false);
    }
    if (clientsHeader) {
      clientsHeader->SetActive(true);
      // Has to happen after the missing rows exist and before any row is configured: the move
      // shifts its siblings, and the rows below are addressed by index.
      clientsHeader->transform().SetSiblingIndex(suppliers + 2);
    }
    if (list->transform().childCount() >= needed) {
      int next = SuppliersButtonCofigurationRequest(*list, 1);
      // `next` is the index after the last supplier; adding 2 skips the gap and the header. The
      // three client calls then chain, each starting where the one before ended.
      next = ClientButtonCofigurationRequest(fresh, *list, next + 2);
      next = ClientButtonCofigurationRequest(active, *list, next);
      ClientButtonCofigurationRequest(closed, *list, next);
    }
    RebuildLayout(list);
  }

  if (!TutorialManager::IsFullTutorialRunning()) {
    if (actionOnDarkWebSignInCall && !nameForPressButton.empty()) {
      // Moved out and cleared before it runs, so the press happens once and a new one set during
      // the call is not wiped afterwards.
      auto press = std::move(actionOnDarkWebSignInCall);
      actionOnDarkWebSignInCall = nullptr;
      press(nameForPressButton);
    } else {
      // Child 1 is the first supplier's row, the page shown when no other was asked for.
      PressDarkwebButton(1);
    }
  }
  // Done after the press, so that stock or order states changed by the pressed row's handler are
  // already in the totals.
  SetHaveItemsInDarkwebpanel();
  CalculateAcceptedClientDrugs();
  for (Client& c : cm->AllClients) c.isRequestForCart = false;
  if (TutorialManager::IsFullTutorialRunning()) {
    // Must repeat the order in which the rows were filled, new, active, closed, because
    // RefreshOpenPage works out a row's index from a client's position in this list.
    std::vector<int> listed = fresh;
    listed.insert(listed.end(), active.begin(), active.end());
    listed.insert(listed.end(), closed.begin(), closed.end());
    RefreshOpenPage(listed);
  }
}

// Without a press the page left open would read as it was: a supplier's rows still locked for an order since
// collected, a paid deal's chat still open. The page is shown again from what it is about, quietly, with the contact
// row now standing for it selected. `listedClients` are the clients in list order.
void LevelManagerTrade::RefreshOpenPage(const std::vector<int>& listedClients) {
  ReferanceManager* refs = ReferanceManager::Instance();
  SupplierManager* sm = SupplierManager::Instance();
  platform::Object* list = refs ? refs->darkWebClientsContent.get() : nullptr;
  if (!refs || !sm || !list) return;
  int suppliers = static_cast<int>(sm->suppliers.size());
  if (refs->darkWebOrderPanel && refs->darkWebOrderPanel->activeSelf()) {
    // Supplier rows start at child 1 in the order of the suppliers, so supplier 2 is child 3. A
    // hidden row, one whose supplier has nothing to sell yet, is not opened again.
    platform::Object* row = Child(list, 1 + _currentSpplierIndex);
    if (row && row->activeSelf()) OnSupplierButtonClick(*row, _currentSpplierIndex, true);
    return;
  }
  if (!refs->darkWebChatPanel || !refs->darkWebChatPanel->activeSelf()) return;
  // The client's position in the list gives the row. With 4 suppliers and listed clients {7, 2,
  // 5}, client 2 is at position 1 and its row is child 4 + 3 + 1 = 8. A client no longer listed
  // has a null row, yet the chat is still shown.
  auto at = std::find(listedClients.begin(), listedClients.end(), _currentClientIndex);
  platform::Object* row =
      at == listedClients.end() ? nullptr : Child(list, suppliers + 3 + static_cast<int>(at - listedClients.begin()));
  ShowClientChat(row, _currentClientIndex);
}

platform::Routine LevelManagerTrade::CallDarkWebLoginPanel() {
  co_await platform::Seconds{2};
  // The handle is cleared first, so that leaving the screen later does not try to stop a routine
  // that has run its course.
  signInWait = {};
  if (ReferanceManager* refs = ReferanceManager::Instance()) {
    // Puts the sign-in page back in its unpressed state while it goes out of sight, ready for the
    // next opening.
    Show(refs->darkWebSignInButton.get(), true);
    Show(refs->darkWebSignInPressedButton.get(), false);
    Show(refs->darkWebSignInPanel.get(), false);
    Show(refs->darkWebHomePanel.get(), true);
  }
}

// ---- the contact list

int LevelManagerTrade::SuppliersButtonCofigurationRequest(platform::Object& _Prent, int _index) {
  // A supplier who cannot sell still occupies a child, only hidden. That keeps child index minus
  // `_index` equal to the supplier index, which RefreshOpenPage relies on.
  SupplierManager* sm = SupplierManager::Instance();
  int count = sm ? static_cast<int>(sm->suppliers.size()) : 0;
  for (int i = 0; i < count; ++i)
    if (platform::Object* row = Child(&_Prent, _index + i)) ConfigureSuppliersInDarkWeb(*row, i);
  return _index + count;
}

int LevelManagerTrade::ClientButtonCofigurationRequest(const std::vector<int>& clientIndices,
                                                       platform::Object& _clientsPrent, int index) {
  // Fills one row per client and returns the first index after them. Starting at 7 with two
  // clients, it fills 7 and 8 and returns 9, also when the list is empty or a child is missing the
  // count is advanced by the list's size.
  for (std::size_t k = 0; k < clientIndices.size(); ++k)
    if (platform::Object* row = Child(&_clientsPrent, index + static_cast<int>(k)))
      ConfigureClientInDarkWeb(*row, clientIndices[k]);
  return index + static_cast<int>(clientIndices.size());
}

bool LevelManagerTrade::CanSupplierSellItems(const Supplier& supplier) const {
  // One drug within the player's reach is enough. Lines without a known drug item are passed over,
  // and a supplier without lines counts as unable to sell.
  int unlockedUpTo = GetDifficultyLevel(levelNumber());
  for (const DrugsForSuplier& line : supplier.drugItemForSuply) {
    const DrugItem* item = GetSelectedDrugItem(line.drugType);
    if (item && item->difficultyLevel <= unlockedUpTo) return true;
  }
  return false;
}

void LevelManagerTrade::ConfigureSuppliersInDarkWeb(platform::Object& _supplierObject, int _supplierIndex) {
  SupplierManager* sm = SupplierManager::Instance();
  // Rows are reused and may have stood for a client before, so name and tag are rewritten even
  // when the row ends up hidden. PressDarkWebButton searches by the name, ChangeAllSelectedChatBox
  // by the tag.
  _supplierObject.name = "Supplier";
  _supplierObject.tag = "Supplier_DarkWeb";
  if (!sm || _supplierIndex < 0 || _supplierIndex >= static_cast<int>(sm->suppliers.size()) ||
      !CanSupplierSellItems(sm->suppliers[_supplierIndex])) {
    _supplierObject.SetActive(false);
    return;
  }
  std::string name = platform::Trim(sm->suppliers[_supplierIndex].name);
  darkweb::SetText(Child(&_supplierObject, 0), name);
  darkweb::SetText(Child(&_supplierObject, 1), darkweb::Initial(name));
  // Child 2 is the order status picture that ConfigureClientInDarkWeb shows; a supplier has none,
  // so one left from earlier use is hidden.
  Show(Child(&_supplierObject, 2), false);
  // The listener outlives this call, so it holds a Ref and tests it on the click instead of
  // keeping the plain reference.
  platform::Ref<platform::Object> row(&_supplierObject);
  darkweb::OnClick(&_supplierObject, [this, row, name, _supplierIndex] {
    // Runs before the page opens, so the page is drawn from the order state after shipping.
    if (SupplierManager* m = SupplierManager::Instance()) m->ShipClientOrder();
    if (row) OnSupplierButtonClick(*row, name, _supplierIndex, false);
  });
  _supplierObject.SetActive(true);
}

void LevelManagerTrade::ConfigureClientInDarkWeb(platform::Object& _clientObject, int _clientIndex) {
  ClientManager* cm = ClientManager::Instance();
  ReferanceManager* refs = ReferanceManager::Instance();
  // An index outside the list leaves the row untouched, which after the sign-in's clearing means
  // hidden.
  if (!cm || _clientIndex < 0 || _clientIndex >= static_cast<int>(cm->AllClients.size())) return;
  const Client& client = cm->AllClients[_clientIndex];
  darkweb::SetText(Child(&_clientObject, 0), client.name);
  _clientObject.name = "Client";
  _clientObject.tag = "Client_DarkWeb";
  darkweb::SetText(Child(&_clientObject, 1),
                    client.clientType == ClientType::Gold ? kGoldAvatar : darkweb::Initial(client.name));
  platform::Object* status = Child(&_clientObject, 2);
  // The status value serves as the index into the sprite list, so the sprites must stand in the
  // order of ClientOrderStatus. A value out of range leaves the picture as it was.
  int s = static_cast<int>(client.clientOrderStatus);
  if (refs && s >= 0 && s < static_cast<int>(refs->darkWebOrderSprite.size()))
    darkweb::SetPicture(status, refs->darkWebOrderSprite[s]);
  Show(status, true);
  platform::Ref<platform::Object> row(&_clientObject);
  // Copied for the listener: `client` refers into AllClients and might no longer be valid by the
  // time of a click.
  std::string name = client.name;
  darkweb::OnClick(&_clientObject, [this, row, name, _clientIndex] {
    if (row) OnClientButtonClick(*row, name, _clientIndex);
  });
  _clientObject.SetActive(true);
}

// ---- stock summary and reservations

void LevelManagerTrade::SetHaveItemsInDarkwebpanel() {
  // Rebuilds the player's totals over storage, bag and both pockets, then draws them. The totals
  // are made even when the slots are not found, since they are kept in DrugsManager and not only
  // shown.
  ReferanceManager* refs = ReferanceManager::Instance();
  DrugsManager* dm = DrugsManager::Instance();
  platform::Object* slots = SummarySlots(refs);
  if (slots)
    for (platform::Transform* slot : slots->transform().children()) slot->object().SetActive(false);
  if (!dm) return;
  // The combining below adds to what is there, so without this a second sign-in would double the
  // amounts.
  dm->allPlayerDrugs.Clear();
  CombineAllHaveItems(dm->drugsInStorage);
  CombineAllHaveItems(dm->drugsInBag);
  CombineAllHaveItems(dm->drugsInPocket_1);
  CombineAllHaveItems(dm->drugsInPocket_2);
  if (slots) FillHaveItemData(*slots);
}

void LevelManagerTrade::CombineAllHaveItems(const std::vector<SellableDrug>& drugs) {
  DrugsManager* dm = DrugsManager::Instance();
  if (!dm) return;
  // Stacks of the same drug merge: 5 in storage and 3 in the bag become one entry of 8, hence one
  // slot.
  for (const SellableDrug& stack : drugs) dm->allPlayerDrugs[stack.drugType] += stack.quantity;
}

void LevelManagerTrade::FillHaveItemData(platform::Object& _listParent) {
  DrugsManager* dm = DrugsManager::Instance();
  if (!dm) return;
  int i = 0;
  for (const auto& [drug, grams] : dm->allPlayerDrugs) {
    platform::Object* slot = Child(&_listParent, i++);
    // With more drugs than slots the remaining ones are not drawn; their totals still stand in
    // allPlayerDrugs.
    if (!slot) break;
    const DrugItem* item = GetSelectedDrugItem(drug);
    darkweb::SetPicture(slot, platform::Sprite::Named(item ? item->drugIcon : ""));
    darkweb::SetText(Child(slot, 0), std::to_string(grams) + "g");
    slot->SetActive(true);
  }
}

int LevelManagerTrade::FillHaveItemData(platform::Object& _listParent, const std::vector<SellableDrug>& drugs,
                                        int _startIndex) {
  // Unlike the overload above, this draws one slot per stack without merging equal drugs and does
  // not hide other slots. The result is the next free index, so several lists can be drawn one
  // after another.
  for (const SellableDrug& stack : drugs) {
    platform::Object* slot = Child(&_listParent, _startIndex);
    if (!slot) break;
    const DrugItem* item = GetSelectedDrugItem(stack.drugType);
    darkweb::SetPicture(slot, platform::Sprite::Named(item ? item->drugIcon : ""));
    darkweb::SetText(Child(slot, 0), std::to_string(stack.quantity) + "g");
    slot->SetActive(true);
    ++_startIndex;
  }
  return _startIndex;
}

void LevelManagerTrade::CalculateAcceptedClientDrugs() {
  DrugsManager* dm = DrugsManager::Instance();
  ClientManager* cm = ClientManager::Instance();
  if (!dm || !cm) return;
  // Sums what the active orders have promised, starting from nothing on each call. Two active
  // orders of 10 and 5 of the same drug give 15; new orders are not counted.
  dm->soldDrugsPlayerDrugs.Clear();
  for (Client& c : cm->AllClients) {
    if (c.clientOrderStatus == ClientOrderStatus::ActiveOrder)
      for (const SellableDrug& line : c.placedOrder) dm->soldDrugsPlayerDrugs[line.drugType] += line.quantity;
    if (c.clientOrderStatus == ClientOrderStatus::ClosedOrder) c.isRequestForCart = false;
  }
}

// ---- selection look and presses from code

void LevelManagerTrade::ChageSelectedChatBoxImage(platform::Object& _chatBox, bool isSelected) {
  ReferanceManager* refs = ReferanceManager::Instance();
  // Entry 0 of the sprite pair is the plain look and entry 1 the selected one.
  std::size_t which = isSelected ? 1 : 0;
  if (refs && which < refs->chatBoxSelectedAndUnSelected.size())
    darkweb::SetPicture(&_chatBox, refs->chatBoxSelectedAndUnSelected[which]);
}

// Puts each row back to its unselected look. A client row is matched through its label text, so
// the first client with that name decides; gold clients have a picture of their own, and a name
// that matches nobody leaves the row alone.
void LevelManagerTrade::ChangeAllSelectedChatBox() {
  ReferanceManager* refs = ReferanceManager::Instance();
  ClientManager* cm = ClientManager::Instance();
  platform::Object* list = refs ? refs->darkWebClientsContent.get() : nullptr;
  if (!list || !cm) return;
  for (int i = 1; i < list->transform().childCount(); ++i) {
    platform::Object& row = list->transform().GetChild(i).object();
    if (row.CompareTag("Supplier_DarkWeb")) {
      ChageSelectedChatBoxImage(row, false);
    } else if (row.CompareTag("Client_DarkWeb")) {
      std::string name = darkweb::LabelText(Child(&row, 0));
      auto client = std::find_if(cm->AllClients.begin(), cm->AllClients.end(),
                                 [&](const Client& c) { return c.name == name; });
      if (client == cm->AllClients.end()) continue;
      if (client->clientType == ClientType::Gold)
        darkweb::SetPicture(&row, refs->chatBoxForGoldClient);
      else
        ChageSelectedChatBoxImage(row, false);
    }
  }
}

void LevelManagerTrade::PressDarkWebButton(const std::string& _name) {
  ReferanceManager* refs = ReferanceManager::Instance();
  platform::Object* list = refs ? refs->darkWebClientsContent.get() : nullptr;
  if (!list) return;
  // Collected before the first click, because a click's handler may change the list that is being
  // walked.
  std::vector<platform::Ref<platform::Object>> rows;
  for (platform::Transform* t : list->transform().children())
    if (t->object().name == _name) rows.emplace_back(&t->object());
  for (auto& row : rows) darkweb::Click(row.get());
}

void LevelManagerTrade::PressDarkwebButton(int _index) {
  ReferanceManager* refs = ReferanceManager::Instance();
  // The index counts the children of the contact list, where suppliers begin at 1.
  if (refs) darkweb::Click(Child(refs->darkWebClientsContent, _index));
}

// ---- leaving

void LevelManagerTrade::ExitButtonClickFromDarkWebHomePanel() {
  LevelManager& lm = Whole();
  ReferanceManager* refs = ReferanceManager::Instance();
  SupplierManager* sm = SupplierManager::Instance();
  // Left running, the wait would show the home panel after the screen has closed.
  if (signInWait) {
    lm.StopRoutine(signInWait);
    signInWait = {};
  }
  // The sign-in press of the opening may still be pending: it must not run on the closed screen.
  lm.CancelCall("PressSignButtonFromDarweb");
  darkweb::DarkWebClickSound();
  if (refs) {
    // The next opening starts at the sign-in page again.
    Show(refs->darkWebSignInPanel.get(), true);
    Show(refs->darkWebHomePanel.get(), false);
  }
  lm.TogglePlayerControlUI(true, true, true, false, false);
  if (refs) Show(refs->darkWebPanel.get(), false);
  if (sm) sm->ShipClientOrder();
  if (ClientManager* cm = ClientManager::Instance()) cm->ChangeClientOrderStatus();
  // From here a late sign-in press is ignored.
  isDarkWebPanelOpen = false;
  if (sm)
    for (int i = 0; i < static_cast<int>(sm->suppliers.size()); ++i) sm->ResetDrugItems(i);
  if (ClientManager* cm = ClientManager::Instance()) cm->StartRoutine(cm->GoToGetOrder());
  Show(Backdrop(refs), false);
  // Only needed when the tablet was the way in; after a laptop opening the frame is already where
  // it belongs.
  if (lm.isIpadPanelOpen) HideIpad();
  lm.StartRoutine(CallsAfterDarkWebExit());
}

platform::Routine LevelManagerTrade::CallsAfterDarkWebExit() {
  co_await platform::Seconds{1};
  co_await platform::Seconds{2};
  // Read after the full three seconds, so it is the call state at that moment that decides, not
  // the one at the exit.
  if (Whole().isIpadCallOpen)
    if (MobileManager* phone = MobileManager::Instance()) phone->ShowMobileOnMissionCall();
}
