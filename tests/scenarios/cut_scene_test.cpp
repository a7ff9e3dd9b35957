// A cut-scene at the terminal: the first story mission's call rings on the phone of a new game, and the player
// reads its chat line by line with Next and skips the rest.
#include <fstream>

#include "road_fixture.h"
#include "shell/MobileManager.h"
#include "story/CutSceneManager.h"
#include "story/MissionManager.h"
#include "story/TutorialManager.h"

namespace {

using scenario_testing::Road;

class CutSceneAtTheTerminal : public Road {
 protected:
  // What the story's unlock pass does once mission 0 waits for its call.
  void RingTheMissionCall() {
    TutorialManager::Instance()->isFullTutorialIsRunning = false;
    ReferanceManager& refs = *ReferanceManager::Instance();
    if (refs.missionIngredients.empty()) refs.missionIngredients.emplace_back();
    refs.missionIngredients[0].talkMissionCall = {"I hear you're new in town.", "Who's asking?",
                                                  "Someone with a job for you.", "I'm listening."};
    lm().isIpadCallOpen = true;
    MobileManager::Instance()->ShowMobileOnMissionCall();
    engine->Step(60);
  }
  std::string Script(const std::string& name) {
    std::ifstream in(std::string(CITY_SOURCE_DIR) + "/tests/scenarios/" + name);
    std::string all, line;
    while (std::getline(in, line)) {
      out_.str("");
      if (!fe_->Run(line)) {
        ADD_FAILURE() << "'" << line << "' failed: " << out_.str();
        break;
      }
      all += out_.str();
    }
    return all;
  }
};

TEST_F(CutSceneAtTheTerminal, TheMissionCallIsReadLineByLineAndSkipped) {
  StartNewGame();
  ASSERT_FALSE(HasFatalFailure());
  RingTheMissionCall();
  std::string out = Script("mission_call.txt");
  EXPECT_NE(out.find("] Accept"), std::string::npos) << out;
  // The caller's first line, then the player's answer, each waiting for Next.
  std::size_t first = out.find("I hear you're new in town.");
  ASSERT_NE(first, std::string::npos) << out;
  EXPECT_NE(out.find("] Next", first), std::string::npos) << out;
  std::size_t second = out.find("Who's asking?", first);
  ASSERT_NE(second, std::string::npos) << out;
  EXPECT_NE(out.find("] Skip", second), std::string::npos) << out;
  EXPECT_EQ(out.find("Someone with a job for you."), std::string::npos) << out;
  // Skipped, the city is back in play.
  EXPECT_FALSE(CutSceneManager::Instance()->isCutSceneRunning);
  EXPECT_TRUE(MissionManager::Instance()->isMissionCallRun);
  EXPECT_EQ(engine->time().timeScale(), 1);
  Do("goto Laptop");
}

}  // namespace

namespace {

// The hiring scene at the terminal: walking up to the waiting bartender plays it, and reading it to its end leaves
// him following the player, with the bar's arrival trigger armed.
TEST_F(CutSceneAtTheTerminal, TheBartendersHiringIsReadToItsEnd) {
  StartNewGame();
  ASSERT_FALSE(HasFatalFailure());
  TutorialManager::Instance()->isFullTutorialIsRunning = false;
  ReferanceManager& refs = *ReferanceManager::Instance();
  CutSceneManager& cs = *CutSceneManager::Instance();
  // The bar's follower and arrival trigger, where the city has none of its own yet.
  if (!refs.barTenderFollowing) {
    refs.barTenderFollowing = &engine->CreateObject("BarTenderFollowing");
    refs.barTenderFollowing->SetActive(false);
  }
  cs.MakeBarTenderReadyForCutScene();
  std::string out = Script("bartender_hiring.txt");
  // Each line under its speaker's name, the bartender's and the player's in turn.
  std::size_t at = 0;
  for (std::size_t i = 0; i < cs.talkDuringHeiringBarTender.size(); ++i) {
    const std::string said = std::string(i % 2 ? "You" : "Bartender") + "\n  " + cs.talkDuringHeiringBarTender[i];
    at = out.find(said, at);
    ASSERT_NE(at, std::string::npos) << said << "\n" << out;
  }
  EXPECT_TRUE(cs.isHeiringCutSceneShown);
  EXPECT_FALSE(cs.isCutSceneRunning);
  EXPECT_TRUE(refs.barTenderFollowing->activeSelf());
  Do("goto Laptop");
}

}  // namespace
