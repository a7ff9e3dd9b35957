/*
 * Runs the roster of clients from new order to closed order. A routine started on enable waits for
 * the first supplier delivery, then loops: it tops up new orders, gets active ones placed in the
 * world and announces new ones on the phone. Deliveries, refusals and police busts close orders
 * and drop the placement records, which makes those entries free for the next batch. Clients are
 * known by their index in AllClients, so code that waits between frames must check an index again
 * before using it.
 */
#include "trade/ClientManager.h"

#include <algorithm>
#include <cctype>

#include "platform/log.h"
#include "platform/random.h"
#include "shell/AnalyticsEventManager.h"
#include "shell/EventManager.h"
#include "shell/LevelManager.h"
#include "shell/MobileManager.h"
#include "shell/ReferanceManager.h"
#include "trade/ClientModel.h"
#include "trade/DrugsManager.h"
#include "world/CharacterSkills.h"

namespace {

// The gold count belongs to one run of the app.
const bool kGoldCountReset = (platform::ProcessState::OnReset([] { ClientManager::clientGoldCount = 0; }), true);

// The character is taken as unsigned because isspace is undefined for negative values. In a string
// of spaces the two ends cross, which the last comparison turns into an empty result.
std::string Trim(const std::string& s) {
  auto notSpace = [](unsigned char c) { return !std::isspace(c); };
  auto b = std::find_if(s.begin(), s.end(), notSpace);
  auto e = std::find_if(s.rbegin(), s.rend(), notSpace).base();
  return b < e ? std::string(b, e) : std::string();
}

// A free entry has no order running and may be given a new one; new and active orders must not be
// overwritten.
bool IsFree(const Client& c) {
  return c.clientOrderStatus == ClientOrderStatus::ClosedOrder || c.clientOrderStatus == ClientOrderStatus::None;
}

}  // namespace

void ClientManager::OnEnabled() {
  (void)kGoldCountReset;
  EM_ADD(EventManager::ClientOrderComplete, OrderRecivedByClient);
  EM_ADD(EventManager::PlayerLevelIncrease, SetDataOnPlayerLevelIncrease);
  EM_ADD(EventManager::SupplierOrderRecived, CheckForSupplierOrderRecived);
  StartRoutine(ClientGenerationChecking());
}

void ClientManager::OnDisabled() {
  EM_REMOVE(EventManager::ClientOrderComplete, OrderRecivedByClient);
  EM_REMOVE(EventManager::PlayerLevelIncrease, SetDataOnPlayerLevelIncrease);
  EM_REMOVE(EventManager::SupplierOrderRecived, CheckForSupplierOrderRecived);
  // Stops the generation loop and any batch it started, so nothing touches the roster while
  // disabled. Enabling again starts a new loop from its waiting stage.
  StopAllRoutines();
}

void ClientManager::OnFirstRun() { closedOrderClients.clear(); }

// This count is per level; totalCompleteOrders runs on.
void ClientManager::SetDataOnPlayerLevelIncrease() { currentCompleteOrders = 0; }

void ClientManager::CheckForSupplierOrderRecived(int _supplierIndex) { (void)_supplierIndex; }

// ---- counts

int ClientManager::GetTotalActiveClients() const {
  return static_cast<int>(std::count_if(AllClients.begin(), AllClients.end(), [](const Client& c) {
    return c.clientOrderStatus == ClientOrderStatus::ActiveOrder;
  }));
}

// Entries with status None fall in none of the three counts, so the sum can be smaller than the
// roster.
void ClientManager::AmountOfOrders(int& _newOrders, int& _activeOrders, int& _closedOrders) const {
  _newOrders = _activeOrders = _closedOrders = 0;
  for (const Client& c : AllClients) {
    if (c.clientOrderStatus == ClientOrderStatus::NewOrder) ++_newOrders;
    if (c.clientOrderStatus == ClientOrderStatus::ActiveOrder) ++_activeOrders;
    if (c.clientOrderStatus == ClientOrderStatus::ClosedOrder) ++_closedOrders;
  }
}

// Returns the first row of the drug table whose level reaches the difficulty, so the table's order
// matters. With levels 1, 2, 4 and difficulty 3 the result is row 2; when no row reaches it,
// kMissingIndex.
int ClientManager::GetDrugTypeByDeifficulty() const {
  ReferanceManager* refs = ReferanceManager::Instance();
  LevelManager* lm = LevelManager::Instance();
  if (!refs || !lm) return kMissingIndex;
  int difficulty = lm->GetDifficultyLevel();
  for (int i = 0; i < static_cast<int>(refs->drugItems.size()); ++i)
    if (refs->drugItems[i].difficultyLevel >= difficulty) return i;
  return kMissingIndex;
}

