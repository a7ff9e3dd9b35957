// A new game's first day at the terminal: the tutorial from the menu's Play to its completion, played from the
// script a player would type, with what it sends, what it holds back and what a reload makes of it.
#include <algorithm>
#include <fstream>

#include "mapstore/ShopManager.h"
#include "platform/analytics.h"
#include "road_fixture.h"
#include "shell/GameManager.h"
#include "story/CutSceneManager.h"
#include "story/FreeTipsManager.h"
#include "story/TutorialManager.h"
#include "trade/ClientModel.h"
#include "trade/ClientWaitTimer.h"

namespace {

using scenario_testing::Road;

class TutorialAtTheTerminal : public Road {
 protected:
  void SetUp() override {
    Road::SetUp();
    StartToCity();
    ASSERT_EQ(Scene(), 1);
    engine->GetSystem<platform::Analytics>().events().SetRecording(true);
  }
  // Plays the script's lines up to the first that begins with `stop` (all of them without one); their output.
  std::string Script(const std::string& name, const std::string& stop = {}) {
    std::ifstream in(std::string(CITY_SOURCE_DIR) + "/tests/scenarios/" + name);
    EXPECT_TRUE(in) << name;
    std::string all, line;
    while (std::getline(in, line)) {
      if (!stop.empty() && line.rfind(stop, 0) == 0) break;
      out_.str("");
      if (!fe_->Run(line)) {
        ADD_FAILURE() << "'" << line << "' failed: " << out_.str() << "\n" << Screen() << "\n" << Stage();
        break;
      }
      all += out_.str();
    }
    return all;
  }
  static TutorialManager& Tm() { return *TutorialManager::Instance(); }
  std::string Stage() {
    TutorialManager& t = Tm();
    return "laptop " + std::to_string(t.isUiTutorialRunning) + "@" + std::to_string(t._uiTutorialStepCount) +
           " pick-up " + std::to_string(t.isReceiveOrderTutorialRunning) + "@" +
           std::to_string(t._receiveOrderTutorialCount) + " accept " + std::to_string(t.isAcceptsOrderTutorialRunning) +
           "@" + std::to_string(t._acceptClientOrderTutorialCount) + " delivery " +
           std::to_string(t.isGiveOrderTutorialRunning) + "@" + std::to_string(t._giveDrugsToClientutorialCount) +
           " store-bag " + std::to_string(t.isStoreBagTutorialRunning) + "@" +
           std::to_string(t._buyBagFromMapStoretutorialCount);
  }
  // The tutorial's events, in the order sent.
  std::vector<std::string> TutorialEvents() {
    std::vector<std::string> out;
    for (const std::string& name : engine->GetSystem<platform::Analytics>().events().RecordedNames())
      if (name.rfind("T_", 0) == 0 || name == "FreeTablet_On_Tutorial_Complete") out.push_back(name);
    return out;
  }
};

// The first line of the road's store-bag stage.
const char* const kStoreLines = "# Last a bag from the store";

const std::vector<std::string> kThroughDelivery = {
    "T_started", "T_laptop_login_for_supplier", "T_supplier_selected", "T_supplier_order_placed", "T_laptop_exist",
    "T_left_apartment_for_supplier", "T_reached_supplier", "T_drugs_bought", "T_entered_apartment_after_buying",
    "T_laptop_login_for_client", "T_client1_order_accepted", "T_client2_order_accepted",
    "T_left_apartment_for_clients", "T_order1_client_reached", "T_order1_delivered", "T_order2_delivered"};

// From the menu through the call, the laptop, the pick-up, two accepted orders and both deliveries: each stage hands
// over to the next, the clients come one at a time and the store's bag is what is left to do.
TEST_F(TutorialAtTheTerminal, ANewGamePlaysFromTheCallToBothDeliveries) {
  std::string out = Script("road_1_new_game.txt", kStoreLines);
  ASSERT_FALSE(HasFailure()) << out;
  EXPECT_NE(out.find("Walk forward to the laptop on the desk."), std::string::npos) << out;
  EXPECT_NE(out.find("] Hand on supplier"), std::string::npos) << out;
  EXPECT_NE(out.find("] Hand on Done"), std::string::npos) << out;
  EXPECT_NE(out.find("] Hand on first client"), std::string::npos) << out;
  EXPECT_NE(out.find("] Hand on Deliver"), std::string::npos) << out;
  EXPECT_EQ(TutorialEvents(), kThroughDelivery);
  EXPECT_EQ(cm().totalCompleteOrders, 2);
  EXPECT_TRUE(Tm().isFullTutorialIsRunning);
  EXPECT_TRUE(Tm().isStoreBagTutorialRunning) << Stage();
  EXPECT_FALSE(Tm().isGiveOrderTutorialRunning);
  EXPECT_EQ(engine->time().timeScale(), 1);
}

// The laptop stage moves on only when its step's condition holds: more than 3 grams, the order placed, and the exit
// hand only once the order's note is closed; the minus stays locked all along.
TEST_F(TutorialAtTheTerminal, TheLaptopStageWaitsForEachStepsCondition) {
  Play({"tap Play", "wait 3", "timeout 20", "tap Skip", "tap Next", "tap Skip", "timeout 5"});
  ASSERT_TRUE(Tm().isUiTutorialRunning);
  EXPECT_EQ(Tm()._uiTutorialStepCount, 1);
  Play({"goto Laptop", "use", "wait 3"});
  EXPECT_EQ(Tm()._uiTutorialStepCount, 99) << Stage();
  Do("tap Hand on supplier");
  for (int grams = 1; grams <= 3; ++grams) {
    SCOPED_TRACE(grams);
    Do("tap Hand on +");
    EXPECT_EQ(Tm()._uiTutorialStepCount, 4);
    EXPECT_TRUE(Has(Screen(), "- (unavailable)")) << Screen();
  }
  Do("tap Hand on +");
  EXPECT_EQ(Tm()._uiTutorialStepCount, 5);
  EXPECT_TRUE(Has(Screen(), "] Hand on Buy")) << Screen();
  Do("tap Hand on Buy");
  EXPECT_EQ(Tm()._uiTutorialStepCount, 7);
  std::string note = Screen();
  EXPECT_TRUE(Has(note, "Order Placed!")) << note;
  EXPECT_FALSE(Has(note, "Hand on Exit")) << note;
  Do("tap Okay");
  EXPECT_TRUE(Has(Screen(), "] Hand on Exit")) << Screen();
  EXPECT_TRUE(Tm().isUiTutorialRunning) << "the dark web is still open";
  Do("tap Hand on Exit");
  Do("wait 1");
  EXPECT_FALSE(Tm().isUiTutorialRunning);
  EXPECT_TRUE(Tm().isReceiveOrderTutorialRunning);
  EXPECT_EQ(TutorialEvents(), (std::vector<std::string>{"T_started", "T_laptop_login_for_supplier",
                                                        "T_supplier_selected", "T_supplier_order_placed",
                                                        "T_laptop_exist"}));
}

// The store's bag, then the completion: 1 s later the game is given back (the level-up panel the second delivery
// earned shows), 5 s after that the apartment is usable again and 2.5 s later the tablet comes, only when the remote
// configuration says so. The save then continues as a game without the tutorial.
TEST_F(TutorialAtTheTerminal, TheCompletedTutorialGivesTheGameBackAndReloadsWithoutIt) {
  for (bool tablet : {false, true}) {
    SCOPED_TRACE(tablet ? "with the free tablet" : "without the tablet");
    if (tablet) {
      fe_.reset();
      Relaunch();
      fe_ = std::make_unique<app::FrontEnd>(*engine, out_);
      files().Delete("Brimvalesto.Quellar");
      files().Delete("FilesData.Quellar");
      StartToCity();
      ASSERT_EQ(Scene(), 1);
      engine->GetSystem<platform::Analytics>().events().SetRecording(true);
    }
    Tm().FreeTablet_On_Tutorial_Reward = tablet;
    std::string out = Script("road_1_new_game.txt", kStoreLines);
    ASSERT_TRUE(Tm().isStoreBagTutorialRunning) << out;
    engine->StepSeconds(4.5);
    ASSERT_EQ(Tm()._buyBagFromMapStoretutorialCount, 2) << Stage();
    // The store's own controls: the HUD's Store, the bag's Details, BUY, the hand on the dialog's Yes, Back.
    for (const char* line : {"tap Store", "wait 1", "tap Details", "tap BUY", "wait 1"}) Do(line);
    ASSERT_EQ(Tm()._buyBagFromMapStoretutorialCount, 5) << Stage() << Screen();
    ASSERT_TRUE(Has(Screen(), "] Hand on Yes")) << Screen();
    Do("tap Hand on Yes");
    EXPECT_EQ(lm().playerMoney(), 240);
    Do("tap Back");
    engine->StepSeconds(0.6);
    EXPECT_FALSE(Tm().isStoreBagTutorialRunning);
    EXPECT_TRUE(FreeTipsManager::Instance()->isTutorialCompleted);
    EXPECT_TRUE(Tm().isFullTutorialIsRunning);
    engine->StepSeconds(1.1);
    EXPECT_FALSE(Tm().isFullTutorialIsRunning);
    // The level the second delivery reached shows once the skill's pop-up of that delivery has gone.
    for (int i = 0; i < 60 * 6 && !Has(Screen(), "NEW DRUG UNLOCKED"); ++i) engine->Step();
    ASSERT_TRUE(Has(Screen(), "NEW DRUG UNLOCKED")) << Screen();
    // Its Next takes a tap once it has grown in.
    engine->StepSeconds(2);
    Do("tap Next");
    EXPECT_EQ(lm().levelNumber(), 2);
    engine->StepSeconds(2);
    EXPECT_EQ(ReferanceManager::Instance()->playerLaptop->tag, "Usable");
    EXPECT_EQ(ReferanceManager::Instance()->playerRoomDoor->tag, "Usable");
    engine->StepSeconds(3);
    std::vector<std::string> expected = kThroughDelivery;
    for (const char* e : {"T_StoreOpened", "T_bought_bag1", "T_completed"}) expected.push_back(e);
    if (tablet) expected.push_back("FreeTablet_On_Tutorial_Complete");
    EXPECT_EQ(TutorialEvents(), expected);
    // The tablet is the store's gear row 8.
    const ShopManager& shop = *ShopManager::Instance();
    ASSERT_GT(static_cast<int>(shop.shopItems.size()), ShopManager::kTabletRow);
    EXPECT_EQ(shop.IsShopItemBaughted(ShopManager::kTabletRow), tablet);
    EXPECT_EQ(engine->time().timeScale(), 1);
    if (tablet) continue;
    // A new order of the same session: its client's wait runs as in any game.
    for (int i = 0; i < 60 * 30 && FirstWithNewOrder().empty(); ++i) engine->Step();
    std::string name = FirstWithNewOrder();
    ASSERT_FALSE(name.empty());
    const int index = Index(name);
    dm().drugsInBag = cm().AllClients[static_cast<std::size_t>(index)].placedOrder;
    dm().UpdateCapacity();
    Accept({name});
    ASSERT_FALSE(HasFatalFailure());
    ClientWaitTimer* wait = nullptr;
    for (int i = 0; i < 60 * 5 && !wait; ++i) {
      engine->Step();
      for (ClientModel* figure : engine->FindAll<ClientModel>(true))
        if (figure->clientIndex == index) wait = figure->object().GetComponent<ClientWaitTimer>();
    }
    ASSERT_NE(wait, nullptr);
    engine->StepSeconds(1);
    const float before = wait->_timer;
    engine->StepSeconds(5);
    EXPECT_LT(wait->_timer, before - 3);
  }

  ContinueAfterRelaunch();
  EXPECT_FALSE(Tm().isFullTutorialIsRunning);
  EXPECT_FALSE(CutSceneManager::Instance()->isCutSceneRunning);
  EXPECT_EQ(cm().totalCompleteOrders, 2);
}

}  // namespace
