// Pause and resume, leaving the city, the game-over panel in its cases, the revive and the continue after a bust.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "city_fixture.h"
#include "platform/fps_body.h"
#include "shell/EventManager.h"
#include "shell/GameManager.h"
#include "story/GangstersManager.h"
#include "story/MissionManager.h"
#include "story/QuestsManager.h"
#include "story/TutorialManager.h"
#include "trade/ClientManager.h"

namespace {

using testing_support::CityTest;

// Enters the city before each test, then invokes button listeners directly and reads back which
// parts of the game-over and pause panels are active. Panel parts are reached by child index:
// under the content, 0 to 5 are the messages and 6 holds the three buttons, so the order of those
// children is part of what the tests rely on. The parameterised cases set the quest and mission
// flags, raise a game over and press the main button. The later tests follow one path each,
// through revive, continue, home, pause or the saved games.
class GameOverPanel : public CityTest {
 protected:
  void SetUp() override {
    EnterCity();
  }
  platform::Object& Content() { return Refs().gameoverPanel->transform().GetChild(0).object(); }
  platform::Object& Element(int i) { return Content().transform().GetChild(i).object(); }
  platform::Object& Button(int i) { return Element(6).transform().GetChild(i).object(); }
  std::string MainLabel() { return Button(1).transform().GetChild(0).object().GetComponent<platform::Text>()->text; }
  std::string BustText() { return Element(0).transform().GetChild(0).object().GetComponent<platform::Text>()->text; }
  // Looks at the element's own switch, not at its parents. Child 6 is left out because it holds
  // the buttons. Indices come out ascending, so they compare directly with lists such as {2, 5}.
  std::vector<int> ShownElements() {
    std::vector<int> shown;
    for (int i = 0; i < 6; ++i)
      if (Element(i).activeSelf()) shown.push_back(i);
    return shown;
  }
  std::vector<int> ShownButtons() {
    std::vector<int> shown;
    for (int i = 0; i < 3; ++i)
      if (Button(i).activeSelf()) shown.push_back(i);
    return shown;
  }
  void PressMain() { Button(1).GetComponent<platform::Button>()->onClick.Invoke(); }
  platform::FirstPersonBody& Body() { return *Refs().FirstPersonPlayer->GetComponent<platform::FirstPersonBody>(); }
  // The rows are default ones, since the bust message depends on their number alone. Clearing
  // first keeps earlier rows from surviving the resize.
  void AcceptOrders(int n) {
    auto& orders = ClientManager::Instance()->selectedClientsForOders;
    orders.clear();
    orders.resize(n);
  }
};

// The quest and mission flags are set before the game over and die is passed to it; the two lists
// hold the child indices expected to show, in ascending order.
struct OverCase {
  const char* name;
  bool quest, die, mission;
  std::vector<int> elements, buttons;
  const char* label;
  bool mainReloads;  // else it continues in place
};

class GameOverCases : public GameOverPanel, public testing::WithParamInterface<OverCase> {};

TEST_P(GameOverCases, ShowTheirPartsOnlyAndTheirMainAction) {
  const OverCase& c = GetParam();
  // A death's revive offer shown before must not linger into this panel.
  Lm().GameOver(true);
  Lm().RevivePlayer();
  // Set after the first death and revive, so that the flags act on the game over under test and
  // not on the preparation.
  QuestsManager::Instance()->isQuestStarted = c.quest;
  MissionManager::Instance()->isMissionStarted = c.mission;
  int loads = engine->SceneLoadCount();
  // Zeroed after the preparation, so the expected 1 covers the second game over alone.
  saves_ = 0;
  Lm().GameOver(c.die);
  CountSave();
  EXPECT_EQ(saves_, 1) << "the game over saves";
  EXPECT_TRUE(Refs().gameoverPanel->activeSelf());
  EXPECT_FALSE(Lm().isPlayerAlive);
  EXPECT_TRUE(Lm().isGameOver);
  EXPECT_TRUE(Lm().isGamePaused);
  EXPECT_FALSE(Refs().PlayerContol->activeSelf());
  EXPECT_EQ(ShownElements(), c.elements);
  EXPECT_EQ(ShownButtons(), c.buttons);
  EXPECT_EQ(MainLabel(), c.label);
  // Two game overs have run by now, so a listener added without dropping the earlier one would
  // count 2 and a press would act twice.
  EXPECT_EQ(Button(1).GetComponent<platform::Button>()->onClick.ListenerCount(), 1u);
  PressMain();
  // The count is read after a whole frame, so a reload carried out at the frame is seen, and in
  // the continuing cases a late one would be caught too.
  engine->Step();
  if (c.mainReloads) {
    EXPECT_EQ(engine->SceneLoadCount(), loads + 1);
  } else {
    EXPECT_EQ(engine->SceneLoadCount(), loads);
    EXPECT_FALSE(Refs().gameoverPanel->activeSelf());
    EXPECT_TRUE(Lm().isPlayerAlive);
    EXPECT_FALSE(Lm().isGameOver);
    EXPECT_TRUE(Lm().isPoliceBribed);
    EXPECT_TRUE(Refs().PlayerContol->activeSelf());
    EXPECT_EQ(engine->time().timeScale(), 1);
  }
}

// The rows show what takes precedence. A running quest decides first: with all three flags true
// the panel is still element 4. A death then depends on the mission, which swaps the revive button
// 2 for the main button 1. A bust shows the same panel with or without a mission. In the revive
// case the main button is hidden, yet its label and action are still checked, since invoking the
// listener needs no visible button.
INSTANTIATE_TEST_SUITE_P(
    Cases, GameOverCases,
    testing::Values(OverCase{"QuestFailedEvenForABust", true, false, false, {4}, {0, 1}, "RETRY", true},
                    OverCase{"QuestFailedEvenForADeath", true, true, true, {4}, {0, 1}, "RETRY", true},
                    OverCase{"DeathInAStoryMission", false, true, true, {2, 3}, {0, 1}, "RESTART", true},
                    OverCase{"DeathOffersTheRevive", false, true, false, {2, 5}, {0, 2}, "RESTART", true},
                    OverCase{"BustContinues", false, false, false, {0, 1}, {0, 1}, "RESTART", false},
                    OverCase{"BustDuringAStoryMission", false, false, true, {0, 1}, {0, 1}, "RESTART", false}),
    [](const testing::TestParamInfo<OverCase>& i) { return std::string(i.param.name); });

TEST_F(GameOverPanel, TheBustMessageCountsTheAcceptedOrdersOrWarns) {
  AcceptOrders(2);
  Lm().GameOver(false);
  EXPECT_EQ(BustText(), "YOU LOST ALL THE DRUGS IN YOUR BACKPACK, YOU ALSO LOST YOUR 2 ACTIVE ORDERS");
  PressMain();
  // Set to none explicitly, so the second message does not depend on what the first bust did to
  // the orders.
  AcceptOrders(0);
  Lm().GameOver(false);
  EXPECT_EQ(BustText(), "YOU BETTER WATCH OUT FOR THE COPS MAN!");
}

TEST_F(GameOverPanel, ContinueAndReviveBringTheFullHealthBackEvenFromBelowZero) {
  // 30 less 45 is 15 below zero: a heal that added 100 would end at 85, so the health has to be
  // set to full, not raised.
  Body().SetHitPoints(30);
  Body().ApplyDamage(45);
  ASSERT_TRUE(Body().dead());
  Lm().GameOver(true);
  Lm().RevivePlayer();
  EXPECT_EQ(Body().hitPoints(), 100);
  EXPECT_FALSE(Body().dead());
  EXPECT_TRUE(Body().lookEnabled);
  EXPECT_EQ(Refs().playerHealth->GetComponentInChildren<platform::Text>(true)->text, "100%");
  EXPECT_FALSE(Refs().gameoverPanel->activeSelf());
  EXPECT_TRUE(Refs().PlayerContol->activeSelf());
  EXPECT_GT(Body().fade(), 0.9f) << "the screen fades in from black";

  // The same from 100 less 130, this time through the main button of a bust instead of the revive.
  Body().ApplyDamage(130);
  Lm().GameOver(false);
  PressMain();
  EXPECT_EQ(Body().hitPoints(), 100);
}

TEST_F(GameOverPanel, AReviveInAWesternGangsterJobGoesToItsRevivePointAndLimitsTheLook) {
  GangstersManager& g = *GangstersManager::Instance();
  g.Gangsters.resize(2);
  g.Gangsters[1].playerRevivePosition = {210, 0, -40};
  // Points at the second row, whose revive point is the one filled in, so a revive that used the
  // first row would end elsewhere.
  g.activeMissionIndex = 1;
  g.isMissionStarted = true;
  Body().SetPosition({5, 0, 5});
  GameManager::Instance().CityIndex = 1;
  Lm().GameOver(true);
  Lm().RevivePlayer();
  EXPECT_EQ(Body().position(), (platform::Vector3{5, 0, 5})) << "in the east the player stays where the body lies";
  // Checked after the eastern revive, so the look limit does not depend on the move to the revive
  // point.
  EXPECT_EQ(Body().minimumLookAngle, -45);
  GameManager::Instance().CityIndex = 2;
  Lm().GameOver(true);
  Lm().RevivePlayer();
  EXPECT_EQ(Body().position(), (platform::Vector3{210, 0, -40}));
}

TEST_F(GameOverPanel, HomeAfterADeathInAGangsterJobFailsTheJobAndReloadsWithoutSaving) {
  GangstersManager& g = *GangstersManager::Instance();
  g.Gangsters.resize(1);
  g.Gangsters[0].gangsterStatus.isStarted = true;
  g.isMissionStarted = true;
  Lm().GameOver(true);
  CountSave();
  // The game over's own save is counted and thrown away here, so what is left to count comes from
  // the home button.
  saves_ = 0;
  // Frozen by hand, so the button has to set the clock running again before the reload.
  engine->time().SetTimeScale(0);
  int loads = engine->SceneLoadCount();
  Button(0).GetComponent<platform::Button>()->onClick.Invoke();
  CountSave();
  EXPECT_EQ(saves_, 0);
  EXPECT_FALSE(g.isMissionStarted);
  EXPECT_FALSE(g.Gangsters[0].gangsterStatus.isStarted);
  EXPECT_EQ(engine->time().timeScale(), 1);
  engine->Step();
  EXPECT_EQ(engine->SceneLoadCount(), loads + 1);
  EXPECT_EQ(Scene(), 1);
}

class Pause : public GameOverPanel {
 protected:
  // Finds the button by object name and runs its listeners without a pointer event.
  void Tap(const std::string& name) { Obj(name).GetComponent<platform::Button>()->onClick.Invoke(); }
};

TEST_F(Pause, TheMenuButtonOpensTheMainMenuAndAQuickResumeLeavesNoLatePause) {
  Tap("MenuButton");
  EXPECT_TRUE(Refs().pausePanel->activeSelf());
  EXPECT_FALSE(Refs().PlayerContol->activeSelf());
  EXPECT_TRUE(Lm().stopAllPlayerContolres);
  EXPECT_TRUE(Lm().IsCallPending("GamePlayPause"));
  // The pause is a delayed call, and this resume comes while it is still pending. If the resume
  // did not cancel it, the game would pause later under a player who is already back in play.
  engine->StepSeconds(0.3);
  engine->time().SetTimeScale(0);
  Tap("ResumeButton");
  EXPECT_EQ(engine->time().timeScale(), 1);
  // Long enough for the delayed pause to have run: below, 0.6 seconds are enough for it.
  engine->StepSeconds(1);
  EXPECT_FALSE(Lm().isGamePaused);
  EXPECT_FALSE(Refs().pausePanel->activeSelf());
  EXPECT_TRUE(Refs().PlayerContol->activeSelf());
  EXPECT_FALSE(Lm().stopAllPlayerContolres);

  Tap("MenuButton");
  engine->StepSeconds(0.6);
  EXPECT_TRUE(Lm().isGamePaused);
  Tap("PlayButton");
  engine->StepSeconds(1);
  EXPECT_FALSE(Lm().isGamePaused) << "play from the menu returns to play as well";
}

TEST_F(Pause, DuringAQuestThePauseOnlyAsksToLeaveTheQuest) {
  QuestsManager::Instance()->isQuestStarted = true;
  Tap("MenuButton");
  EXPECT_FALSE(Refs().mainMenuPanel->activeSelf());
  // The question takes the place of the pause, so neither the menu nor the delayed call may have
  // started.
  EXPECT_FALSE(Lm().IsCallPending("GamePlayPause"));
  ASSERT_TRUE(Refs().ConfirmationDialog->activeSelf());
  EXPECT_EQ(TextOf(Refs().ConfirmationDialog->transform().Find("MainPage/Content/Message")->object()),
            "Do you want to leave the quest?");
}

TEST_F(Pause, TheSavedGamesButtonLeavesARunningQuestAndLoadsTheMenu) {
  QuestsManager::Instance()->isQuestStarted = true;
  // Stands for a paused game: the menu scene must not be loaded with a stopped clock.
  engine->time().SetTimeScale(0);
  Lm().OpenBackUpSlots();
  EXPECT_FALSE(QuestsManager::Instance()->isQuestStarted);
  EXPECT_TRUE(GameManager::Instance().GameOpenForBackupSlot);
  EXPECT_EQ(engine->time().timeScale(), 1);
  engine->Step();
  EXPECT_EQ(Scene(), 0);
}

}  // namespace
