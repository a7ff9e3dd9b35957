// LevelManager, drug-trade part: a client's chat on the dark-web screen, accepting or declining its order, adding
// what the player lacks to the suppliers' rows, and the drugs-for-a-video offer.
#include <algorithm>

#include "platform/log.h"
#include "platform/random.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "services/RewardManager.h"
#include "shell/ExtentionMethods.h"
#include "shell/LevelManager.h"
#include "shell/ReferanceManager.h"
#include "story/FreeTipsManager.h"
#include "trade/ClientManager.h"
#include "trade/DarkWebWidgets.h"
#include "trade/DrugsManager.h"
#include "trade/LevelManagerTrade.h"
#include "trade/SupplierManager.h"

using darkweb::Child;
using darkweb::Show;

namespace {

// Runs the chat with one client at a time. Opening a chat copies the client into _currentClient
// and its position into _currentClientIndex, fills the rows from that copy and wires the buttons
// for an unanswered request. A reply sets the choice and the text, and the send step then changes
// the copy and writes it back over the entry in AllClients. A change made to the list while the
// chat is open must therefore reach the copy too, or the reply undoes it. When free stock falls
// short, the request can go to the suppliers' rows or lead to an offer of drugs for a video.
const char* kAddedToCart = "Added to Supplier Cart";
const char* kTapToChoose = "Tap to choose option...";
constexpr float kChatRowHeight = 200;

platform::Object* ChatPage() {
  ReferanceManager* refs = ReferanceManager::Instance();
  return refs ? refs->darkWebChatPanel.get() : nullptr;
}

std::string DrugName(DrugType d) { return ExtentionMethods::CapitalizeName(DrugTypeName(d), '_'); }

// An empty list has no valid index to draw, so it gives an empty text. For three texts the draw
// must give 0, 1 or 2, which relies on Range leaving out its upper end.
std::string RandomOf(const std::vector<std::string>& texts) {
  if (texts.empty()) return "";
  return texts[platform::engine().random().Range(0, static_cast<int>(texts.size()))];
}

// The reply buttons slide between -100 (away) and 8 (up); no time means at once.
void SlideReplyButtons(float y, float seconds) {
  ReferanceManager* refs = ReferanceManager::Instance();
  platform::Object* group = refs ? refs->darkWebActionButtonsParentInChatPanel.get() : nullptr;
  auto* rt = group ? group->GetComponent<platform::RectTransform>() : nullptr;
  if (!rt) return;
  // A slide still running would go on moving the group after the position is set, so it is stopped
  // before y is written.
  if (seconds <= 0) {
    platform::tween::Kill(*group);
    rt->anchoredPosition.y = y;
  } else {
    platform::tween::AnchorPosY(*rt, y, seconds);
  }
}

// The gold mark: the second child of the page's header (its child 3).
platform::Object* GoldMark() { return Child(Child(ChatPage(), 3), 1); }

}  // namespace

// Rows are kept and reused: an existing child at the index is returned, and a new one is made from
// the template only when there is none. A reused row still shows what it held last, so the caller
// must set its texts and show or hide its children. Gives null without a content object, or when a
// new row is needed and there is no template.
platform::Object* LevelManagerTrade::ChatRow(int index) {
  ReferanceManager* refs = ReferanceManager::Instance();
  platform::Object* content = refs ? refs->darkWebChatPerent.get() : nullptr;
  if (!content) return nullptr;
  if (platform::Object* row = Child(content, index)) return row;
  if (!refs->darkWebChatRowTemplate) return nullptr;
  return &Whole().engine().Instantiate(*refs->darkWebChatRowTemplate, &content->transform());
}

// ---- opening a chat

void LevelManagerTrade::OnClientButtonClick(platform::Object& _buttonObject, const std::string& _clientName,
                                            int _clientIndex) {
  (void)_clientName;
  ClientManager* cm = ClientManager::Instance();
  if (!cm || _clientIndex < 0 || _clientIndex >= static_cast<int>(cm->AllClients.size())) return;
  darkweb::DarkWebClickSound();
  ShowClientChat(&_buttonObject, _clientIndex);
}

