#pragma once
// A whole game played through the terminal front end: the commands a player types, with the state read back from
// the managers to check what the commands did.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/front_end.h"
#include "app/hud_line.h"
#include "shell/LevelManager.h"
#include "shell/ProgressManager.h"
#include "shell/ReferanceManager.h"
#include "support/game_fixture.h"
#include "support/leave_tutorial.h"
#include "trade/ClientManager.h"
#include "trade/DrugsManager.h"
#include "trade/SupplierManager.h"

namespace scenario_testing {

class Road : public testing_support::GameTest {
 protected:
  void SetUp() override { fe_ = std::make_unique<app::FrontEnd>(*engine, out_); }

  // One command as the player types it; a refused command fails the test with the front end's answer.
  void Do(const std::string& line) {
    out_.str("");
    bool ok = fe_->Run(line);
    ASSERT_TRUE(ok) << "'" << line << "' failed: " << out_.str() << "\n" << Screen();
  }
  // Several commands, one a line, stopping at the first that fails.
  void Play(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
      Do(line);
      if (HasFatalFailure()) return;
    }
  }
  // The screen as the front end prints it (this also numbers its buttons and rows for the next tap or drag).
  std::string Screen() {
    out_.str("");
    fe_->PrintScreen();
    return out_.str();
  }
  static bool Has(const std::string& screen, const std::string& text) { return screen.find(text) != std::string::npos; }
  std::string Hud() { return app::HudLine(); }

  // The app starts again on the same data folder, and the saved game is continued from the city's main menu.
  void ContinueAfterRelaunch() {
    fe_.reset();
    Relaunch();
    fe_ = std::make_unique<app::FrontEnd>(*engine, out_);
    engine->LoadScene(0);
    Do("tap Play");
    Do("tap Play");
    ASSERT_EQ(Scene(), 1) << Screen();
  }

  // ---- steps of the road, as a player takes them
  // A fresh data folder: the menu makes a new game and the city's main menu offers to play it.
  void StartNewGame() {
    StartToCity();
    ASSERT_EQ(Scene(), 1);
    std::string menu = Screen();
    ASSERT_TRUE(Has(menu, "Tap Play to begin your first day in the city.")) << menu;
    Do("tap Play");
    EXPECT_EQ(Cash(), 500);
    EXPECT_EQ(lm().levelNumber(), 1);
    // Play starts the tutorial, whose own scenario plays it; the roads here begin as if it were done.
    testing_support::LeaveTutorial();
  }
  // At the laptop: Smokey's page, plus until `grams` are in the cart, buy, close the dialog and leave.
  void OrderFromSmokey(int grams) {
    Play({"goto Laptop", "use", "tap Smokey"});
    for (int g = 0; g < grams && !HasFatalFailure(); ++g) Do("tap +");
    ASSERT_TRUE(Has(Screen(), "] Marijuana " + std::to_string(grams) + "g")) << Screen();
    Do("tap Buy");
    ASSERT_TRUE(Has(Screen(), "Order Placed!")) << Screen();
    Play({"tap Okay", "tap Exit"});
  }
  // At Smokey's meeting point: half of the box to pocket 1 (as much as it holds), the rest to pocket 2, done: a new
  // game has no bag.
  void PickUpFromSmokey() {
    Play({"goto Smokey", "use"});
    std::string box = Screen();
    ASSERT_TRUE(Has(box, "PICK UP")) << box;
    Play({"drag box pocket1", "drag box pocket2"});
    std::string taken = Screen();
    ASSERT_TRUE(Has(taken, "] Done")) << taken;
    Play({"tap Done", "wait 5"});
  }
  // At the laptop, each client's chat: "Got it!"; then leave, and the clients go to their standing points.
  void Accept(const std::vector<std::string>& names) {
    Play({"goto Laptop", "use"});
    for (const std::string& name : names) {
      Play({"tap " + name, "tap Got it!"});
      ASSERT_TRUE(Has(Screen(), "Deal accepted.")) << Screen();
    }
    Do("tap Exit");
  }
  // At the client: pocket 1 and then pocket 2 into his box until the deliver button shows, and deliver.
  void Deliver(const std::string& name) {
    Play({"goto " + name, "use"});
    ASSERT_TRUE(Has(Screen(), "DELIVERY")) << Screen();
    for (const char* from : {"pocket1", "pocket2"}) {
      if (Has(Screen(), "] Deliver")) break;
      Do(std::string("drag ") + from + " box");
    }
    Play({"tap Deliver", "wait 6"});
  }
  int Index(const std::string& name) {
    for (std::size_t i = 0; i < cm().AllClients.size(); ++i)
      if (cm().AllClients[i].name == name) return static_cast<int>(i);
    return -1;
  }
  std::string FirstWithNewOrder() {
    int i = ClientIn(ClientOrderStatus::NewOrder);
    return i < 0 ? "" : cm().AllClients[i].name;
  }

  // ---- the state behind the screen
  static LevelManager& lm() { return *LevelManager::Instance(); }
  static ClientManager& cm() { return *ClientManager::Instance(); }
  static DrugsManager& dm() { return *DrugsManager::Instance(); }
  static int Cash() { return ProgressManager::Instance()->totalPlayerMoney; }
  static int Rp() { return lm().totalNumberExperience(); }
  static int SellingPrice(DrugType d) {
    return ReferanceManager::Instance()->drugItems[static_cast<int>(d)].drugSellingPrice;
  }
  static int Grams(const std::vector<SellableDrug>& place) {
    int g = 0;
    for (const SellableDrug& line : place) g += line.quantity;
    return g;
  }
  static int Carried() { return Grams(dm().drugsInBag) + Grams(dm().drugsInPocket_1) + Grams(dm().drugsInPocket_2); }
  // The first client of the roster in this state, or -1.
  static int ClientIn(ClientOrderStatus status) {
    auto& all = cm().AllClients;
    for (std::size_t i = 0; i < all.size(); ++i)
      if (all[i].clientOrderStatus == status) return static_cast<int>(i);
    return -1;
  }

  std::ostringstream out_;
  std::unique_ptr<app::FrontEnd> fe_;
};

}  // namespace scenario_testing