// More than one line is always gold. A single line may advance clientGoldCount, so calling this
// twice for one order can give different answers. A 12 g line before any 6 g line stays normal.
ClientType ClientManager::ClassifyOrder(const std::vector<SellableDrug>& lines) {
  if (lines.size() > 1) return ClientType::Gold;
  if (lines.size() == 1) {
    // The first two gold clients of a run come from one-line orders of exactly 6 g and then 12 g.
    int grams = lines[0].quantity;
    if (grams == 6 && clientGoldCount == 0) {
      clientGoldCount = 1;
      return ClientType::Gold;
    }
    if (grams == 12 && clientGoldCount == 1) {
      clientGoldCount = 2;
      return ClientType::Gold;
    }
  }
  return ClientType::Normal;
}

// ---- generation

std::string ClientManager::FigureResource(const std::string& name, Gender gender) {
  // The trimmed name and the gender form the path: " Sam " and Male give "DrugClients/Sam_Male".
  // The batch code also compares these paths to tell whether an identity is already taken.
  return "DrugClients/" + Trim(name) + "_" + GenderName(gender);
}

void ClientManager::RemoveClientsWithoutFigure() {
  platform::Engine& e = engine();
  auto missing = [&](const Client& c) {
    // The name comes from the saved roster: only a plain name of the figure catalogue is kept.
    bool gone = !IsSafeFigureName(Trim(c.name)) || !e.HasResource(FigureResource(c.name, c.characterGender));
    if (gone) platform::log::Warning("client '" + c.name + "' has no figure and leaves the roster");
    return gone;
  };
  // Erasing moves later entries down, so roster indices taken before this may now mean another
  // client. CreateClientOrders compares name and gender for that reason.
  AllClients.erase(std::remove_if(AllClients.begin(), AllClients.end(), missing), AllClients.end());
}

// Fills two parallel lists: copies[n] is the client found at AllClients[indices[n]]. The copies
// are snapshots, so changes must go through the index.
void ClientManager::CopyOrders(ClientOrderStatus status, std::vector<Client>& copies, std::vector<int>& indices) const {
  // Copies are assigned over the kept ones, whose strings and lists keep their room: a pass of the generation loop
  // with an unchanged roster allocates nothing.
  std::size_t n = 0;
  indices.clear();
  for (int i = 0; i < static_cast<int>(AllClients.size()); ++i) {
    if (AllClients[i].clientOrderStatus != status) continue;
    if (n < copies.size())
      copies[n] = AllClients[i];
    else
      copies.push_back(AllClients[i]);
    indices.push_back(i);
    ++n;
  }
  // Cuts off copies left from an earlier pass that found more clients.
  copies.resize(n);
}