// The order of steps matters: the previous chat is cleared first, then come the past talks, then
// the open request in the next row, and last the status line. contactRow may be null, in which
// case no contact is highlighted.
void LevelManagerTrade::ShowClientChat(platform::Object* contactRow, int _clientIndex) {
  ReferanceManager* refs = ReferanceManager::Instance();
  ClientManager* cm = ClientManager::Instance();
  platform::Object* page = ChatPage();
  if (!refs || !cm || !page || _clientIndex < 0 || _clientIndex >= static_cast<int>(cm->AllClients.size())) return;

  SlideReplyButtons(-100, 0);
  ChangeAllSelectedChatBox();
  if (contactRow) ChageSelectedChatBoxImage(*contactRow, true);
  _currentPressedClientButton = contactRow;

  Show(refs->darkWebOrderPanel.get(), false);
  Show(page, true);
  // Clearing these flags drops a reply left pending by the chat shown before, so it cannot be sent
  // in the name of the new client.
  _isTextBarWorkingInDarkwebChatPanel = false;
  _isSendButtonWorkingInDarkwebChatPanel = false;
  _isChatActionButtonClickedInDarkWebChatPanel = 0;
  platform::Object* content = refs->darkWebChatPerent.get();
  // A shorter chat uses fewer rows than the one before. After five rows, a chat of two fills rows
  // 0 and 1, and the other three stay hidden because of this.
  if (content)
    for (platform::Transform* t : content->transform().children()) t->object().SetActive(false);

  // This is a copy, and the reference below points at it and not at the list. The send step later
  // stores the whole copy back at _currentClientIndex.
  _currentClient = cm->AllClients[_clientIndex];
  _currentClientIndex = _clientIndex;
  const Client& client = _currentClient;
  int used = 0;
  for (const Talk& talk : client.chat) {
    // The counter runs on into the request below: two past talks take rows 0 and 1, and the
    // request takes row 2.
    platform::Object* row = ChatRow(used++);
    if (!row) break;
    darkweb::SetText(Child(row, 0), client.name);
    darkweb::SetText(Child(Child(row, 1), 0), talk.oponent);
    darkweb::SetText(Child(Child(row, 2), 0), talk.You);
    for (int i : {1, 2, 3}) Show(Child(row, i), true);
    // Children 4 and 5 are the cart button and its label. The row may have shown a request
    // earlier, so both are hidden for a past talk.
    for (int i : {4, 5}) Show(Child(row, i), false);
    row->SetActive(true);
  }
  // Set for every chat, so a new gold client's chat never keeps the mark of the chat shown before it.
  Show(GoldMark(), client.clientType == ClientType::Gold);

  // A new request is not yet part of the client's chat list, since it is added there together with
  // the reply. It gets its own row here.
  if (client.clientOrderStatus == ClientOrderStatus::NewOrder) {
    platform::Object* row = ChatRow(used++);
    if (row) {
      darkweb::SetText(Child(row, 0), client.name);
      // The call also stores the sentence in _clientRequestText, which goes into the history with
      // the reply. The opening can be random, so a second call could store words other than those
      // on screen.
      darkweb::SetText(Child(Child(row, 1), 0), AssembleRequestSentance(client));
      Show(Child(row, 1), true);
      for (int i : {2, 3, 4, 5}) Show(Child(row, i), false);
      platform::Object* cart = Child(row, 4);
      // A reused row may still hold the cart handler of another client's request, so it is cleared
      // before it is decided whether this client gets one.
      darkweb::OnClick(cart, nullptr);
      row->SetActive(true);
      Show(Child(page, 5), false);
      // An earlier accepted or closed chat hid the text bar; a request needs it back.
      Show(Child(page, 0), true);
      Show(Child(page, 2), true);
      _isTextBarWorkingInDarkwebChatPanel = true;
      if (!CheckForRequiredQuantity(client) && !TutorialManager::IsFullTutorialRunning()) {
        platform::Object* cartLabel = Child(row, 5);
        // A request already carted shows the label in place of the button, so its grams are not
        // added to the suppliers' rows twice.
        if (client.isRequestForCart) {
          darkweb::SetText(cartLabel, kAddedToCart);
          Show(cartLabel, true);
        } else {
          platform::Ref<platform::Object> talk(row);
          int index = _clientIndex;
          darkweb::OnClick(cart, [this, talk, index] {
            if (talk) AddToCart(*talk, index);
          });
          Show(cart, true);
          SupplierManager* sm = SupplierManager::Instance();
          bool onItsWay = false;
          // One line whose supplier has already sent an order is enough to hide both the button
          // and the label for the whole request.
          for (const SellableDrug& line : client.placedOrder) {
            int s = SupplierSelling(line.drugType);
            if (sm && s != kMissingIndex && sm->suppliers[s].isOrderSent) onItsWay = true;
          }
          if (onItsWay) {
            Show(cart, false);
            Show(cartLabel, false);
          }
        }
      }
      // The handlers run later, when these objects may be gone, so they hold references and test
      // them before use. Opened with a null contactRow, the chat has reply buttons that do
      // nothing.
      platform::Ref<platform::Object> contact(contactRow);
      platform::Ref<platform::Object> talk(row);
      platform::Ref<platform::Object> textBar = refs->darkWebTapTextEditBarTextInChatPanel;
      int index = _clientIndex;
      darkweb::OnClick(refs->darkWebGotItButtonInChatPanel.get(), [this, contact, talk, textBar, index] {
        if (contact && talk && textBar) GotItButtonClickFromDarkWebHomePageChatPanel(*contact, *talk, index, *textBar);
      });
      darkweb::OnClick(refs->darkWebNopeButtonInChatPanel.get(), [this, contact, talk, textBar, index] {
        if (contact && talk && textBar) NopeButtonClickFromDarkWebHomePageChatPanel(*contact, *talk, index, *textBar);
      });
      // The send step writes the reply into this row.
      _lastTalkObject = row;
    }
  }
  DecideAboutEditTextBar(client);
  // A retired order has nothing to report: no status line of the chat shown before.
  if (client.clientOrderStatus == ClientOrderStatus::None) Show(Child(page, 5), false);

  if (content) {
    if (auto* grid = content->GetComponent<platform::GridLayout>()) grid->Rebuild();
    if (auto* rt = content->GetComponent<platform::RectTransform>()) {
      // The tween below is tied to the content object, so killing that object's tweens stops the
      // growth begun by an earlier opening. The height then runs from 0 to 200 per child row, for
      // example to 800 for four rows, in 0.3 seconds.
      platform::tween::Kill(*content);
      rt->sizeDelta.y = 0;
      platform::Ref<platform::RectTransform> grow(rt);
      float height = kChatRowHeight * static_cast<float>(content->transform().childCount());
      platform::tween::Value(0, height, 0.3f, [grow](float v) {
        if (grow) grow->sizeDelta.y = v;
      }, content);
    }
  }
  // The flag is set only for a new request, so in other chats the buttons stay at -100, where the
  // start of this method put them.
  if (_isTextBarWorkingInDarkwebChatPanel) SlideReplyButtons(8, 0.3f);
  _isDarkWebActionButtonsAreVisible = false;
}

