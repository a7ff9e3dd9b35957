// Client figures in the city: where the accepted clients stand, how long they wait, how they react to the end of
// their order and leave, what a hit does, and which figure names a saved roster may ask for.
#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/animator.h"
#include "platform/fps_body.h"
#include "platform/minimap.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "shell/MobileManager.h"
#include "story/GangstersManager.h"
#include "story/MissionManager.h"
#include "story/QuestsManager.h"
#include "story/TutorialManager.h"
#include "trade/ClientWaitTimer.h"
#include "trade_loop_fixture.h"

namespace {

using trade_testing::TradeLoop;
using D = DrugType;
using S = StorageType;
using Status = ClientOrderStatus;
using platform::Vector3;

// Identities of the pool, so that every figure resource exists.
const std::vector<std::pair<std::string, Gender>> kPool = {
    {"Rico", Gender::Male},  {"Mia", Gender::Female},  {"Dante", Gender::Male},
    {"Zoe", Gender::Female}, {"Marco", Gender::Male}, {"Lena", Gender::Female}};

class ClientFigures : public TradeLoop {
 protected:
  void SetUp() override {
    TradeLoop::SetUp();
    lm->SetLevelNumber(2);
    lm->totalNumberExperience(500);
    Settle();
  }

  // Clients of the pool with an accepted order each, from the n-th identity on; returns their roster indices.
  std::vector<int> Accepted(int count, int from = 0) {
    std::vector<int> out;
    for (int k = from; k < from + count; ++k)
      out.push_back(AddActive(kPool[k].first, kPool[k].second, {Line(D::Marijuana, 4)}));
    return out;
  }
  // The placement run the exit from the dark web starts, and its end (one second per figure).
  void StartPlacement() { cm->StartRoutine(cm->GoToGetOrder()); }
  void PlaceAll(int figures) {
    StartPlacement();
    Wait(figures + 0.5);
    ASSERT_FALSE(cm->_isClientGerenationRunning);
  }
  const SelectedClientOrder* RecordOf(int clientIndex) {
    for (const SelectedClientOrder& r : cm->selectedClientsForOders)
      if (r.clientIndex == clientIndex) return &r;
    return nullptr;
  }
  static std::string Key(int area, int point) { return std::to_string(area) + "_" + std::to_string(point); }
  Vector3 PointAt(int area, int point) { return refs->clientGenrationArias[area].ariaPoints[point]->transform().position(); }
  void Occupy(int area) {
    for (std::size_t p = 0; p < refs->clientGenrationArias[area].ariaPoints.size(); ++p)
      cm->AddClientStandingLocationName(Key(area, static_cast<int>(p)));
  }
  void Free(int area) {
    for (std::size_t p = 0; p < refs->clientGenrationArias[area].ariaPoints.size(); ++p)
      cm->RemoveClientStandingLocationName(Key(area, static_cast<int>(p)));
  }

  // No clients, no figures, every point free: the next case starts afresh.
  void ClearRoster() {
    for (const auto& o : cm->allActiveClients)
      if (o) platform::Destroy(*o);
    engine->Step();
    cm->AllClients.clear();
    cm->selectedClientsForOders.clear();
    cm->allActiveClients.clear();
    cm->allGeneratedClients.clear();
    cm->clientStandingPoint.clear();
  }

  static ClientWaitTimer& TimerOf(ClientModel& f) { return *f.object().GetComponent<ClientWaitTimer>(); }
  static platform::Animator& AnimatorOf(ClientModel& f) {
    return *f.transform().GetChild(0).object().GetComponent<platform::Animator>();
  }
  static std::string State(ClientModel& f) { return std::string(AnimatorOf(f).currentState()); }
  // Seen and usable: its renderers and its behaviour are on.
  static bool Visible(ClientModel& f) {
    for (platform::Renderer* r : f.object().GetComponentsInChildren<platform::Renderer>(true))
      if (!r->enabled()) return false;
    return f.enabled();
  }
  static bool StartsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

