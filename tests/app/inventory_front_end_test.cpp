// The inventory through the terminal front end: its draggable rows numbered on the screen, drags like a finger,
// and the quantity selector tapped to its okay.
#include <gtest/gtest.h>

#include <sstream>

#include "app/front_end.h"
#include "shell/LevelManager.h"
#include "story/TutorialManager.h"
#include "support/game_fixture.h"
#include "trade/DrugsManager.h"
#include "support/leave_tutorial.h"

namespace {

class InventoryFrontEnd : public testing_support::GameTest {
 protected:
  void SetUp() override {
    StartToCity();
    ASSERT_EQ(Scene(), 1);
    ASSERT_TRUE(Run("tap Play"));
    // Left at once, the tutorial gives the controls back as its end does.
    testing_support::LeaveTutorial();
    // The whole sequence is order-bound: the tutorial is left first, then the controls are
    // switched on, and after that the bag is filled and one frame runs before a command reads the
    // screen.
    LevelManager::Instance()->TogglePlayerControlUI(true, true, true, false, false);
    OwnTheBag();
    // One row of six grams is the starting stock of each test here, so the counts below are all
    // shares of 6.
    dm().drugsInBag = {SellableDrug{DrugType::Marijuana, {}, 6}};
    engine->Step();
  }
  static DrugsManager& dm() { return *DrugsManager::Instance(); }
  // Adds up the quantities of all rows in a place, so the answer doesn't depend on how the grams
  // are split into rows; an empty place gives 0.
  static int GramsIn(const std::vector<SellableDrug>& place) {
    int g = 0;
    for (const SellableDrug& line : place) g += line.quantity;
    return g;
  }
  // Empties the stream before the command, so that out_.str() afterwards holds the answer to this
  // command alone. A refused command returns false and leaves its reason there.
  bool Run(const std::string& line) {
    out_.str("");
    return fe_.Run(line);
  }
  // Printing has a side effect the tests rely on: a row number in a drag means the row of the last
  // printed screen, so some tests call this and drop the text.
  std::string Screen() {
    out_.str("");
    fe_.PrintScreen();
    return out_.str();
  }
  // A plain substring search. Line breaks and leading spaces in the text sought are what tie a
  // match to a whole line.
  static bool Has(const std::string& screen, const std::string& text) {
    return screen.find(text) != std::string::npos;
  }

