// The menu's saved games through the terminal front end: a second game is created by typing its name.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "app/front_end.h"
#include "shell/FileManager.h"
#include "shell/GameManager.h"
#include "support/game_fixture.h"

namespace {

class MenuFrontEnd : public testing_support::GameTest {
 protected:
  bool Run(const std::string& line) {
    out_.str("");
    return fe_->Run(line);
  }
  std::string Screen() {
    out_.str("");
    fe_->PrintScreen();
    return out_.str();
  }
  static bool Has(const std::string& screen, const std::string& text) {
    return screen.find(text) != std::string::npos;
  }
  // Reads the names from the saved data itself, not from the screen. They are sorted so that a
  // comparison doesn't depend on the order of loading; with no file manager or no data the list is
  // empty.
  std::vector<std::string> SavedGames() {
    std::vector<std::string> out;
    if (FileManager* files = engine->FindFirst<FileManager>(true))
      if (auto data = files->LoadFilesData())
        for (auto& d : data->fileData) out.push_back(d.fileName);
    std::sort(out.begin(), out.end());
    return out;
  }

  std::ostringstream out_;
  // Empty until the test makes it, and Run and Screen use it unchecked, so neither may be called
  // before that.
  std::unique_ptr<app::FrontEnd> fe_;
};

TEST_F(MenuFrontEnd, ASecondGameIsCreatedFromTheSavedGamesListByTypingItsName) {
  StartToCity();  // the first launch makes the default game
  ASSERT_EQ(Scene(), 1);
  Relaunch();
  // Made after the relaunch, so that it is tied to the engine as it stands from then on.
  fe_ = std::make_unique<app::FrontEnd>(*engine, out_);
  engine->LoadScene(0);
  ASSERT_TRUE(Run("wait 1.5"));
  ASSERT_TRUE(Has(Screen(), "] Saved Games")) << out_.str();
  ASSERT_TRUE(Run("tap Saved Games")) << out_.str();
  ASSERT_TRUE(Run("tap New Game")) << out_.str();
  std::string naming = Screen();
  // The field is numbered 1 and starts out empty, hence nothing between the colon and the bracket.
  EXPECT_TRUE(Has(naming, "  Name your new game:\n  <1: >\n")) << naming;
  EXPECT_TRUE(Has(naming, "] Create")) << naming;

  // A name the list refuses leaves the panel open and says why.
  ASSERT_TRUE(Run("type B")) << out_.str();
  ASSERT_TRUE(Run("tap Create")) << out_.str();
  ASSERT_TRUE(Run("wait 3"));  // the warning blinks, then stays
  EXPECT_TRUE(Has(Screen(), "Choose another name of at least two letters.")) << out_.str();
  // The refused name must not have been saved: the default game is still alone in the list.
  EXPECT_EQ(SavedGames(), (std::vector<std::string>{"Brimvalesto"}));

  ASSERT_TRUE(Run("type Second Run")) << out_.str();
  // Typing replaces what the field held: the refused "B" would otherwise still stand before the
  // new name.
  EXPECT_TRUE(Has(Screen(), "<1: Second Run>")) << out_.str();
  ASSERT_TRUE(Run("tap Create")) << out_.str();
  EXPECT_EQ(SavedGames(), (std::vector<std::string>{"Brimvalesto", "Second Run"}));
  // Steps frame by frame until the city scene is loaded and gives up after 300 frames, so a load
  // that never ends fails the next line instead of hanging the test.
  for (int i = 0; i < 60 * 5 && Scene() != 1; ++i) engine->Step();
  ASSERT_EQ(Scene(), 1) << Screen();
  EXPECT_EQ(GameManager::Instance().gameName, "Second Run") << "the new game is the one played";
  // The field went away with the menu, so typing in the city is refused with a reason.
  EXPECT_FALSE(Run("type More"));
  EXPECT_TRUE(Has(out_.str(), "no input field")) << out_.str();
}

}  // namespace