  // The player stands beside the figure, looks at it and presses use.
  bool UseAction(ClientModel& f) {
    Approach(f);
    auto* body = refs->FirstPersonPlayer->GetComponent<platform::FirstPersonBody>();
    body->LookAt(f.transform().position() + Vector3{0, 1, 0});
    engine->Step();
    bool used = body->Use();
    engine->Step();
    return used;
  }
  int Rp() {
    Settle();
    return lm->totalNumberExperience();
  }
  MobileManager& Phone() { return *MobileManager::Instance(); }
};

// ---- placement

// Level 2 places at area 1 (8 points): four draws there, then area 0; no key twice, each figure on its point.
TEST_F(ClientFigures, TheLevelsAreaGivesHalfItsPointsBeforeTheAreaBelowAndNoPointTwice) {
  struct Case {
    const char* what;
    int level;
    int orders;
    int occupiedInArea1;  // points 0 .. n-1 of area 1 taken before the run
    std::vector<int> areas;
  };
  const std::vector<Case> cases = {
      {"level 2, three orders", 2, 3, 0, {1, 1, 1}},
      {"level 2, six orders", 2, 6, 0, {1, 1, 1, 1, 0, 0}},
      {"level 2, area 1 nearly full", 2, 4, 6, {1, 1, 0, 0}},
      {"level 1 stays in area 0", 1, 6, 0, {0, 0, 0, 0, 0, 0}},
      {"a level past the last area", 40, 2, 0, {static_cast<int>(refs->clientGenrationArias.size()) - 1,
                                                static_cast<int>(refs->clientGenrationArias.size()) - 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    lm->SetLevelNumber(c.level);
    for (int p = 0; p < c.occupiedInArea1; ++p) cm->AddClientStandingLocationName(Key(1, p));
    std::vector<int> clients = Accepted(c.orders);
    PlaceAll(c.orders);

    std::vector<int> areas;
    std::set<std::string> keys;
    for (int i : clients) {
      const SelectedClientOrder* r = RecordOf(i);
      ASSERT_NE(r, nullptr) << "client " << i << " has no figure";
      ClientModel* f = FigureOf(i);
      ASSERT_NE(f, nullptr);
      areas.push_back(r->clientAriaIndex);
      std::string key = Key(r->clientAriaIndex, r->clientStandingPointIndex);
      EXPECT_EQ(f->standingLocation, key);
      EXPECT_EQ(f->clientIndex, i);
      EXPECT_EQ(f->object().name, kPool[static_cast<std::size_t>(i)].first + "_" +
                                      (kPool[static_cast<std::size_t>(i)].second == Gender::Male ? "Male" : "Female"));
      EXPECT_EQ(f->transform().position(), PointAt(r->clientAriaIndex, r->clientStandingPointIndex));
      EXPECT_TRUE(cm->AllClients[static_cast<std::size_t>(i)].isClientGenerated);
      keys.insert(key);
    }
    EXPECT_EQ(areas, c.areas);
    EXPECT_EQ(keys.size(), clients.size()) << "two figures on one point";
    for (int p = 0; p < c.occupiedInArea1; ++p) EXPECT_EQ(keys.count(Key(1, p)), 0u) << "an occupied point was used";
    std::set<std::string> occupied(cm->clientStandingPoint.begin(), cm->clientStandingPoint.end());
    for (const std::string& k : keys) EXPECT_EQ(occupied.count(k), 1u) << k << " not marked occupied";
    ASSERT_EQ(cm->allActiveClients.size(), cm->selectedClientsForOders.size());
    for (std::size_t r = 0; r < cm->allActiveClients.size(); ++r)
      EXPECT_EQ(cm->allActiveClients[r].get(), cm->selectedClientsForOders[r].clientModle.get());

    ClearRoster();
  }
}

// Three orders at level 2: a figure a second, each invisible and inert until the player comes near.
TEST_F(ClientFigures, FiguresAppearOneSecondApartAndStayInvisibleUntilThePlayerComesNear) {
  std::vector<int> clients = Accepted(3);
  auto placed = [&] { return static_cast<int>(cm->allGeneratedClients.size()); };
  lm->ExitButtonClickFromDarkWebHomePanel();  // leaving the dark web places the accepted clients
  EXPECT_TRUE(cm->_isClientGerenationRunning);
  Wait(0.5);
  EXPECT_EQ(placed(), 1);
  Wait(1);
  EXPECT_EQ(placed(), 2);
  Wait(1);
  EXPECT_EQ(placed(), 3);
  Wait(0.6);
  EXPECT_FALSE(cm->_isClientGerenationRunning) << "the run ends a second after its last figure";

  for (int i : clients) {
    ClientModel* f = FigureOf(i);
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(Visible(*f));
    EXPECT_EQ(f->object().tag, "Usable");
    EXPECT_TRUE(StartsWith(f->animLayer, "Idle")) << f->animLayer;
    auto* item = f->object().GetComponent<platform::MapItem>();
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->shown());
    EXPECT_EQ(item->iconSprite, refs->clientsIconOnMap[0]) << "a normal client's icon";
  }
  ClientModel& first = *FigureOf(clients[0]);
  Approach(first);
  EXPECT_TRUE(Visible(first)) << "its proximity zone shows it";
  EXPECT_TRUE(first._PlayerInRange);
  EXPECT_TRUE(first._once);
  EXPECT_FALSE(Visible(*FigureOf(clients[1])));
  EXPECT_FALSE(Visible(*FigureOf(clients[2])));
}

TEST_F(ClientFigures, OnlyOneRunPlacesAtATimeNoneDuringAQuestAndAPlacedClientIsNotPlacedAgain) {
  std::vector<int> first = Accepted(2);
  StartPlacement();
  int late = Accepted(1, 2)[0];
  StartPlacement();  // while the first run goes on: nothing
  Wait(3);
  EXPECT_NE(FigureOf(first[0]), nullptr);
  EXPECT_NE(FigureOf(first[1]), nullptr);
  EXPECT_EQ(FigureOf(late), nullptr) << "the second run did not run";

  QuestsManager::Instance()->isQuestStarted = true;
  StartPlacement();
  Wait(3);
  EXPECT_EQ(FigureOf(late), nullptr) << "no placement during a quest";
  EXPECT_TRUE(cm->_isClientGerenationRunning) << "held until the quest completes";

  // The quest's completion.
  QuestsManager::Instance()->isQuestStarted = false;
  cm->_isClientGerenationRunning = false;
  StartPlacement();
  Wait(2);
  EXPECT_NE(FigureOf(late), nullptr);
  EXPECT_EQ(cm->selectedClientsForOders.size(), 3u) << "placed clients got no second figure";
  for (const auto& [name, gender] : kPool) {
    (void)gender;
    int count = 0;
    for (const auto& o : cm->allActiveClients)
      if (o && StartsWith(o->name, name + "_")) ++count;
    EXPECT_LE(count, 1) << name;
  }
}

// With every point from the level's area down occupied, the run ends and the client is placed by a later run.
TEST_F(ClientFigures, WithNoFreePointTheClientWaitsForALaterRun) {
  Occupy(0);
  Occupy(1);
  int c = Accepted(1)[0];
  StartPlacement();
  Wait(2);
  EXPECT_FALSE(cm->_isClientGerenationRunning) << "the run ended";
  EXPECT_EQ(FigureOf(c), nullptr);
  EXPECT_FALSE(cm->AllClients[static_cast<std::size_t>(c)].isClientGenerated);
  EXPECT_TRUE(cm->selectedClientsForOders.empty());
  EXPECT_EQ(cm->clientStandingPoint.size(), 16u);

  cm->RemoveClientStandingLocationName(Key(0, 5));
  StartPlacement();
  Wait(2);
  ClientModel* f = FigureOf(c);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->standingLocation, Key(0, 5)) << "the one free point";
}

// The full tutorial sends the clients to the odd points of area 0 in turn, passing over occupied ones.
TEST_F(ClientFigures, TheTutorialTakesTheOddPointsInTurn) {
  struct Case {
    std::vector<std::string> occupied;
    std::vector<std::string> keys;
  };
  const std::vector<Case> cases = {{{}, {"0_1", "0_3", "0_5"}}, {{"0_3"}, {"0_1", "0_5", "0_7"}}};
  lm->SetLevelNumber(1);
  lm->isPlayerInHouse = true;
  for (const Case& c : cases) {
    TutorialManager::Instance()->isFullTutorialIsRunning = true;
    for (const std::string& k : c.occupied) cm->AddClientStandingLocationName(k);
    std::vector<int> clients = Accepted(3);
    PlaceAll(3);
    std::vector<std::string> keys;
    for (int i : clients) keys.push_back(FigureOf(i) ? FigureOf(i)->standingLocation : "none");
    EXPECT_EQ(keys, c.keys);
    TutorialManager::Instance()->isFullTutorialIsRunning = false;
    ClearRoster();
  }
}

// A figure placed in a later run than another has its own record found by its roster index, not by its position
// among the clients copied for its run.
TEST_F(ClientFigures, LeavingTheHouseInTheTutorialMovesTheFigureByItsOwnRecord) {
  Occupy(1);
  int later = Accepted(1)[0];  // roster 0: accepted after the other was placed
  cm->AllClients[0].clientOrderStatus = Status::NewOrder;
  int earlier = Accepted(1, 1)[0];
  PlaceAll(1);
  ASSERT_NE(RecordOf(earlier), nullptr);
  EXPECT_EQ(RecordOf(earlier)->clientAriaIndex, 0);
  Free(1);
  cm->AllClients[static_cast<std::size_t>(later)].clientOrderStatus = Status::ActiveOrder;
  PlaceAll(1);
  ASSERT_NE(RecordOf(later), nullptr);
  EXPECT_EQ(RecordOf(later)->clientAriaIndex, 1);
  ClientModel& f = *FigureOf(later);
  ASSERT_EQ(f.selectedClientIndex, 0) << "first of its run's copy, while its record is the second";

  TutorialManager::Instance()->isFullTutorialIsRunning = true;
  lm->isPlayerInHouse = false;
  f.PlayerExitFromHouse(false);
  EXPECT_EQ(f.transform().position(), PointAt(0, 3)) << "moved from area 1 to point 3 of area 0";
  Vector3 before = FigureOf(earlier)->transform().position();
  FigureOf(earlier)->PlayerExitFromHouse(false);
  EXPECT_EQ(FigureOf(earlier)->transform().position(), before) << "already in area 0";
}

// Figures destroyed while their orders stay active come back at their points; a missing one is placed anew.
TEST_F(ClientFigures, TheRepairBringsBackLostFiguresAndPlacesMissingOnes) {
  std::vector<int> clients = Accepted(2);
  PlaceAll(2);
  std::string key = FigureOf(clients[0])->standingLocation;
  Vector3 where = FigureOf(clients[0])->transform().position();
  platform::Destroy(FigureOf(clients[0])->object());
  engine->Step();
  int more = Accepted(1, 2)[0];
  cm->CheckForMissingClientModle();
  ClientModel* back = FigureOf(clients[0]);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->transform().position(), where);
  EXPECT_EQ(back->standingLocation, key);
  EXPECT_EQ(RecordOf(clients[0])->clientModle.get(), &back->object());
  Wait(2);
  EXPECT_NE(FigureOf(more), nullptr) << "fewer records than active orders start a placement";
}