std::string LevelManagerTrade::AssembleRequestSentance(const Client& client) {
  std::string sentence;
  if (client.placedOrder.size() == 1) {
    ClientManager* cm = ClientManager::Instance();
    std::string opening = cm ? RandomOf(cm->requestTextForDrug) : "";
    const SellableDrug& line = client.placedOrder[0];
    sentence = opening + " " + std::to_string(line.quantity) + "g of " + DrugName(line.drugType);
  } else {
    sentence = "I need ";
    for (std::size_t i = 0; i < client.placedOrder.size(); ++i) {
      const SellableDrug& line = client.placedOrder[i];
      if (i > 0) sentence += " and ";
      sentence += std::to_string(line.quantity) + "g of " + DrugName(line.drugType);
    }
  }
  _clientRequestText = sentence;
  return sentence;
}

// ---- what the player has

bool LevelManagerTrade::CheckForRequiredDrugQuantity(DrugType drugType, int _quantity) const {
  // Only grams not yet promised to accepted orders count. With 20 in stock and 12 promised, 8 are
  // free, so a request for 8 passes and one for 9 fails. A drug without a stock entry fails at
  // once, while one without a promise entry counts as 0 promised.
  DrugsManager* dm = DrugsManager::Instance();
  if (!dm) return false;
  const int* stock = dm->allPlayerDrugs.Find(drugType);
  if (!stock) return false;
  const int* promised = dm->soldDrugsPlayerDrugs.Find(drugType);
  return *stock - (promised ? *promised : 0) >= _quantity;
}