  std::ostringstream out_;
  // Built with the fixture object, before SetUp runs, so the base class must already have its
  // engine by then. It keeps writing to out_, which is why out_ is declared first and destroyed
  // last.
  app::FrontEnd fe_{*engine, out_};
};

TEST_F(InventoryFrontEnd, RowsAreNumberedAndADragOpensTheSelectorWhoseOkayMovesTheGrams) {
  ASSERT_TRUE(Run("tap Inventory")) << out_.str();
  std::string open = Screen();
  EXPECT_TRUE(Has(open, "== Inventory panel\n  INVENTORY\n")) << open;
  EXPECT_TRUE(Has(open, "  {1} Marijuana x6 (bag)\n")) << open;
  // Two spaces and a line end are part of the search: the numbered line has one space before x6
  // and "(bag)" after it, so it can't match by accident.
  EXPECT_FALSE(Has(open, "  x6\n")) << "a row's own texts are its numbered line\n" << open;
  EXPECT_FALSE(Has(open, "{2}")) << "an empty pocket is nothing to drag\n" << open;

  ASSERT_TRUE(Run("drag 1 pocket1")) << out_.str();
  std::string selector = Screen();
  EXPECT_TRUE(Has(selector, "== Quantity selection panel")) << selector;
  EXPECT_TRUE(Has(selector, "  Marijuana x1\n")) << selector;
  ASSERT_TRUE(Run("tap +")) << out_.str();
  ASSERT_TRUE(Run("tap +")) << out_.str();
  EXPECT_TRUE(Has(Screen(), "  Marijuana x3\n"));
  // The selector opened at 1 and two taps made it 3, so this one leaves 2 to move: the pocket gets
  // 2 and the bag keeps 6 - 2 = 4.
  ASSERT_TRUE(Run("tap -")) << out_.str();
  ASSERT_TRUE(Run("tap Okay")) << out_.str();
  EXPECT_EQ(GramsIn(dm().drugsInPocket_1), 2);
  EXPECT_EQ(GramsIn(dm().drugsInBag), 4);
  std::string after = Screen();
  EXPECT_FALSE(Has(after, "Quantity selection panel")) << after;
  EXPECT_TRUE(Has(after, "{1} Marijuana x4 (bag)")) << after;
  EXPECT_TRUE(Has(after, "{2} Marijuana x2 (pocket1)")) << after;

  // A place names its first row; a pocket is dragged like a row.
  ASSERT_TRUE(Run("drag pocket1 pocket2")) << out_.str();
  // Okay without a step moves the single gram the selector opens at, so the pocket's 2 grams split
  // into 1 and 1.
  ASSERT_TRUE(Run("tap Okay")) << out_.str();
  EXPECT_EQ(GramsIn(dm().drugsInPocket_1), 1);
  EXPECT_EQ(GramsIn(dm().drugsInPocket_2), 1);
}

TEST_F(InventoryFrontEnd, GramsOfADragSetTheSelectorAsFarAsItGoesAndTapItsOkay) {
  ASSERT_TRUE(Run("tap Inventory")) << out_.str();
  // Called for its numbering: without a printed screen the drag of row 1 below would be refused.
  Screen();
  ASSERT_TRUE(Run("drag 1 pocket1 3")) << out_.str();
  EXPECT_EQ(GramsIn(dm().drugsInPocket_1), 3);
  EXPECT_EQ(GramsIn(dm().drugsInBag), 3);
  EXPECT_FALSE(Has(Screen(), "Quantity selection panel")) << "its Okay was tapped";

  // More than the row holds: the selector stops at its own limit, which is what moves.
  ASSERT_TRUE(Run("drag bag pocket2 50")) << out_.str();
  EXPECT_TRUE(Has(out_.str(), "goes only to 3 g")) << out_.str();
  EXPECT_EQ(GramsIn(dm().drugsInPocket_2), 3);
  EXPECT_EQ(GramsIn(dm().drugsInBag), 0);

  // The grams the selector opens at need no step.
  ASSERT_TRUE(Run("drag pocket2 bag 1")) << out_.str();
  EXPECT_EQ(GramsIn(dm().drugsInPocket_2), 2);
  EXPECT_EQ(GramsIn(dm().drugsInBag), 1);
}

// A drag waits for its row and its place a while, then says why it could not be done.
TEST_F(InventoryFrontEnd, ADragThatCannotBeDoneSaysWhyAndMovesNothing) {
  ASSERT_TRUE(Run("timeout 0.5"));
  // This has to come before the first Screen() call, since after that row 1 would be known and the
  // refusal would have another cause.
  EXPECT_FALSE(Run("drag 1 bag")) << "no screen shown yet";
  EXPECT_FALSE(Run("drag bag pocket1")) << "the inventory is closed";
  ASSERT_TRUE(Run("tap Inventory"));
  Screen();
  struct Case {
    const char* command;
    const char* answer;
  };
  // Each command breaks one rule, and the answers tell similar mistakes apart. A fourth word is
  // refused as a wrong form before the grams are read, "moon" is no place at all while "box" is a
  // known place that isn't showing, and an unknown word gets a different answer as the source than
  // as the target.
  for (const Case& c : {Case{"drag", "drag needs a row and a place"}, Case{"drag 1", "drag needs a row and a place"},
                        Case{"drag 1 bag 2 now", "drag needs a row and a place"},
                        Case{"drag 1 bag now", "the grams of a drag are a whole number from 1, not 'now'"},
                        Case{"drag 1 bag 0", "the grams of a drag are a whole number from 1, not '0'"},
                        Case{"drag 1 bag 2.5", "the grams of a drag are a whole number from 1, not '2.5'"},
                        Case{"drag 2 bag", "no row {2} on the last screen"},
                        Case{"drag 1 moon", "no place called 'moon'"},
                        Case{"drag 1 box", "there is no box on the screen"},
                        Case{"drag box bag", "nothing to drag from the box"},
                        Case{"drag shelf bag", "drag needs a row number or a place"}}) {
    EXPECT_FALSE(Run(c.command)) << c.command;
    EXPECT_TRUE(Has(out_.str(), c.answer)) << c.command << ": " << out_.str();
  }
  EXPECT_EQ(GramsIn(dm().drugsInBag), 6);
  ASSERT_TRUE(Run("tap Back"));
  // Row 1 is still known from the last printed screen, but closing the inventory took it away, so
  // the answer differs from the one for a number that was never printed.
  EXPECT_FALSE(Run("drag 1 pocket1"));
  EXPECT_TRUE(Has(out_.str(), "row {1} is not on the screen")) << out_.str();
}

}  // namespace