// ---- the wait

// Three orders at level 2 with 500 RP, left waiting: each cancels at 300 s of play with its penalty.
TEST_F(ClientFigures, AClientLeftWaitingCancelsAfterThreeHundredSecondsWithThePenalty) {
  std::vector<int> clients = Accepted(3);
  StartPlacement();
  Wait(3);
  ASSERT_EQ(cm->allGeneratedClients.size(), 3u);
  std::vector<platform::Ref<ClientModel>> figures;
  for (int i : clients) figures.emplace_back(FigureOf(i));

  Wait(295);
  for (int i : clients) EXPECT_EQ(cm->AllClients[static_cast<std::size_t>(i)].clientOrderStatus, Status::ActiveOrder);
  Wait(7);
  for (int i : clients) EXPECT_EQ(cm->AllClients[static_cast<std::size_t>(i)].clientOrderStatus, Status::ClosedOrder);
  EXPECT_TRUE(cm->selectedClientsForOders.empty());
  EXPECT_TRUE(cm->allActiveClients.empty());
  EXPECT_TRUE(cm->allGeneratedClients.empty());
  EXPECT_TRUE(cm->clientStandingPoint.empty());
  for (auto& f : figures) {
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->orderDeclined);
    EXPECT_TRUE(f->isOrderdeliverd);
    EXPECT_TRUE(StartsWith(f->animLayer, "Decline_")) << f->animLayer;
    EXPECT_NE(f->animLayer, "Decline_0");
    EXPECT_EQ(f->object().tag, "Untagged");
  }
  EXPECT_EQ(Phone().massageForMobile, "you haven't deliver the order,client has canceled it.");
  EXPECT_EQ(Phone().lastPriority, 49);
  EXPECT_EQ(Rp(), 350);
  EXPECT_FALSE(lm->isClientDeliverPanelOpen);
}

