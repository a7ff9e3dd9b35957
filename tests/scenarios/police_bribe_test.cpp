// The road of a crime, played at the terminal: the player opens a client's delivery box in an officer's view, the
// crime is reported at the player, the nearest pair on duty comes and searches the player in the drugs cut-scene,
// and the bribe is offered: paid, the player walks away and the police pause; refused or let run out, the carried
// drugs, the accepted orders and the shipped supplier order are lost and the game is over as busted, from which the
// player continues or starts again from the save.
#include <vector>

#include "platform/analytics.h"
#include "platform/nav.h"
#include "road_fixture.h"
#include "shell/EventManager.h"
#include "story/CutSceneManager.h"
#include "story/TutorialManager.h"
#include "world/GenralFieldOfView.h"
#include "world/PoliceMan.h"
#include "world/PoliceManager.h"

namespace {

using scenario_testing::Road;
using platform::Vector3;

constexpr int kEastPairOnDuty = 2;  // at level 1 the first two pairs are not out yet

class Bust : public Road {
 protected:
  void SetUp() override {
    Road::SetUp();
    EventManager::InformCrimeToPolice.Add(this, "Spy", [this](Vector3 p, int g) { told_.emplace_back(p, g); });
  }
  void TearDown() override {
    EventManager::InformCrimeToPolice.Remove(this, "Spy");
    Road::TearDown();
  }
  static PoliceManager& police() { return *PoliceManager::Instance(); }
  static CutSceneManager& cutScenes() { return *CutSceneManager::Instance(); }
  static platform::Object& OfficerObject(int g, int i) { return *police().policeGroup.at(g).PoliceMan.at(i); }
  static PoliceMan& Officer(int g, int i) { return *OfficerObject(g, i).GetComponent<PoliceMan>(); }
  static platform::Object& Player() { return *ReferanceManager::Instance()->FirstPersonPlayer; }
  std::vector<std::string> Events() { return engine->GetSystem<platform::Analytics>().events().RecordedNames(); }
  bool Logged(const std::string& name) {
    auto all = Events();
    return std::find(all.begin(), all.end(), name) != all.end();
  }
  static void Place(platform::Object& o, Vector3 at, Vector3 facing) {
    if (auto* agent = o.GetComponent<platform::NavAgent>(); agent && agent->isActiveAndEnabled()) {
      agent->Warp(at);
      agent->ResetPath();
    }
    o.transform().SetPosition(at);
    o.transform().LookAtHorizontally(facing);
  }