// The first line that free stock cannot cover fails the order. An order without lines passes.
bool LevelManagerTrade::CheckForRequiredQuantity(const Client& client) const {
  for (const SellableDrug& line : client.placedOrder)
    if (!CheckForRequiredDrugQuantity(line.drugType, line.quantity)) return false;
  return true;
}

bool LevelManagerTrade::CheckForRequiredQuantity(int _clientIndex) const {
  ClientManager* cm = ClientManager::Instance();
  if (!cm || _clientIndex < 0 || _clientIndex >= static_cast<int>(cm->AllClients.size())) return false;
  return CheckForRequiredQuantity(cm->AllClients[_clientIndex]);
}

int LevelManagerTrade::getClientOrderQuantity(const Client& client) {
  int total = 0;
  for (const SellableDrug& line : client.placedOrder) total += line.quantity;
  return total;
}

// The first supplier with a row for the drug wins. Callers must test for kMissingIndex before they
// index the supplier list.
int LevelManagerTrade::SupplierSelling(DrugType drugType) const {
  SupplierManager* sm = SupplierManager::Instance();
  if (!sm) return kMissingIndex;
  for (int s = 0; s < static_cast<int>(sm->suppliers.size()); ++s)
    for (const DrugsForSuplier& row : sm->suppliers[s].drugItemForSuply)
      if (row.drugType == drugType) return s;
  return kMissingIndex;
}

// A drug that nobody sells also gives 0, which looks the same as the first supplier. Code that
// must tell the two apart uses SupplierSelling.
int LevelManagerTrade::getSupplierIndex(DrugType drugType) const {
  int s = SupplierSelling(drugType);
  return s == kMissingIndex ? 0 : s;
}

// Gives 0 when there is no match, so the caller must already know that this supplier sells the
// drug. AddToCart does, because its supplier comes from SupplierSelling.
int LevelManagerTrade::getDrugIndexInSupplier(DrugType drugType, const Supplier& supplier) {
  for (int i = 0; i < static_cast<int>(supplier.drugItemForSuply.size()); ++i)
    if (supplier.drugItemForSuply[i].drugType == drugType) return i;
  return 0;
}

// ---- the status line and the text bar

void LevelManagerTrade::DecideAboutEditTextBar(const Client& client) {
  // A new request keeps its text bar, and a retired order is handled by ShowClientChat, so both
  // leave here untouched.
  if (client.clientOrderStatus != ClientOrderStatus::ActiveOrder &&
      client.clientOrderStatus != ClientOrderStatus::ClosedOrder)
    return;
  platform::Object* page = ChatPage();
  ClientManager* cm = ClientManager::Instance();
  if (!page || !cm) return;
  Show(Child(page, 0), false);
  Show(Child(page, 2), false);
  std::string text;
  if (client.clientOrderStatus == ClientOrderStatus::ClosedOrder) {
    text = cm->orderCloseText;
  } else {
    // Gold clients use the second active text and others the first. If the list is too short, the
    // status line is empty.
    std::size_t which = client.clientType == ClientType::Gold ? 1 : 0;
    if (which < cm->orderActiveText.size()) text = cm->orderActiveText[which];
  }
  darkweb::SetText(Child(page, 5), text);
  Show(Child(page, 5), true);
}