// Has a waiting stage, a one-time cleanup and then the endless loop. Managers are fetched again
// after waits, as they may have changed or gone in the meantime.
platform::Routine ClientManager::ClientGenerationChecking() {
  co_await platform::NextFrame{};
  for (;;) {
    DrugsManager* dm = DrugsManager::Instance();
    // Polled every 5 s; until the player has received a first supplier order there are no clients
    // at all.
    if (dm && dm->isPlayerReceiveItsFirstOrderFromSupplier) break;
    co_await platform::Seconds{5};
  }
  // An empty roster gets its first batch at once; one that already has entries goes straight to
  // the cleanup and is topped up by the loop.
  if (AllClients.empty()) StartRoutine(CreateClientOrders());
  co_await platform::Seconds{2};
  RemoveClientsWithoutFigure();
  for (;;) {
    // While the dark web panel is open the loop holds here and looks again every second, so no
    // pass starts during that time.
    for (LevelManager* lm = LevelManager::Instance(); lm && lm->isDarkWebPanelOpen; lm = LevelManager::Instance())
      co_await platform::Seconds{1};

    CopyOrders(ClientOrderStatus::NewOrder, newClientOrderList, newClientOrderIndices);
    CopyOrders(ClientOrderStatus::ActiveOrder, activeClientList, activeClientIndices);
    bool anyActive = !activeClientList.empty();
    std::vector<int>& copied = announceIndices_;
    copied.assign(newClientOrderIndices.begin(), newClientOrderIndices.end());
    if (anyActive) {
      // Existing placement records mean the clients were already placed, so just missing figures
      // are looked for; with none, placement starts from scratch.
      if (!selectedClientsForOders.empty())
        CheckForMissingClientModle();
      else
        StartRoutine(GoToGetOrder());
    }

    LevelManager* lm = LevelManager::Instance();
    int newLimit = lm ? lm->clientOrderLimit().newOrderClientsLimit : 0;
    // The limit is a refill mark, not a cap: with a limit of 3, three waiting orders still bring
    // another batch and four do not. Without a level manager the limit is 0, so just an empty list
    // asks for one.
    if (newClientOrderList.empty() || static_cast<int>(newClientOrderList.size()) <= newLimit) {
      StartRoutine(CreateClientOrders());
      co_await platform::NextFrame{};
    }
    co_await platform::NextFrame{};

    // Orders created just now are announced in a later pass.
    lm = LevelManager::Instance();
    if (lm && lm->canShowMobile()) {
      int unannounced = 0;
      // The roster may have shrunk during the frames waited since the indices were copied, hence
      // the bounds check.
      for (int i : copied)
        if (i < static_cast<int>(AllClients.size()) && !AllClients[i].isMobileNotificationSent) ++unannounced;
      if (unannounced > 0) {
        // Each announced order is flagged, so the next pass does not count it again; the whole
        // group goes into one notification.
        for (int i : copied)
          if (i < static_cast<int>(AllClients.size())) AllClients[i].isMobileNotificationSent = true;
        if (MobileManager* phone = MobileManager::Instance())
          phone->ShowMobileClientNotification(unannounced, std::to_string(unannounced) + " " + textOnPhoneForClient);
      }
    }

    // With an active order the next pass comes after a random 10 to 20 s, otherwise after 5 s.
    float wait = anyActive ? static_cast<float>(engine().random().Range(10, 20)) : 5.0f;
    co_await platform::Seconds{wait};
  }
}

// Works in two phases spread over frames: first it reserves roster entries and draws their drugs,
// then it writes the orders. Between the phases a new entry is already in the roster with status
// NewOrder but has no order lines yet.
platform::Routine ClientManager::CreateClientOrders() {
  LevelManager* lm = LevelManager::Instance();
  ReferanceManager* refs = ReferanceManager::Instance();
  if (!lm || !refs || refs->drugItems.empty()) co_return;
  // Level 1 always asks for two orders; later levels take the number from the level manager.
  int n = lm->levelNumber() == 1 ? 2 : lm->OrderGenerationSequence();
  int k = GetDrugTypeByDeifficulty() % static_cast<int>(refs->drugItems.size());

  std::vector<int> freeClients;
  // Collected before entries are added. New entries go to the end, so adding them does not shift
  // these indices.
  for (int i = 0; i < static_cast<int>(AllClients.size()); ++i)
    if (IsFree(AllClients[i])) freeClients.push_back(i);
  co_await platform::NextFrame{};

  // A batch cannot be larger than the pool of identities.
  n = std::min(n, static_cast<int>(UnActiveClients.size()));
  struct Chosen {
    int index;
    std::string name;
    Gender gender;
    std::vector<DrugType> drugs;
  };
  std::vector<Chosen> chosen;
  std::size_t nextFree = 0;
  for (int order = 0; order < n; ++order) {
    int index = -1;
    // The roster grows until it is as long as the pool; after that, free entries are used again.
    // With a pool of 10 and a roster of 9, the first order can add a client and the second needs a
    // free one.
    if (AllClients.size() < UnActiveClients.size()) {
      // The next identity not yet in the roster, so that no two entries share a figure.
      for (const ClientPersonalInfo& who : UnActiveClients) {
        std::string figure = FigureResource(who.name, who.gender);
        bool taken = std::any_of(AllClients.begin(), AllClients.end(),
                                 [&](const Client& c) { return FigureResource(c.name, c.characterGender) == figure; });
        if (taken) continue;
        Client fresh;
        fresh.name = who.name;
        fresh.characterGender = who.gender;
        // Set at once, so another batch does not see the entry as free.
        fresh.clientOrderStatus = ClientOrderStatus::NewOrder;
        AllClients.push_back(fresh);
        index = static_cast<int>(AllClients.size()) - 1;
        break;
      }
    }
    // Each free entry is used at most once per batch, because nextFree moves past it.
    if (index < 0 && nextFree < freeClients.size()) index = freeClients[nextFree++];
    if (index < 0) break;  // nobody left for the rest of this batch
    // Name and gender are kept beside the index so the second phase can tell whether it still
    // points to the same client.
    chosen.push_back(Chosen{index, AllClients[index].name, AllClients[index].characterGender, {}});

    int tries = lm->MaximumItemTypeOrder();
    // The number of tries is the upper limit of lines, not the exact number. A drug already drawn
    // uses up its try: three tries drawing 1, 1, 0 give two lines.
    for (int t = 0; t < tries; ++t) {
      DrugType drug = static_cast<DrugType>(engine().random().Range(0, k + 1));
      std::vector<DrugType>& drugs = chosen.back().drugs;
      if (std::find(drugs.begin(), drugs.end(), drug) != drugs.end()) continue;
      drugs.push_back(drug);
      co_await platform::NextFrame{};
    }
  }

  co_await platform::NextFrame{};
  for (std::size_t c = 0; c < chosen.size(); ++c) {
    if (c > 0) co_await platform::Seconds{0.1f};
    const Chosen& pick = chosen[c];
    lm = LevelManager::Instance();
    // Waits lie between choosing and writing, and the roster can be changed in them. A pick whose
    // index is out of range or now holds someone else is dropped.
    bool stillThere = lm && pick.index < static_cast<int>(AllClients.size()) &&
                      AllClients[pick.index].name == pick.name && AllClients[pick.index].characterGender == pick.gender;
    if (!stillThere) continue;
    std::vector<SellableDrug> lines;
    for (DrugType d : pick.drugs) lines.push_back(SellableDrug{d, {}, lm->CustomerOrderQuantitySequence()});
    Client& entry = AllClients[pick.index];
    entry.clientOrderStatus = ClientOrderStatus::NewOrder;
    // Must come before the move below, which empties the lines that the classification reads.
    entry.clientType = ClassifyOrder(lines);
    entry.placedOrder = std::move(lines);
    // A reused entry may still carry the flag of its last order; clearing it lets this one be
    // announced.
    entry.isMobileNotificationSent = false;
  }
}

