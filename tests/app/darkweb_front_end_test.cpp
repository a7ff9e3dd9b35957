// The laptop through the terminal front end: walk to it, use it and tap through the dark-web screens.
#include <gtest/gtest.h>

#include <sstream>

#include "app/front_end.h"
#include "shell/LevelManager.h"
#include "story/TutorialManager.h"
#include "support/game_fixture.h"
#include "trade/ClientManager.h"
#include "trade/DrugsManager.h"
#include "trade/SupplierManager.h"
#include "support/leave_tutorial.h"

namespace {

// Every test here starts in the city with the tutorial left behind, 4 g of Marijuana in storage
// and two new orders: Mia's for 4 g, which the storage can meet, and Zoe's for 6 g, which it
// cannot.
class LaptopFrontEnd : public testing_support::GameTest {
 protected:
  void SetUp() override {
    StartToCity();
    ASSERT_EQ(Scene(), 1);
    ASSERT_TRUE(Run("tap Play"));
    // Play starts the tutorial's call, so the tutorial can be left only after that tap.
    testing_support::LeaveTutorial();
    NoRewardedVideos();
    // Assigning the whole list, not adding to it, fixes the stock at exactly 4 g, whatever the
    // start of the game put there.
    DrugsManager::Instance()->drugsInStorage = {SellableDrug{DrugType::Marijuana, {}, 4}};
    AddClient("Mia", 4);
    AddClient("Zoe", 6);
  }
  // Clients are appended, so the order of the calls sets the roster index: the test reads Mia back
  // as Roster(0).
  static void AddClient(const std::string& name, int grams) {
    Client c;
    c.name = name;
    c.clientOrderStatus = ClientOrderStatus::NewOrder;
    c.placedOrder = {SellableDrug{DrugType::Marijuana, {}, grams}};
    ClientManager::Instance()->AllClients.push_back(c);
  }
  bool Run(const std::string& line) { return fe_.Run(line); }
  // The screen as the front end prints it.
  std::string Screen() {
    // Clearing first drops what earlier commands printed, so a text found in the result is on the
    // screen now.
    out_.str("");
    fe_.PrintScreen();
    return out_.str();
  }
  static bool Has(const std::string& screen, const std::string& text) {
    return screen.find(text) != std::string::npos;
  }
  const Client& Roster(int i) { return ClientManager::Instance()->AllClients[i]; }

  std::ostringstream out_;
  app::FrontEnd fe_{*engine, out_};
};

TEST_F(LaptopFrontEnd, WalkToTheLaptopUseItAndTapThroughTheScreens) {
  ASSERT_TRUE(Run("goto Laptop")) << out_.str();
  ASSERT_TRUE(Run("use")) << out_.str();
  EXPECT_TRUE(Has(Screen(), "] Sign In")) << out_.str();
  ASSERT_TRUE(Run("wait 2.5"));
  std::string home = Screen();
  for (const char* shown : {"== Dark web screen", "SUPPLIERS", "] Smokey", "CLIENTS", "] Mia", "] Zoe", "] Exit",
                            "] Marijuana 0g 0c", "4g"})
    EXPECT_TRUE(Has(home, shown)) << shown << "\n" << home;
  EXPECT_FALSE(Has(home, "== HUD")) << "the screen covers the HUD";

  // Mia's 4 g are in the drawer.
  ASSERT_TRUE(Run("tap Mia")) << out_.str();
  ASSERT_TRUE(Run("wait 0.4"));
  EXPECT_TRUE(Has(Screen(), "of Marijuana"));
  ASSERT_TRUE(Run("tap Got it!")) << out_.str();
  EXPECT_EQ(Roster(0).clientOrderStatus, ClientOrderStatus::ActiveOrder);

  // Zoe's 6 g are not: the chat says so and carts them.
  ASSERT_TRUE(Run("tap Zoe")) << out_.str();
  ASSERT_TRUE(Run("tap Got it!")) << out_.str();
  EXPECT_TRUE(Has(Screen(), LevelManager::Instance()->textForInsufficientDrugs));
  // The tap names the button's object here, not a caption the player reads.
  ASSERT_TRUE(Run("tap CenterButton")) << out_.str();
  ASSERT_TRUE(Run("tap Add to Cart")) << out_.str();
  EXPECT_TRUE(Has(Screen(), "Added to Supplier Cart"));

  ASSERT_TRUE(Run("tap Smokey")) << out_.str();
  // The cart takes Zoe's whole order of 6 g, not just the 2 g by which it exceeds the stock. At
  // 10c a gram that is 60c, and one more gram by + makes 7 g and 70c.
  EXPECT_TRUE(Has(Screen(), "] Marijuana 6g 60c"));
  ASSERT_TRUE(Run("tap +")) << out_.str();
  EXPECT_TRUE(Has(Screen(), "] Marijuana 7g 70c"));
  ASSERT_TRUE(Run("tap Buy")) << out_.str();
  EXPECT_TRUE(Has(Screen(), "Order Placed!"));
  ASSERT_TRUE(Run("tap Okay")) << out_.str();
  ASSERT_TRUE(Run("wait 0.3"));  // the laptop signs in again a moment after the order, which ships it
  SupplierManager* sm = SupplierManager::Instance();
  // The carted 6 g and the gram added by hand are one entry of 7, not two entries.
  ASSERT_EQ(sm->suppliers[0].requestedDrugs.size(), 1u);
  EXPECT_EQ(sm->suppliers[0].requestedDrugs[0].quantity, 7);
  EXPECT_TRUE(sm->suppliers[0].isOrderSent);

  ASSERT_TRUE(Run("tap Exit")) << out_.str();
  EXPECT_FALSE(LevelManager::Instance()->isDarkWebPanelOpen);
  EXPECT_FALSE(Has(Screen(), "== Dark web screen"));
}

// The supplier's pick-up box moves what fits where a row is dropped: grams are refused there before anything moves.
TEST_F(LaptopFrontEnd, ThePickUpBoxMovesWhatFitsSoADragThereTakesNoGrams) {
  // The cart starts empty here, so two taps on + order 2 g, the x2 that the box then shows.
  for (const char* line : {"goto Laptop", "use", "tap Smokey", "tap +", "tap +", "tap Buy", "tap Okay", "tap Exit",
                           "goto Smokey", "use"})
    ASSERT_TRUE(Run(line)) << line << ": " << out_.str();
  std::string box = Screen();
  ASSERT_TRUE(Has(box, "{1} Marijuana x2 (box)")) << box;
  DrugsManager& dm = *DrugsManager::Instance();
  out_.str("");
  // The trailing 1 asks for one gram. The refusal must leave both the pocket and the box as they
  // were.
  EXPECT_FALSE(Run("drag box pocket1 1"));
  EXPECT_TRUE(Has(out_.str(), "on a box panel a drop moves what fits at once")) << out_.str();
  EXPECT_TRUE(dm.drugsInPocket_1.empty());
  EXPECT_TRUE(Has(Screen(), "{1} Marijuana x2 (box)"));
  // Without grams the same drag is taken, and both grams go into the empty pocket in one drop.
  ASSERT_TRUE(Run("drag box pocket1")) << out_.str();
  ASSERT_EQ(dm.drugsInPocket_1.size(), 1u);
  EXPECT_EQ(dm.drugsInPocket_1[0].quantity, 2);
}

}  // namespace