void LevelManagerTrade::DecideAboutEditTextBar(int _clientIndex) {
  ClientManager* cm = ClientManager::Instance();
  if (cm && _clientIndex >= 0 && _clientIndex < static_cast<int>(cm->AllClients.size()))
    DecideAboutEditTextBar(cm->AllClients[_clientIndex]);
}

void LevelManagerTrade::OnTapHereTextEditBarClickFromDarkWebChatPanel() {
  if (_isDarkWebActionButtonsAreVisible || !_isTextBarWorkingInDarkwebChatPanel) return;
  darkweb::ClickSound();
  SlideReplyButtons(8, 0.3f);
  _isDarkWebActionButtonsAreVisible = true;
}

// ---- the replies

void LevelManagerTrade::GotItButtonClickFromDarkWebHomePageChatPanel(platform::Object& _clientChatButton,
                                                                     platform::Object& _talkObject, int _clientIndex,
                                                                     platform::Object& _textBarText) {
  (void)_clientChatButton;
  (void)_talkObject;
  (void)_clientIndex;
  darkweb::ClickSound();
  ClientManager* cm = ClientManager::Instance();
  DrugsManager* dm = DrugsManager::Instance();
  if (!cm || !dm) return;
  LevelManager& lm = Whole();
  // The limit is tested before the stock. With a limit of 3 and 3 active clients the request is
  // refused, but it stays new and can be accepted once an order is finished.
  if (cm->GetTotalActiveClients() >= clientOrderLimit().maxActiveClients) {
    ShowOkayDialog(lm.textForReachMaxClient);
    darkweb::ErrorSound();
    return;
  }
  if (CheckForRequiredQuantity(_currentClient)) {
    SendChatReply(1, RandomOf(cm->replyGotItTextForDrug), _textBarText);
    darkweb::SendAnalytics(22);
    FreeTipsManager::NoteProgress(&FreeTipsManager::isOrderAccepted);
    return;
  }
  int total = getClientOrderQuantity(_currentClient);
  int usual = CustomerMaxOrderQuantity(levelNumber());
  // The offer covers at least the usual maximum order for the level. If that is 10, an order of 6
  // asks for 10 grams and an order of 14 asks for 14.
  int required = total < usual ? usual : total;
  // The video is offered only if its grams would fit into the bag and pockets and a video is
  // ready. Otherwise the player is just told that drugs are lacking.
  if (dm->GetTotalReaminningStorageSpace() >= required && RewardManager::IsVideoReady()) {
    darkweb::SendAnalytics(26);
    InsufficientDrugsDialog(_currentClient, required);
  } else {
    darkweb::SendAnalytics(25);
    ShowOkayDialog(lm.textForInsufficientDrugs);
  }
  darkweb::ErrorSound();
}

void LevelManagerTrade::NopeButtonClickFromDarkWebHomePageChatPanel(platform::Object& _clientChatButton,
                                                                    platform::Object& _talkObject, int _clientIndex,
                                                                    platform::Object& _textBarText) {
  (void)_clientChatButton;
  (void)_talkObject;
  (void)_clientIndex;
  darkweb::ClickSound();
  ClientManager* cm = ClientManager::Instance();
  // Declining needs no check of stock or client limit, and takes the same path as accepting, with
  // choice 2.
  SendChatReply(2, cm ? RandomOf(cm->replyNopeTextForDrug) : "", _textBarText);
}

// The reply (1 got it, 2 nope) is typed into the bar, the reply buttons slide away and it is sent.
void LevelManagerTrade::SendChatReply(int choice, const std::string& text, platform::Object& _textBarText) {
  // The send step reads the choice, the flag and the text of the bar, so all three must be set
  // before it is called.
  _isChatActionButtonClickedInDarkWebChatPanel = choice;
  _isSendButtonWorkingInDarkwebChatPanel = true;
  darkweb::SetText(&_textBarText, text);
  SlideReplyButtons(-100, 0.3f);
  OnSendButtonClickFromDarkWebChatPanel();
}