TEST_F(ClientFigures, TheWaitStandsStillWhilePausedOrWhileTheStoryHoldsTheCity) {
  struct Freeze {
    const char* what;
    std::function<void(bool)> set;
  };
  const std::vector<Freeze> freezes = {
      {"paused", [this](bool on) { lm->isGamePaused = on; }},
      {"story mission", [](bool on) { MissionManager::Instance()->isMissionStarted = on; }},
      {"quest", [](bool on) { QuestsManager::Instance()->isQuestStarted = on; }},
      {"gangster job", [](bool on) { GangstersManager::Instance()->isMissionStarted = on; }},
      {"full tutorial", [](bool on) { TutorialManager::Instance()->isFullTutorialIsRunning = on; }},
  };
  int c = Accepted(1)[0];
  PlaceAll(1);
  ClientWaitTimer& timer = TimerOf(*FigureOf(c));
  for (const Freeze& f : freezes) {
    SCOPED_TRACE(f.what);
    f.set(true);
    Wait(1.1);  // the second under way ends
    float held = timer._timer;
    Wait(120);
    EXPECT_EQ(timer._timer, held);
    f.set(false);
    Wait(10);
    EXPECT_NEAR(timer._timer, held - 10, 1.01);
  }
  EXPECT_EQ(cm->AllClients[static_cast<std::size_t>(c)].clientOrderStatus, Status::ActiveOrder)
      << "over 600 s passed, less than 300 s of them in play";
}

