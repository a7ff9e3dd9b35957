// The crime board: its three pages in a two-slot carousel, the page of the running mission first, the hire buttons,
// and the first close after pinning that completes the informer mission.
#include "cutscene_fixture.h"

namespace {

using story_testing::CutScenes;

class CrimeBoard : public CutScenes {
 protected:
  platform::Object& Board() { return *Refs().crimeInfoPageParent; }
  platform::Object& Container() { return ChildOf(Refs().crimeInfoPageParent, 0); }
  platform::Object& Slot(int i) { return Container().transform().GetChild(i).object(); }
  platform::Object& Hire(int slot) { return Slot(slot).transform().GetChild(0).object(); }
  platform::Object& Arrow(int i) { return Container().transform().GetChild(2 + i).object(); }
  std::string Page(int slot) { return Slot(slot).GetComponent<platform::Image>()->sprite.name; }
  std::string PageName(int page) { return Refs().infoPages[page].name; }
  bool ControlsStopped() { return Lm().stopAllPlayerContolres; }
};

TEST_F(CrimeBoard, TheArrowsWrapAroundThePages) {
  Lm().WeaponDealerClicked(true);
  ASSERT_TRUE(Board().activeSelf());
  EXPECT_TRUE(ControlsStopped());
  EXPECT_EQ(Page(0), PageName(0));
  EXPECT_FALSE(Slot(1).activeSelf());
  ASSERT_TRUE(platform::ui::Tap(Arrow(0)));
  EXPECT_EQ(Lm()._countForCrimeInfoPage, 2);
  EXPECT_EQ(Lm().currentShowing, 1);
  EXPECT_EQ(Page(1), PageName(2));
  // The arrows are back 0.6 s after the press; the chemist's page hides them until the next slide.
  EXPECT_FALSE(Arrow(0).activeSelf());
  engine->Step(30);
  EXPECT_FALSE(Arrow(1).activeSelf());
  engine->Step(10);
  ASSERT_TRUE(Arrow(1).activeSelf());
  engine->Step(20);
  EXPECT_FLOAT_EQ(Slot(1).GetComponent<platform::RectTransform>()->anchoredPosition.x, 0);
  ASSERT_TRUE(platform::ui::Tap(Arrow(1)));
  EXPECT_EQ(Lm()._countForCrimeInfoPage, 0);
  EXPECT_EQ(Lm().currentShowing, 0);
  EXPECT_EQ(Page(0), PageName(0));
}

// The first close after pinning during the informer mission completes it; later closes give the controls back.
TEST_F(CrimeBoard, TheFirstCloseCompletesTheInformerMission) {
  Missions().isInformarMissionRunning = true;
  Missions().isPaperPastedOnboard = true;
  Missions().isMissionStarted = true;
  Lm().WeaponDealerClicked(true);
  EXPECT_TRUE(ChildOf(Refs().crimeInfoPageParent, 0).transform().GetChild(4).object().activeSelf());
  ASSERT_TRUE(platform::ui::Tap(Board()));
  EXPECT_FALSE(Board().activeSelf());
  EXPECT_TRUE(Missions().isWeaponDealerActivated);
  EXPECT_TRUE(ControlsStopped()) << "the mission's completion takes over";
  Lm().WeaponDealerClicked();
  ASSERT_TRUE(platform::ui::Tap(Board()));
  EXPECT_FALSE(ControlsStopped());
}

// At the terminal the board reads as its pages' buttons and a Close for its background.
TEST_F(CrimeBoard, ItsButtonsReadAsWhatTheyDo) {
  Missions().isBarMissionRunning = true;
  Lm().BarAttenderClicked();
  std::vector<std::string> labels;
  for (const auto& b : platform::ui::VisibleButtons(Board())) labels.push_back(b.label);
  EXPECT_EQ(labels, (std::vector<std::string>{"Close", "Hire"}));
}

TEST_F(CrimeBoard, TheDarkWebScreenKeepsTheBoardShut) {
  Lm().isDarkWebPanelOpen = true;
  Lm().WeaponDealerClicked();
  EXPECT_FALSE(Board().activeSelf());
}

// During the bar mission the bartender's page opens without arrows; with the bar not bought its hire button tells
// the player to buy the bar, and the notice's OK closes the board.
TEST_F(CrimeBoard, TheBarMissionOpensTheBartendersPage) {
  Missions().isBarMissionRunning = true;
  Lm().WeaponDealerClicked(true);
  Lm().BarAttenderClicked();
  EXPECT_EQ(Page(0), PageName(1));
  EXPECT_EQ(Lm()._countForCrimeInfoPage, 1);
  EXPECT_FALSE(Arrow(0).activeSelf());
  EXPECT_FALSE(Arrow(1).activeSelf());
  ASSERT_TRUE(Hire(0).activeSelf());
  ASSERT_TRUE(platform::ui::Tap(Hire(0)));
  EXPECT_FALSE(Board().activeSelf());
  platform::Object& dialog = *Refs().policeBribePanel;
  ASSERT_TRUE(dialog.activeInHierarchy());
  engine->Step(70);
  for (platform::Button* b : dialog.GetComponentsInChildren<platform::Button>())
    if (b->object().activeInHierarchy() && b->isActiveAndEnabled()) {
      ASSERT_TRUE(platform::ui::Tap(b->object()));
      break;
    }
  engine->Step();
  EXPECT_FALSE(dialog.activeInHierarchy());
  EXPECT_FALSE(ControlsStopped());

  // Outside the bar mission the page has no hire button.
  Missions().isBarMissionRunning = false;
  Lm().BarAttenderClicked();
  EXPECT_EQ(Page(0), PageName(1));
  EXPECT_FALSE(Hire(0).activeSelf());
}

}  // namespace