void LevelManagerTrade::OnSendButtonClickFromDarkWebChatPanel() {
  // The flag is cleared just below, so a second call for the same reply does nothing and the talk
  // is not added twice.
  if (!_isSendButtonWorkingInDarkwebChatPanel) return;
  darkweb::ClickSound();
  _isSendButtonWorkingInDarkwebChatPanel = false;
  // The request is answered: the text bar cannot bring the replies back for it.
  _isTextBarWorkingInDarkwebChatPanel = false;
  ReferanceManager* refs = ReferanceManager::Instance();
  ClientManager* cm = ClientManager::Instance();
  if (!refs || !cm) return;
  bool accepted = _isChatActionButtonClickedInDarkWebChatPanel == 1;
  ClientOrderStatus status = accepted ? ClientOrderStatus::ActiveOrder : ClientOrderStatus::ClosedOrder;
  _currentClient.clientOrderStatus = status;
  if (platform::Object* contact = _currentPressedClientButton.get()) {
    platform::Object* icon = Child(contact, 2);
    int s = static_cast<int>(status);
    // The status value picks the picture. A status beyond the end of the list leaves the icon's
    // picture as it was.
    if (s < static_cast<int>(refs->darkWebOrderSprite.size())) darkweb::SetPicture(icon, refs->darkWebOrderSprite[s]);
    Show(icon, true);
  }
  // The reply is taken back from the bar, so this must come before the bar is reset to its prompt
  // further down.
  std::string reply = darkweb::LabelText(refs->darkWebTapTextEditBarTextInChatPanel.get());
  if (platform::Object* talk = _lastTalkObject.get()) {
    darkweb::SetText(Child(Child(talk, 2), 0), reply);
    Show(Child(talk, 2), true);
    Show(Child(talk, 3), true);
    if (!accepted) Show(Child(talk, 4), false);
  }
  // Request and reply are stored as one talk, which ShowClientChat shows as an ordinary row the
  // next time.
  _currentClient.chat.push_back(Talk{_clientRequestText, reply});
  // Written back at the chat's own position: two clients may share a name.
  if (_currentClientIndex >= 0 && _currentClientIndex < static_cast<int>(cm->AllClients.size()))
    cm->AllClients[_currentClientIndex] = _currentClient;
  DecideAboutEditTextBar(_currentClient);
  darkweb::SetText(refs->darkWebTapTextEditBarTextInChatPanel.get(), kTapToChoose);
  // Comes after the write-back, so the client list already holds the new status when the accepted
  // orders are counted.
  CalculateAcceptedClientDrugs();
}

// ---- the cart

void LevelManagerTrade::AddToCart(platform::Object& _talk, int _clientIndex) {
  ClientManager* cm = ClientManager::Instance();
  SupplierManager* sm = SupplierManager::Instance();
  if (!cm || !sm || _clientIndex < 0 || _clientIndex >= static_cast<int>(cm->AllClients.size())) return;
  darkweb::SetText(Child(&_talk, 5), kAddedToCart);
  // The loop runs over a copy of the lines, so writing to the client inside it cannot disturb the
  // iteration.
  std::vector<SellableDrug> lines = cm->AllClients[_clientIndex].placedOrder;
  for (const SellableDrug& line : lines) {
    // A line that free stock covers is skipped. Any other is ordered in full and not just for the
    // shortage: with 4 grams free and 10 asked, 10 are added.
    if (CheckForRequiredDrugQuantity(line.drugType, line.quantity)) continue;
    // Into the rows of a supplier that really sells the drug; a drug no supplier sells cannot be carted.
    int s = SupplierSelling(line.drugType);
    if (s == kMissingIndex) continue;
    Supplier& supplier = sm->suppliers[s];
    DrugsForSuplier& row = supplier.drugItemForSuply[getDrugIndexInSupplier(line.drugType, supplier)];
    const DrugItem* item = GetSelectedDrugItem(line.drugType);
    // For 10 grams at a buying price of 7 the cost is 70. The same amount goes to the row and to
    // the supplier's total, so the two stay in step. A drug without an item entry costs 0.
    int cost = line.quantity * (item ? item->drugBuyingPrice : 0);
    row.quantity += line.quantity;
    row.totalPrice += cost;
    UpdateSupplierTotalMoney(s, cost, true);
    cm->AllClients[_clientIndex].isRequestForCart = true;
    // The open chat's copy is written back by the reply, so it must carry the mark too.
    if (_clientIndex == _currentClientIndex) _currentClient.isRequestForCart = true;
  }
  Show(Child(&_talk, 5), true);
  Show(Child(&_talk, 4), false);
  darkweb::ClickSound();
}