// A mission switches the figures off; on again, the client cancels when the rest of the wait has passed.
TEST_F(ClientFigures, AMissionSwitchesTheFiguresOffAndTheyKeepTheirRemainingWait) {
  int c = Accepted(1)[0];
  PlaceAll(1);
  ClientModel& f = *FigureOf(c);
  Wait(200 - 1.5);
  EXPECT_NEAR(TimerOf(f)._timer, 100, 1.01);

  MissionManager::Instance()->isMissionStarted = true;
  cm->GetClientDeActivate();
  EXPECT_FALSE(f.object().activeSelf());
  Wait(400);
  EXPECT_EQ(cm->AllClients[static_cast<std::size_t>(c)].clientOrderStatus, Status::ActiveOrder);
  MissionManager::Instance()->isMissionStarted = false;
  cm->GetClientActivate();
  EXPECT_TRUE(f.object().activeSelf());
  Wait(97);
  EXPECT_EQ(cm->AllClients[static_cast<std::size_t>(c)].clientOrderStatus, Status::ActiveOrder);
  Wait(5);
  EXPECT_EQ(cm->AllClients[static_cast<std::size_t>(c)].clientOrderStatus, Status::ClosedOrder);
  EXPECT_EQ(Rp(), 450);
}

// The player serving this very client when the wait ends: nothing is cancelled, and the wait does not start again.
TEST_F(ClientFigures, AWaitEndingWhileTheClientsOwnBoxIsOpenCancelsNothing) {
  int c = Accepted(1)[0];
  PlaceAll(1);
  ClientModel& f = *FigureOf(c);
  lm->currentClientModle = &f;
  lm->isClientDeliverPanelOpen = true;
  Wait(300);
  lm->isClientDeliverPanelOpen = false;
  Wait(400);
  EXPECT_EQ(cm->AllClients[static_cast<std::size_t>(c)].clientOrderStatus, Status::ActiveOrder);
  EXPECT_EQ(Rp(), 500);
}

// ---- use, reaction and departure