  // A new game with 8 g picked up, one order accepted, 2 g more on their way from Smokey; then the police go on
  // duty and the player walks to the client, with pair 2 just behind and the hidden pair 0 nearer still.
  void DealInFrontOfTheCops() {
    engine->GetSystem<platform::Analytics>().events().SetRecording(true);
    StartNewGame();
    if (HasFatalFailure()) return;
    // The road of the first day, whose clients stand at the tutorial's points near home.
    TutorialManager::Instance()->isFullTutorialIsRunning = true;
    // The 2 g ordered after the pick-up need room beyond the two full pockets.
    OwnTheBag();
    OrderFromSmokey(8);
    if (HasFatalFailure()) return;
    PickUpFromSmokey();
    if (HasFatalFailure()) return;
    Do("wait 10");
    // Two orders the carried drugs cover: one is dealt in view, the other is still open at the search.
    std::vector<std::string> names;
    int grams = 0;
    for (const Client& c : cm().AllClients)
      if (c.clientOrderStatus == ClientOrderStatus::NewOrder && names.size() < 2 &&
          grams + Grams(c.placedOrder) <= Carried()) {
        names.push_back(c.name);
        grams += Grams(c.placedOrder);
      }
    ASSERT_EQ(names.size(), 2u);
    client_ = names[0];
    waiting_ = names[1];
    Accept(names);
    if (HasFatalFailure()) return;
    OrderFromSmokey(2);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(SupplierManager::Instance()->suppliers[0].isOrderSent) << "a supplier order is on its way";

    police().canShowConfigrationDialog = false;
    police().TogglePolice(true);
    ASSERT_TRUE(OfficerObject(kEastPairOnDuty, 0).activeInHierarchy());
    ASSERT_FALSE(OfficerObject(0, 0).activeInHierarchy());
    Do("goto " + client_);
    at_ = Player().transform().position();
    Vector3 back = Player().transform().forward() * -1;
    back.y = 0;
    back = back.Normalized();
    Vector3 side{back.z, 0, -back.x};
    Place(OfficerObject(kEastPairOnDuty, 0), at_ + back * 5.5f, at_);
    Place(OfficerObject(kEastPairOnDuty, 1), at_ + back * 5.5f + side, at_);
    Place(OfficerObject(0, 0), at_ + back * 3, at_);
    Do("wait 0.25");
    ASSERT_TRUE(Officer(kEastPairOnDuty, 0).View->IsPlayerInView) << "the cone has scanned";
    ASSERT_TRUE(told_.empty()) << "nothing is reported before the box opens";
    Play({"use", "wait 0.1"});
    ASSERT_TRUE(Has(Screen(), "DELIVERY")) << Screen();
    ASSERT_FALSE(told_.empty()) << "the deal in view is reported";
    EXPECT_LT(Vector3::Distance(told_.front().first, at_), 0.5f) << "at the player";
    EXPECT_EQ(told_.front().second, kEastPairOnDuty) << "to the nearest pair on duty";
    EXPECT_FALSE(police().isPeopleSearchComplete) << "the officer within the checking distance searches";
    EXPECT_EQ(police().searchingGroupNumber, kEastPairOnDuty);

    Do("wait 2");
    EXPECT_FALSE(cutScenes().isCutSceneRunning) << "the search waits for the box to close";
    // The delivery goes through; the search waits for its count-up as well.
    for (const char* from : {"pocket1", "pocket2"}) {
      if (Has(Screen(), "] Deliver")) break;
      Do(std::string("drag ") + from + " box");
    }
    Play({"tap Deliver", "wait 0.5"});
    EXPECT_FALSE(cutScenes().isCutSceneRunning) << "the search waits for the order-complete screen";
    for (int i = 0; i < 20 && !cutScenes().isCutSceneRunning; ++i) Do("wait 0.5");
    ASSERT_TRUE(cutScenes().isDealerCheckingWithDrugsCutSceneRunning) << Screen();
    carried_ = Carried();
    cash_ = Cash();
    ASSERT_GT(carried_, 0) << "drugs left to be found";

    // The first offer of a game explains itself, then shows the button with its countdown.
    std::string info = Screen();
    ASSERT_TRUE(Has(info, "A WAY OUT")) << info;
    Play({"wait 1.6", "tap Okay", "wait 0.1"});
    std::string offer = Screen();
    ASSERT_TRUE(Has(offer, "] Bribe the cop")) << offer;
    EXPECT_TRUE(Has(offer, "Countdown 9")) << offer;
  }
  void PressTheBribeButton() {
    Play({"tap Bribe the cop", "wait 1.4"});
    std::string ask = Screen();
    // A tenth of 8 g at 10 is below the least a cop takes.
    ASSERT_TRUE(Has(ask, "Pay 50 and walk away")) << ask;
    ASSERT_TRUE(Has(ask, "] Yes") && Has(ask, "] No")) << ask;
    EXPECT_EQ(engine->time().timeScale(), 0) << "the offer freezes the game";
  }