// ---- drugs for a video

int LevelManagerTrade::getRandomDrugIndex() {
  ReferanceManager* refs = ReferanceManager::Instance();
  // The level limits the choice: at level 4 with ten drugs, only indices 0 to 3 can be drawn.
  // Drugs already offered in this dialog are left out, and kMissingIndex means that none remain.
  int top = std::min(levelNumber(), refs ? static_cast<int>(refs->drugItems.size()) : 0);
  std::vector<int> left;
  for (int d = 0; d < top; ++d)
    if (std::find(randDrugIndexContain.begin(), randDrugIndexContain.end(), d) == randDrugIndexContain.end())
      left.push_back(d);
  if (left.empty()) return kMissingIndex;
  return left[Whole().engine().random().Range(0, static_cast<int>(left.size()))];
}

void LevelManagerTrade::InsufficientDrugsDialog(const Client& _client, int requiredDrug) {
  LevelManager& lm = Whole();
  ReferanceManager* refs = ReferanceManager::Instance();
  // The list remembers the drugs of one dialog only, so it starts empty each time.
  randDrugIndexContain.clear();
  platform::Object* dialog = refs ? refs->ConfirmationDialog.get() : nullptr;
  platform::Object* mainPage = Child(dialog, 0);
  platform::Object* offer = Child(dialog, 1);
  platform::Object* slots = Child(offer, 0);
  platform::Object* close = Child(offer, 1);
  // The slots are reached through the dialog, so finding them also shows that the dialog exists,
  // which the last line relies on.
  if (!slots || !close) {
    platform::log::Warning("the confirmation dialog has no offer page with slots and a close button");
    return;
  }
  int level = levelNumber();
  // Level 1 gives one offer, level 2 gives two, and from level 3 on there are three.
  int offers = level <= 2 ? level : 3;
  for (int i = 0; i < slots->transform().childCount(); ++i) {
    platform::Object* slot = Child(slots, i);
    int drug = kMissingIndex;
    // The client's own drugs fill the first slots and random ones the rest: a one-line order at
    // level 3 gives that drug and two others. Slots past the number of offers are hidden.
    if (i < offers)
      drug = i < static_cast<int>(_client.placedOrder.size()) ? static_cast<int>(_client.placedOrder[i].drugType)
                                                               : getRandomDrugIndex();
    if (drug == kMissingIndex) {
      Show(slot, false);
      continue;
    }
    DrugType type = static_cast<DrugType>(drug);
    darkweb::SetText(Child(slot, 0), "GET " + std::to_string(requiredDrug) + "G OF " + darkweb::Upper(DrugName(type)));
    const DrugItem* item = GetSelectedDrugItem(type);
    darkweb::SetPicture(Child(slot, 1), platform::Sprite::Named(item ? item->drugIcon : ""));
    // The drug and the grams are captured by value, because the loop's variables are gone by the
    // time the slot is tapped.
    darkweb::OnClick(slot, [&lm, type, requiredDrug] {
      if (RewardManager* rewards = RewardManager::Instance()) rewards->PlayVideoForDrugs(type, requiredDrug);
      lm.OnOkayButtonClicked();
    });
    Show(slot, true);
    // Recorded at once, so that a random draw for a later slot cannot repeat this drug.
    randDrugIndexContain.push_back(drug);
  }
  // Closing sends no reply, so the request stays open in the chat.
  darkweb::OnClick(close, [&lm] { lm.OnOkayButtonClicked(); });
  Show(mainPage, false);
  Show(offer, true);
  dialog->SetActive(true);
}