TEST_F(ClientFigures, ADeliveredClientReactsWalksToAHidePointAndGoesOnceThePlayerIsFarAway) {
  int c = Accepted(1)[0];
  PlaceAll(1);
  platform::Ref<ClientModel> f = FigureOf(c);
  ASSERT_TRUE(UseAction(*f));
  ASSERT_TRUE(lm->isClientDeliverPanelOpen);
  ASSERT_EQ(lm->currentClientModle.get(), f.get());
  Put(S::Delivery_Box, {Line(D::Marijuana, 4)});
  lm->OndeleverButtonClickInDeliveryBox();

  EXPECT_EQ(cm->AllClients[static_cast<std::size_t>(c)].clientOrderStatus, Status::ClosedOrder);
  EXPECT_TRUE(f->isOrderdeliverd);
  EXPECT_TRUE(f->animLayer == "Accept_1" || f->animLayer == "Accept_2") << f->animLayer;
  EXPECT_EQ(f->object().tag, "Untagged");
  EXPECT_TRUE(cm->selectedClientsForOders.empty());
  EXPECT_TRUE(cm->clientStandingPoint.empty()) << "its point is free again";
  EXPECT_FALSE(UseAction(*f)) << "nothing to use any more";
  f->PickUpItem();
  EXPECT_FALSE(lm->isClientDeliverPanelOpen);

  // The reaction plays, then the figure walks off while the player stays beside it.
  Vector3 start = f->transform().position();
  for (int i = 0; i < 24; ++i) {
    Wait(0.5);
    PlacePlayer(f->transform().position() + Vector3{2, 0, 0});
  }
  ASSERT_TRUE(f) << "the player stayed near";
  EXPECT_EQ(State(*f), "Walking");
  EXPECT_TRUE(f->_goToHidePoint);
  ASSERT_TRUE(f->_point);
  EXPECT_EQ(f->_point->transform().parent(), &refs->clientsHidePointsParent->transform());
  EXPECT_LT(Vector3::Distance(f->transform().position(), f->_point->transform().position()),
            Vector3::Distance(start, f->_point->transform().position()));

  // Far away during the full tutorial it stays; afterwards it goes at the next check.
  TutorialManager::Instance()->isFullTutorialIsRunning = true;
  PlacePlayer(f->transform().position() + Vector3{200, 0, 0});
  Wait(25);
  ASSERT_TRUE(f);
  TutorialManager::Instance()->isFullTutorialIsRunning = false;
  Wait(10.1);
  EXPECT_FALSE(f) << "destroyed with the player more than 20 m away";
}

// A failed bribe closes the orders: the figures walk off, and the same clients' next orders get figures anew.
TEST_F(ClientFigures, AfterABustTheFiguresLeaveAndTheClientsNextOrdersArePlacedAgain) {
  std::vector<int> clients = Accepted(2);
  PlaceAll(2);
  std::vector<platform::Ref<ClientModel>> old;
  for (int i : clients) old.emplace_back(FigureOf(i));
  cm->OrderDeclineDueToPolice();
  EXPECT_EQ(cm->lostActiveOrdersOnBust, 2);
  for (auto& f : old) {
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->_goToHidePoint);
    EXPECT_TRUE(!f->_MiniMapItem || f->_MiniMapItem->removing()) << "no icon for a closed order";
  }
  EXPECT_TRUE(cm->selectedClientsForOders.empty());
  EXPECT_TRUE(cm->clientStandingPoint.empty());

  // The player goes far away; the old figures go, and a new order of the first client is placed.
  PlacePlayer(old[0]->transform().position() + Vector3{200, 0, 0});
  Wait(10.5);
  for (auto& f : old) EXPECT_FALSE(f);
  cm->AllClients[static_cast<std::size_t>(clients[0])].clientOrderStatus = Status::ActiveOrder;
  cm->AllClients[static_cast<std::size_t>(clients[0])].placedOrder = {Line(D::Marijuana, 4)};
  PlaceAll(1);
  ClientModel* again = FigureOf(clients[0]);
  ASSERT_NE(again, nullptr);
  EXPECT_FALSE(again->isOrderdeliverd);
  EXPECT_TRUE(UseAction(*again)) << "the new order can be served";
}

// ---- hits

