// The client roster: when orders are generated and how, how deliveries, declines and a failed bribe close them,
// when closed orders retire, and the roster across a save and reload.
#include <set>

#include "city_trade_fixture.h"
#include "shell/EventManager.h"
#include "shell/GameManager.h"

namespace {

using trade_testing::TradeCity;
using D = DrugType;

// Fills and inspects the client manager's roster in simulated time, with real levels, money and
// deliveries around it. A test either lets the game make its own timed batches after
// StartGenerating, or forces one with RunBatch. Clients are addressed by their index in
// cm->AllClients, so entries pushed by hand and entries made by the game share one order that the
// checks rely on. Gold classification keeps a static count outside the roster, which outlives a
// scene reload, so the order of ClassifyOrder calls matters as much as their arguments.
class ClientRoster : public TradeCity {
 protected:
  // Opens the gate for timed generation: while this flag is false, 120 seconds pass without an
  // order. RunBatch does not depend on it.
  void StartGenerating() { dm->isPlayerReceiveItsFirstOrderFromSupplier = true; }
  // Returns an entry by value and leaves the roster alone; the caller pushes it. Without an order
  // argument the entry has a status but no lines, which is enough for tests that look at
  // identities or retirement.
  Client Entry(const std::string& name, Gender g, ClientOrderStatus s, std::vector<SellableDrug> order = {}) {
    Client c;
    c.name = name;
    c.characterGender = g;
    c.clientOrderStatus = s;
    c.placedOrder = std::move(order);
    return c;
  }
  // Starts the order coroutine directly, so neither the first pick-up flag nor the new-order limit
  // holds it back, then steps 1.5 s so that the batch has finished before the caller checks the
  // roster. Reading the roster without that step could see a half-made batch.
  void RunBatch() {
    cm->StartRoutine(cm->CreateClientOrders());
    engine->StepSeconds(1.5);
  }
  std::vector<std::string> Names() {
    std::vector<std::string> out;
    for (const Client& c : cm->AllClients) out.push_back(c.name);
    return out;
  }
  int Count(ClientOrderStatus s) {
    int n = 0;
    for (const Client& c : cm->AllClients) n += c.clientOrderStatus == s;
    return n;
  }
};

TEST_F(ClientRoster, NoOrderIsEverMadeBeforeTheFirstPickUp) {
  // A long wait by design: with the flag set, the first batch is there within 6 s, so an empty
  // roster after 120 s shows the gate and not a slow timer.
  engine->StepSeconds(120);
  EXPECT_TRUE(cm->AllClients.empty());
}

TEST_F(ClientRoster, AtLevelOneTheFirstBatchIsTwoOrdersOfTwoGramsAndIsAnnouncedOnce) {
  StartGenerating();
  engine->StepSeconds(6);
  ASSERT_EQ(cm->AllClients.size(), 2u);
  for (const Client& c : cm->AllClients) {
    EXPECT_EQ(c.clientOrderStatus, ClientOrderStatus::NewOrder);
    ASSERT_EQ(c.placedOrder.size(), 1u) << "one drug try at level 1";
    EXPECT_EQ(c.placedOrder[0].drugType, D::Marijuana) << "only the first drug is unlocked";
    EXPECT_EQ(c.placedOrder[0].quantity, 2);
    EXPECT_TRUE(c.placedOrder[0].lastStorageInfo.empty());
  }
  EXPECT_EQ(Names(), (std::vector<std::string>{"Rico", "Mia"})) << "identities from the pool in order";
  engine->StepSeconds(10);
  EXPECT_EQ(cm->AllClients.size(), 2u) << "two new orders are above the level's new-order limit of 1";
  for (const Client& c : cm->AllClients) EXPECT_TRUE(c.isMobileNotificationSent);
}

TEST_F(ClientRoster, BatchesStartOnlyWhileNewOrdersAreWithinTheLimit) {
  lm->_globalLevelNumber = 2;  // new-order limit 2
  for (int i = 0; i < 3; ++i) {
    // Identities come from the pool because the game drops entries whose name has no figure, which
    // would upset the counts below.
    const ClientPersonalInfo& who = cm->UnActiveClients[i];
    cm->AllClients.push_back(Entry(who.name, who.gender, ClientOrderStatus::NewOrder, {Line(D::Marijuana, 2)}));
  }
  StartGenerating();
  engine->StepSeconds(20);
  EXPECT_EQ(cm->AllClients.size(), 3u) << "three new orders, limit 2: no batch";
  // Closing one order takes the new orders from 3 to 2. The limit is inclusive, so 2 against a
  // limit of 2 lets a batch start, while 3 did not. The closed client stays in the roster, so the
  // size grows from 3 to at least 5.
  cm->AllClients[0].clientOrderStatus = ClientOrderStatus::ClosedOrder;
  engine->StepSeconds(8);
  EXPECT_GE(cm->AllClients.size(), 5u) << "two new orders: a batch of two or three";
}

TEST_F(ClientRoster, ABatchFindsNobodyWhenThePoolIsUsedUpAndBusy) {
  // With five identities and all five in the roster, a batch can neither add a client nor, while
  // they have new or active orders, reuse one.
  cm->UnActiveClients.resize(5);
  for (int i = 0; i < 5; ++i)
    cm->AllClients.push_back(Entry(cm->UnActiveClients[i].name, cm->UnActiveClients[i].gender,
                                   i % 2 ? ClientOrderStatus::ActiveOrder : ClientOrderStatus::NewOrder,
                                   {Line(D::Marijuana, 2)}));
  std::vector<Client> before = cm->AllClients;
  RunBatch();
  ASSERT_EQ(cm->AllClients.size(), 5u);
  for (std::size_t i = 0; i < before.size(); ++i)
    EXPECT_EQ(cm->AllClients[i].clientOrderStatus, before[i].clientOrderStatus);

  // Index 3 is odd and so held an active order. Status None with no lines makes it the one free
  // client, and the batch must fill this entry in place since the pool has no unused name.
  cm->AllClients[3].clientOrderStatus = ClientOrderStatus::None;
  cm->AllClients[3].placedOrder.clear();
  RunBatch();
  EXPECT_EQ(cm->AllClients[3].clientOrderStatus, ClientOrderStatus::NewOrder) << "a free client is reused";
  EXPECT_EQ(cm->AllClients[3].placedOrder.size(), 1u);
}

TEST_F(ClientRoster, NewEntriesTakeIdentitiesNotYetInTheRoster) {
  // The roster below holds the first and third identities. Taking the next one by roster size
  // would go wrong: size 2 points at Dante, who is already in. The batch has to search by name,
  // which gives Mia and then Zoe.
  cm->UnActiveClients = {
      {"Rico", Gender::Male}, {"Mia", Gender::Female}, {"Dante", Gender::Male}, {"Zoe", Gender::Female}};
  // Mia's entry was dropped once (her figure was missing): the roster holds the first and third identities.
  cm->AllClients.push_back(Entry("Rico", Gender::Male, ClientOrderStatus::ActiveOrder));
  cm->AllClients.push_back(Entry("Dante", Gender::Male, ClientOrderStatus::ActiveOrder));
  RunBatch();
  EXPECT_EQ(Names(), (std::vector<std::string>{"Rico", "Dante", "Mia", "Zoe"}));
  std::vector<std::string> names = Names();
  std::set<std::string> unique(names.begin(), names.end());
  EXPECT_EQ(unique.size(), cm->AllClients.size());
}

TEST_F(ClientRoster, EntriesWithoutAFigureLeaveTheRosterOnce) {
  cm->AllClients.push_back(Entry("Rico", Gender::Male, ClientOrderStatus::ActiveOrder));
  // Ghost and Shade stand next to each other on purpose: a removal loop that steps on after
  // erasing one entry would skip the second. Rico and Mia on either side must keep their order.
  cm->AllClients.push_back(Entry("Ghost", Gender::Male, ClientOrderStatus::ActiveOrder));
  cm->AllClients.push_back(Entry("Shade", Gender::Female, ClientOrderStatus::ActiveOrder));
  cm->AllClients.push_back(Entry(" Mia ", Gender::Female, ClientOrderStatus::ActiveOrder));  // names are trimmed
  StartGenerating();
  engine->StepSeconds(8);
  std::vector<std::string> names = Names();
  ASSERT_GE(names.size(), 2u);
  EXPECT_EQ(names[0], "Rico");
  EXPECT_EQ(names[1], " Mia ");
  EXPECT_TRUE(log_.Contains("'Ghost' has no figure"));
  // Compares figures instead of raw names. " Mia " and "Mia" are different strings but lead to the
  // same figure, so a set of names would miss a duplicate that the set of figures catches.
  std::set<std::string> figures;
  for (const Client& c : cm->AllClients) {
    EXPECT_NE(c.name, "Ghost");
    EXPECT_NE(c.name, "Shade");
    figures.insert(ClientManager::FigureResource(c.name, c.characterGender));
  }
  EXPECT_EQ(figures.size(), cm->AllClients.size()) << "a later batch does not add Mia a second time";
}

TEST_F(ClientRoster, GoldIsForSeveralLinesAndForTheRunsFirstSixAndThenTwelveGramOrder) {
  using L = std::vector<SellableDrug>;
  // These calls change shared state and must stay in this order. The 12 g order comes too early
  // and is Normal; the first 6 g order is Gold and raises the count to 1; the next 6 g order is
  // Normal again. The two-line order is Gold by its size and leaves the count at 1.
  EXPECT_EQ(ClientManager::ClassifyOrder(L{Line(D::Heroin, 12)}), ClientType::Normal) << "12 g before any 6 g";
  EXPECT_EQ(ClientManager::ClassifyOrder(L{Line(D::Heroin, 6)}), ClientType::Gold);
  EXPECT_EQ(ClientManager::ClassifyOrder(L{Line(D::Heroin, 6)}), ClientType::Normal);
  EXPECT_EQ(ClientManager::ClassifyOrder(L{Line(D::Heroin, 2), Line(D::Molly, 2)}), ClientType::Gold);
  EXPECT_EQ(ClientManager::clientGoldCount, 1);

  lm->OnRestartBtnClick();  // a scene reload in the same run of the app
  engine->Step(2);
  Bind();
  EXPECT_EQ(ClientManager::clientGoldCount, 1);
  // The count of 1 survived the reload, so this 12 g order is the one that turns Gold and moves
  // the count to 2. After that neither a single 6 g nor a single 12 g line is Gold.
  EXPECT_EQ(ClientManager::ClassifyOrder(L{Line(D::Heroin, 12)}), ClientType::Gold);
  EXPECT_EQ(ClientManager::ClassifyOrder(L{Line(D::Heroin, 6)}), ClientType::Normal);
  EXPECT_EQ(ClientManager::ClassifyOrder(L{Line(D::Heroin, 12)}), ClientType::Normal);
  EXPECT_EQ(ClientManager::clientGoldCount, 2);

  Relaunch();
  EXPECT_EQ(ClientManager::clientGoldCount, 0) << "a new run of the app";
}

TEST_F(ClientRoster, ADeliveryPaysTheOrderAndTheRpOfTheLevelItWasDeliveredAt) {
  refs->mainMenuPanel->SetActive(false);  // the order-complete screen waits while a pop-up shows
  lm->_globalLevelNumber = 7;  // 40 RP; this delivery reaches the level's target of 35
  // One short of the target: this delivery makes it 35, which raises the level to 8 and starts the
  // count again at 0, while the total goes on from 90 to 91.
  cm->currentCompleteOrders = 34;
  cm->totalCompleteOrders = 90;
  lm->totalNumberExperience(100);
  pm->totalPlayerMoney = 1000;
  std::vector<SellableDrug> order = {Line(D::Bath_salts, 10), Line(D::Heroin, 5)};  // 10 x 30 + 5 x 40
  int c = AddActiveClient("Rico", order);
  ClientModel& figure = ServeClient(c);
  dm->drugIndeliveryBox = order;
  // Both flags start as true so that the checks for false below prove the delivery resets them.
  cm->AllClients[c].isClientGenerated = cm->AllClients[c].isMobileNotificationSent = true;

  // The event does its bookkeeping before it returns: status, box, counters and level are checked
  // without a step. Money and RP follow later, so the order's 300 + 200 = 500 must still be
  // missing here and 0.6 s on, and be there after 5.1 s.
  EventManager::CallClientOrderComplete(order, c, 0);
  const Client& entry = cm->AllClients[c];
  EXPECT_EQ(entry.clientOrderStatus, ClientOrderStatus::ClosedOrder);
  EXPECT_TRUE(entry.placedOrder.empty());
  EXPECT_FALSE(entry.isClientGenerated);
  EXPECT_FALSE(entry.isMobileNotificationSent);
  EXPECT_TRUE(dm->drugIndeliveryBox.empty());
  EXPECT_TRUE(figure.isOrderdeliverd);
  EXPECT_TRUE(cm->_isOrderAccepted);
  EXPECT_EQ(cm->totalCompleteOrders, 91);
  EXPECT_EQ(lm->levelNumber(), 8) << "the level rose";
  EXPECT_EQ(cm->currentCompleteOrders, 0);
  EXPECT_EQ(pm->totalPlayerMoney, 1000) << "paid at the end of the order-complete screen";
  engine->StepSeconds(0.6);
  EXPECT_EQ(pm->totalPlayerMoney, 1000);
  engine->StepSeconds(4.5);
  EXPECT_EQ(pm->totalPlayerMoney, 1500);
  EXPECT_EQ(lm->totalNumberExperience(), 140) << "40 RP of level 7, not 80 of level 8";
}

TEST_F(ClientRoster, DecliningCostsRpAndAFailedBribeClosesEveryActiveOrderWithout) {
  refs->mainMenuPanel->SetActive(false);  // the order-complete screen waits while a pop-up shows
  lm->_globalLevelNumber = 5;
  lm->totalNumberExperience(120);
  pm->totalPlayerMoney = 300;
  int a = AddActiveClient("Rico", {Line(D::Molly, 4)});
  ServeClient(a);
  // A decline costs 50 RP at this level. The first one is charged when its screen ends, the second
  // and third at once: 120, 70, 20. The first charge then comes due and would give -30, which is
  // held at 0.
  cm->OrderDeclineByPlayer(a, 0);
  EXPECT_EQ(cm->AllClients[a].clientOrderStatus, ClientOrderStatus::ClosedOrder);
  EXPECT_FALSE(cm->_isOrderAccepted);
  EXPECT_EQ(lm->totalNumberExperience(), 120) << "taken at the end of its order-complete screen";
  EXPECT_EQ(pm->totalPlayerMoney, 300);
  cm->OrderDeclineByPlayer(a, 0);
  EXPECT_EQ(lm->totalNumberExperience(), 70) << "taken at once while the first screen runs";
  cm->OrderDeclineByPlayer(a, 0);
  EXPECT_EQ(lm->totalNumberExperience(), 20);
  engine->StepSeconds(4);
  EXPECT_EQ(lm->totalNumberExperience(), 0) << "RP never below 0";
  EXPECT_EQ(pm->totalPlayerMoney, 300);

  int b = AddActiveClient("Mia", {Line(D::Molly, 4)});
  int c = AddActiveClient("Dante", {Line(D::Heroin, 2)});
  cm->AllClients.push_back(Entry("Zoe", Gender::Female, ClientOrderStatus::NewOrder, {Line(D::Heroin, 2)}));
  // A figure built by hand for Mia, entered in the three places that track a client in the street:
  // the active figures, the selected orders and the standing locations. Dante gets none, so the
  // test also covers an active order without a figure.
  platform::Object& placed = engine->CreateObject("Mia_Male");
  ClientModel& figure = placed.AddComponent<ClientModel>();
  figure.clientIndex = b;
  figure.standingLocation = "1_4";
  cm->allActiveClients.push_back(&placed);
  cm->selectedClientsForOders.push_back(SelectedClientOrder{b, 1, 4, &placed});
  cm->AddClientStandingLocationName("1_4");
  // RP fell to 0 above, where a further charge could not be seen; 60 makes a wrong deduction
  // visible.
  lm->totalNumberExperience(60);

  cm->OrderDeclineDueToPolice();
  EXPECT_EQ(cm->AllClients[b].clientOrderStatus, ClientOrderStatus::ClosedOrder);
  EXPECT_EQ(cm->AllClients[c].clientOrderStatus, ClientOrderStatus::ClosedOrder);
  EXPECT_TRUE(cm->AllClients[c].placedOrder.empty());
  EXPECT_EQ(cm->AllClients.back().clientOrderStatus, ClientOrderStatus::NewOrder) << "a new order is not active";
  EXPECT_EQ(lm->totalNumberExperience(), 60);
  EXPECT_TRUE(figure.isOrderdeliverd);
  EXPECT_TRUE(cm->clientStandingPoint.empty());
  EXPECT_EQ(cm->lostActiveOrdersOnBust, 2) << "counted for the bust text";
  EXPECT_EQ(cm->GetRemainingClients(), 0) << "the figures left the bookkeeping";
  EXPECT_TRUE(cm->allActiveClients.empty());
  EXPECT_TRUE(figure._goToHidePoint) << "walks off without a reaction";
  EXPECT_EQ(placed.tag, "Untagged");
}

TEST_F(ClientRoster, ClosedOrdersRetireAtTheThirdExitAndThenEverySecond) {
  // Closed just before exit k -> the exit at which the client has no order any more.
  const std::map<int, int> want = {{1, 5}, {2, 5}, {3, 5}, {4, 7}, {5, 7}, {6, 9}, {7, 9}};
  // The table fits a sweep at exits 3, 5, 7 and 9 that notes a closed order at one sweep and
  // retires it at the next. Closed before exit 4, it is noted at 5 and retired at 7; closed before
  // exit 3, it is noted at 3 and retired at 5.
  for (auto [closedBefore, retiredAt] : want) {
    SCOPED_TRACE("closed before exit " + std::to_string(closedBefore));
    cm->AllClients = {Entry("Rico", Gender::Male, ClientOrderStatus::ActiveOrder)};
    // The noted clients and the exit count live in the manager, so both are reset, or one round
    // would shift the exits of the next.
    cm->closedOrderClients.clear();
    cm->_darkWebExitButtonClickCount = 0;
    int retired = 0;
    // The loop ends at the first retirement. If none comes within 12 exits, retired stays 0 and
    // matches no row of the table.
    for (int exit = 1; exit <= 12 && !retired; ++exit) {
      if (exit == closedBefore) cm->AllClients[0].clientOrderStatus = ClientOrderStatus::ClosedOrder;
      cm->ChangeClientOrderStatus();
      if (cm->AllClients[0].clientOrderStatus == ClientOrderStatus::None) retired = exit;
    }
    EXPECT_EQ(retired, retiredAt);
  }
}

TEST_F(ClientRoster, TwoMinutesAtLevelTwoWithFourIdentities) {
  cm->UnActiveClients.resize(4);
  lm->_globalLevelNumber = 2;
  StartGenerating();
  engine->StepSeconds(120);
  ASSERT_FALSE(cm->AllClients.empty());
  EXPECT_LE(cm->AllClients.size(), 4u);
  std::set<std::string> names;
  bool sixGramGoldGiven = false;  // nobody accepts, so roster order is the order the orders were made in
  for (const Client& c : cm->AllClients) {
    names.insert(c.name + GenderName(c.characterGender));
    if (c.clientOrderStatus != ClientOrderStatus::NewOrder) continue;
    ASSERT_GE(c.placedOrder.size(), 1u);
    EXPECT_LE(c.placedOrder.size(), 2u);
    // Repeats the classification rule from outside: a single 6 g line is Gold the first time and
    // Normal later. An order of two lines is Gold anyway and does not use up that first time, so
    // it must not set the flag.
    bool firstSixGrams = c.placedOrder.size() == 1 && c.placedOrder[0].quantity == 6 && !sixGramGoldGiven;
    sixGramGoldGiven = sixGramGoldGiven || firstSixGrams;
    EXPECT_EQ(c.clientType == ClientType::Gold, c.placedOrder.size() > 1 || firstSixGrams) << c.name;
    for (const SellableDrug& l : c.placedOrder) {
      EXPECT_LE(static_cast<int>(l.drugType), 1) << "level 2 asks for the first two drugs";
      EXPECT_TRUE(l.quantity == 6 || l.quantity == 4 || l.quantity == 2) << l.quantity;
    }
    EXPECT_TRUE(c.isMobileNotificationSent) << c.name << " announced";
  }
  EXPECT_EQ(names.size(), cm->AllClients.size());
}

TEST_F(ClientRoster, TheRosterComesBackAfterASaveAndReloadAndIsAnnouncedAgain) {
  StartGenerating();
  engine->StepSeconds(10);
  ASSERT_EQ(cm->AllClients.size(), 2u);
  cm->AllClients[0].chat.push_back(Talk{"Yo, I need 2 g Marijuana", "On my way."});
  cm->totalCompleteOrders = 3;
  cm->currentCompleteOrders = 1;
  ASSERT_TRUE(lm->saveGameInternally());
  // A copy, because the restart replaces the roster it is compared with.
  std::vector<Client> saved = cm->AllClients;

  // Set before the restart so that the scene comes up from the save instead of as a new game.
  GameManager::Instance().isCountinueButtonpressed = true;
  lm->OnRestartBtnClick();
  engine->Step(2);
  Bind();
  EXPECT_TRUE(dm->isPlayerReceiveItsFirstOrderFromSupplier) << "a loaded game counts as past the first pick-up";
  ASSERT_EQ(cm->AllClients.size(), saved.size());
  for (std::size_t i = 0; i < saved.size(); ++i) {
    EXPECT_EQ(cm->AllClients[i].name, saved[i].name);
    EXPECT_EQ(cm->AllClients[i].clientOrderStatus, saved[i].clientOrderStatus);
    EXPECT_EQ(Sum(cm->AllClients[i].placedOrder), Sum(saved[i].placedOrder));
    // The announcement mark is not carried over, which is why the loaded new orders are announced
    // again within the next 10 s.
    EXPECT_FALSE(cm->AllClients[i].isMobileNotificationSent);
  }
  EXPECT_EQ(cm->AllClients[0].chat.size(), 1u);
  EXPECT_EQ(cm->totalCompleteOrders, 3);
  EXPECT_EQ(cm->currentCompleteOrders, 1);

  engine->StepSeconds(10);
  std::set<std::string> names;
  for (const Client& c : cm->AllClients) {
    names.insert(c.name);
    if (c.clientOrderStatus == ClientOrderStatus::NewOrder) {
      EXPECT_TRUE(c.isMobileNotificationSent) << c.name;
    }
  }
  EXPECT_EQ(names.size(), cm->AllClients.size()) << "no identity twice";
}

}  // namespace