// ---- closing orders

void ClientManager::CloseOrder(int i) {
  if (i < 0 || i >= static_cast<int>(AllClients.size())) {
    platform::log::Warning("order closed for a client not in the roster: " + std::to_string(i));
    return;
  }
  Client& c = AllClients[i];
  c.clientOrderStatus = ClientOrderStatus::ClosedOrder;
  c.placedOrder.clear();
  c.isClientGenerated = false;
  c.isMobileNotificationSent = false;
}

// Flags the figure the level manager holds as current, which is not looked up from the client
// index.
void ClientManager::MarkCurrentFigureFinished() {
  if (LevelManager* lm = LevelManager::Instance())
    if (ClientModel* figure = lm->currentClientModle.get()) figure->isOrderdeliverd = true;
}

// Handles a delivery in a fixed order: price it, book the pay, count it, close the roster entry,
// drop the placement, then check the level.
void ClientManager::OrderRecivedByClient(const std::vector<SellableDrug>& _clientOrders, int _clientIndex,
                                         int _selectedClientsForOderIndex) {
  (void)_selectedClientsForOderIndex;
  ReferanceManager* refs = ReferanceManager::Instance();
  LevelManager* lm = LevelManager::Instance();
  int pay = 0;
  for (const SellableDrug& line : _clientOrders) {
    int d = static_cast<int>(line.drugType);
    // Each line pays grams times the drug's selling price, so 6 g at 10 gives 60. A drug outside
    // the table adds nothing.
    if (refs && d >= 0 && d < static_cast<int>(refs->drugItems.size()))
      pay += line.quantity * refs->drugItems[d].drugSellingPrice;
  }
  MarkCurrentFigureFinished();
  // The RP is that of the level the order was delivered at, even when this delivery raises the level.
  int rp = lm ? lm->RPOnEachOrder() : 0;
  // The pay is due from now: should the app stop before the screen credits it, it is credited then.
  int due = lm ? lm->AddDueOrderPay(pay, rp) : 0;
  // The callback carries just the number of the due pay and fetches the level manager when it
  // runs, half a second later.
  engine().CallDelayed(platform::Ref<platform::Object>(&object()), 0.5f, [due] {
    if (LevelManager* l = LevelManager::Instance()) l->ShowDueOrderComplete(due);
  });
  ++totalCompleteOrders;
  ++currentCompleteOrders;
  if (DrugsManager* dm = DrugsManager::Instance()) dm->OrderDeliveredToClient();
  CloseOrder(_clientIndex);
  lastClientOrderDeliverTime = static_cast<float>(engine().time().time());
  _isOrderAccepted = true;
  if (CharacterSkills* skills = CharacterSkills::Instance(); skills && skills->_limitedStamina)
    skills->checkSkillsCondition();
  RemoveClient(_clientIndex);
  DestroyClient();
  if (AnalyticsEventManager* a = AnalyticsEventManager::Instance()) a->SendEvent(24);
  // Comes last, so that pay, counters and roster already include this delivery when the level is
  // checked.
  if (lm) lm->CheckForLevelIncrease();
}

