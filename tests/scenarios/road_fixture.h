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