// A hit cancels the order with the penalty; one that kills leaves a dead figure, hidden after 30 s.
TEST_F(ClientFigures, AHitCancelsTheOrderAndEnoughDamageKillsTheFigure) {
  struct Case {
    const char* what;
    int damage;
    bool policeClosedItFirst;
    bool dies;
    int rpLost;
  };
  const std::vector<Case> cases = {
      {"a hit that does not kill", 10, false, false, 50},
      {"a hit that kills", 100, false, true, 50},
      {"a hit on a client whose order the police closed", 10, true, false, 0},
  };
  for (std::size_t k = 0; k < cases.size(); ++k) {
    const Case& c = cases[k];
    SCOPED_TRACE(c.what);
    int i = Accepted(1, static_cast<int>(k))[0];
    PlaceAll(1);
    platform::Ref<ClientModel> f = FigureOf(i);
    ASSERT_TRUE(f);
    Approach(*f);
    if (c.policeClosedItFirst) cm->OrderDeclineDueToPolice();
    std::string notice = Phone().massageForMobile;
    int rp = Rp();

    Vector3 hit = f->transform().position() + Vector3{0, 1.2f, 0};
    f->Take_Damage(hit, c.damage);
    double hitAt = engine->time().time();
    EXPECT_TRUE(refs->bloodParticle->activeSelf());
    EXPECT_EQ(refs->bloodParticle->transform().position(), hit);
    EXPECT_EQ(cm->AllClients[static_cast<std::size_t>(i)].clientOrderStatus, Status::ClosedOrder);
    EXPECT_EQ(f->object().tag, "Untagged");
    EXPECT_EQ(f->_isDie, c.dies);
    f->Take_Damage(hit, 10);  // a second hit cancels nothing more
    EXPECT_EQ(Rp(), rp - c.rpLost);
    if (!c.policeClosedItFirst) {
      Wait(1.1);
      EXPECT_EQ(Phone().massageForMobile, "you haven't deliver the order,client has canceled it.");
    } else {
      EXPECT_EQ(Phone().massageForMobile, notice);
    }
    f->object().SendMessageUpwards("PickUpItem");
    EXPECT_FALSE(lm->isClientDeliverPanelOpen) << "the use action does nothing";

    if (c.dies) {
      EXPECT_TRUE(f->animLayer == "Death_1" || f->animLayer == "Death_2") << f->animLayer;
      EXPECT_EQ(State(*f), f->animLayer) << "it stays down";
      EXPECT_FALSE(f->object().GetComponent<platform::CapsuleCollider>()->enabled());
      EXPECT_TRUE(!f->_MiniMapItem || f->_MiniMapItem->removing());
      Wait(hitAt + 29 - engine->time().time());
      EXPECT_TRUE(f->object().activeSelf());
      Wait(1.5);
      EXPECT_FALSE(f->object().activeSelf()) << "hidden 30 s after the death";
    } else if (!c.policeClosedItFirst) {
      EXPECT_TRUE(StartsWith(f->animLayer, "Decline_")) << f->animLayer;
    }
    Phone().HideMobileView();
    cm->closedOrderClients.clear();
    Wait(3);
  }
}

// ---- figure names from a save

TEST_F(ClientFigures, OnlyPlainNamesOfTheFigureCatalogueAreLoaded) {
  engine->CreateObject("../Mia_Female");
  for (const char* name : {"../Mia_Female", "Mia_Female/..", "..\\Mia_Female", "DrugClients/Mia_Female", "Nobody_Male",
                           ""}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(cm->LoadClientModelFromResources(name, {1, 0, 1}), nullptr);
  }
  EXPECT_EQ(engine->FindObject("Mia_Female", true), nullptr);

  platform::Object* made = cm->LoadClientModelFromResources("Mia_Female", {1, 0, 1});
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->name, "Mia_Female");
  EXPECT_EQ(made->transform().position(), (Vector3{1, 0, 1}));
  made->transform().SetPosition({4, 0, 4});
  EXPECT_EQ(cm->LoadClientModelFromResources("Mia_Female", {9, 0, 9}), made) << "found by its name";
  EXPECT_EQ(made->transform().position(), (Vector3{4, 0, 4})) << "where it stands";
}

// A saved roster whose client names reach out of the figure folder places only the plain ones.
TEST_F(ClientFigures, ASavedClientNamedLikeAPathGetsNoFigure) {
  AddActive("../../Mia", Gender::Female, {Line(D::Marijuana, 4)});
  AddActive("Rico", Gender::Male, {Line(D::Marijuana, 4)});
  ASSERT_TRUE(lm->saveGameInternally());
  ContinueSavedGame();
  ASSERT_EQ(cm->AllClients.size(), 2u);
  ASSERT_EQ(cm->AllClients[0].name, "../../Mia");
  StartPlacement();
  Wait(3);
  EXPECT_EQ(FigureOf(0), nullptr);
  EXPECT_FALSE(cm->AllClients[0].isClientGenerated);
  ASSERT_NE(FigureOf(1), nullptr);
  EXPECT_EQ(FigureOf(1)->object().name, "Rico_Male");
  // The roster check drops the client with no figure.
  cm->RemoveClientsWithoutFigure();
  ASSERT_FALSE(cm->AllClients.empty());
  EXPECT_EQ(cm->AllClients[0].name, "Rico");
  for (const Client& c : cm->AllClients) EXPECT_NE(c.name, "../../Mia");
}

}  // namespace