// A refusal pays 0 with the RP for a cancelled order, shown at once and not booked as due pay. The
// completed order counts and the last delivery time stay as they are.
void ClientManager::OrderDeclineByPlayer(int _clientIndex, int _selectedClientsForOderIndex) {
  (void)_selectedClientsForOderIndex;
  MarkCurrentFigureFinished();
  if (LevelManager* lm = LevelManager::Instance()) lm->ShowClientOrderComplete(0, lm->RPOnEachOrderCancle());
  CloseOrder(_clientIndex);
  _isOrderAccepted = false;
  RemoveClient(_clientIndex);
  DestroyClient();
  if (AnalyticsEventManager* a = AnalyticsEventManager::Instance()) a->SendEvent(23);
}

// Closes every active order and counts them in lostActiveOrdersOnBust, starting from 0 at each
// bust. New orders not yet accepted are kept.
void ClientManager::OrderDeclineDueToPolice() {
  lostActiveOrdersOnBust = 0;
  for (int i = 0; i < static_cast<int>(AllClients.size()); ++i)
    if (AllClients[i].clientOrderStatus == ClientOrderStatus::ActiveOrder) {
      CloseOrder(i);
      ++lostActiveOrdersOnBust;
    }
  // The busted clients walk off at once and leave the bookkeeping, so their next orders are placed anew.
  const std::vector<SelectedClientOrder> placed = selectedClientsForOders;
  for (const SelectedClientOrder& record : placed) {
    RemoveClient(record.clientIndex);
    ClientModel* figure = record.clientModle ? record.clientModle->GetComponent<ClientModel>() : nullptr;
    // The record is already removed here, so a client without a figure just has nothing to send
    // away.
    if (!figure) continue;
    figure->isOrderdeliverd = true;
    RemoveClientStandingLocationName(figure->standingLocation);
    figure->LeaveWithoutReaction();
  }
}

void ClientManager::ChangeClientOrderStatus() {
  // The sweep runs when the count is above 1. It leaves the count at 1, so the next call raises it
  // to 2 and the one after that sweeps again.
  if (_darkWebExitButtonClickCount > 1 && !AllClients.empty()) {
    _darkWebExitButtonClickCount = 0;
    // Recorded entries lose their closed status before the second loop records the ones still
    // closed, so an entry recorded in this sweep stays closed until a later one. One that got a
    // new order meanwhile is left alone.
    for (int i : closedOrderClients)
      if (i >= 0 && i < static_cast<int>(AllClients.size()) &&
          AllClients[i].clientOrderStatus == ClientOrderStatus::ClosedOrder)
        AllClients[i].clientOrderStatus = ClientOrderStatus::None;
    for (int i = 0; i < static_cast<int>(AllClients.size()); ++i)
      if (AllClients[i].clientOrderStatus == ClientOrderStatus::ClosedOrder) closedOrderClients.push_back(i);
  }
  ++_darkWebExitButtonClickCount;
}

// ---- placement bookkeeping

void ClientManager::RemoveClient(int _clientIndex) {
  // The placement records and allActiveClients are matched by position, so the same position
  // leaves both lists. The first match ends the search.
  for (std::size_t i = 0; i < selectedClientsForOders.size(); ++i) {
    if (selectedClientsForOders[i].clientIndex != _clientIndex) continue;
    selectedClientsForOders.erase(selectedClientsForOders.begin() + static_cast<std::ptrdiff_t>(i));
    if (i < allActiveClients.size()) allActiveClients.erase(allActiveClients.begin() + static_cast<std::ptrdiff_t>(i));
    break;
  }
  // Keyed by client index, so it is erased even when no placement record was found; an unknown key
  // does nothing.
  allGeneratedClients.erase(_clientIndex);
}

void ClientManager::AddClientStandingLocationName(const std::string& _name) { clientStandingPoint.push_back(_name); }

// Removes one occurrence: a name added twice stays taken until it is removed twice, and an unknown
// name is ignored.
void ClientManager::RemoveClientStandingLocationName(const std::string& _name) {
  auto it = std::find(clientStandingPoint.begin(), clientStandingPoint.end(), _name);
  if (it != clientStandingPoint.end()) clientStandingPoint.erase(it);
}