  std::vector<std::pair<Vector3, int>> told_;
  std::string client_, waiting_;
  Vector3 at_{};
  int carried_ = 0, cash_ = 0;
};

TEST_F(Bust, PayingTheBribeLetsThePlayerGoAndPausesThePolice) {
  DealInFrontOfTheCops();
  if (HasFatalFailure()) return;
  PressTheBribeButton();
  if (HasFatalFailure()) return;
  Do("tap Yes");
  EXPECT_EQ(Cash(), cash_ - 50);
  EXPECT_EQ(lm().playerBribeSucess, 1);
  EXPECT_EQ(engine->time().timeScale(), 1);
  EXPECT_FALSE(cutScenes().isCutSceneRunning);
  EXPECT_FALSE(police().canSearchNow);
  EXPECT_GT(police()._timer, 29.5f) << "the police pause for the configured time";
  EXPECT_TRUE(Logged("GS_police_bribe_option_available"));
  EXPECT_TRUE(Logged("GS_police_bribe_accepted"));

  Do("wait 1");
  EXPECT_TRUE(Logged("GS_police_search_no_drug")) << "let go";
  EXPECT_EQ(police().policeGroup[kEastPairOnDuty].checkedPlayerCrimePoint,
            police().policeGroup[kEastPairOnDuty].currentCrimePosition);
  EXPECT_EQ(Carried(), carried_) << "the drugs stay with the player";
  EXPECT_EQ(cm().AllClients[Index(waiting_)].clientOrderStatus, ClientOrderStatus::ActiveOrder);
  EXPECT_FALSE(lm().isGameOver);
  Do("wait 30");
  EXPECT_TRUE(police().canSearchNow) << "the pause is over";
  EXPECT_TRUE(Has(Screen(), "] Menu")) << "the player has the controls";
}

TEST_F(Bust, RefusingLosesTheGoodsAndEndsBustedThenTheGameContinues) {
  DealInFrontOfTheCops();
  if (HasFatalFailure()) return;
  PressTheBribeButton();
  if (HasFatalFailure()) return;
  Do("tap No");
  EXPECT_EQ(Carried(), 0) << "the carried drugs are taken at once";
  EXPECT_EQ(cm().AllClients[Index(waiting_)].clientOrderStatus, ClientOrderStatus::ClosedOrder);
  EXPECT_FALSE(SupplierManager::Instance()->suppliers[0].isOrderSent) << "the shipped supplier order is cancelled";
  EXPECT_EQ(lm().playerPressNoInBribe, 1);
  EXPECT_TRUE(cutScenes().isCutSceneRunning) << "the search plays on";
  EXPECT_FALSE(lm().isGameOver);

  Do("wait 13");
  ASSERT_TRUE(lm().isGameOver);
  std::string over = Screen();
  EXPECT_TRUE(Has(over, "YOU LOST ALL THE DRUGS IN YOUR BACKPACK, YOU ALSO LOST YOUR 1 ACTIVE ORDERS")) << over;
  EXPECT_EQ(lm().playerBribeFails, 1) << "one search, one loss";
  EXPECT_TRUE(Logged("GS_police_search_game_over"));

  Play({"tap RESTART", "wait 0.5"});
  EXPECT_FALSE(lm().isGameOver);
  EXPECT_TRUE(lm().isPlayerAlive);
  EXPECT_FALSE(cutScenes().isCutSceneRunning);
  EXPECT_FALSE(police().canSearchNow) << "the police pause after a continue";
  EXPECT_EQ(engine->time().timeScale(), 1);
  std::string back = Screen();
  EXPECT_FALSE(Has(back, "BUSTED")) << back;
  EXPECT_TRUE(Has(back, "] Menu")) << back;
  Do("wait 1");
  EXPECT_TRUE(Logged("GS_police_search_no_drug")) << "the search lets the player go";
}

TEST_F(Bust, LettingTheCountdownRunOutEndsBustedAndHomeStartsAgainFromTheSave) {
  DealInFrontOfTheCops();
  if (HasFatalFailure()) return;
  Do("wait 10");
  EXPECT_FALSE(Has(Screen(), "] Bribe the cop")) << "the button goes when its time is up";
  EXPECT_FALSE(lm().isGameOver) << "until the search ends";
  Do("wait 4");
  ASSERT_TRUE(lm().isGameOver) << Screen();
  EXPECT_EQ(Carried(), 0);
  EXPECT_EQ(lm().playerBribeFails, 1);
  int cash = Cash();

  Play({"tap Home", "wait 1"});
  ASSERT_EQ(Scene(), 1);
  ASSERT_TRUE(Has(Screen(), "] Play")) << Screen();
  Play({"tap Play", "wait 1"});
  EXPECT_EQ(Carried(), 0) << "the loss was saved";
  EXPECT_EQ(Cash(), cash);
  EXPECT_EQ(lm().playerBribeFails, 1);
  EXPECT_FALSE(lm().isGameOver);
}

}  // namespace
