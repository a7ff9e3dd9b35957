// The two cut-scene typewriters: lines typed on game time, the pause with Next at every line end, the speakers by
// the line's parity, blank lines that take no time, and the money marker.
#include "cutscene_fixture.h"

namespace {

using story_testing::CutScenes;

struct MarkerCase {
  const char* line;
  const char* shown;
};

// A line whose second part is "money" reads the cash between its first and third parts; a short one stays as it is.
TEST(MoneyMarker, ReadsTheCashOnlyBetweenThreeParts) {
  const MarkerCase cases[] = {
      {"You have |money| cash", "You have 1500 cash"},
      {"|money|", "1500"},
      {"Take |money| now|and more|later", "Take 1500 now"},
      {"Pay the |cash| man", "Pay the |cash| man"},
      {"You have |money", "You have |money"},
      {"money|money", "money|money"},
      {"no marker", "no marker"},
  };
  for (const MarkerCase& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(DialogueTypewriter::ApplyMoneyMarker(c.line, 1500), c.shown);
  }
}

class SelfTalk : public CutScenes {
 protected:
  void SetUp() override {
    CutScenes::SetUp();
    canvas_ = Cs().BarTenderTalkCanvas;
    canvas_->SetActive(true);
    ChildOf(canvas_, 1).SetActive(true);
    Wallet().totalPlayerMoney = 1500;
  }
  SelfTypeWriter& W() { return SelfWriter(canvas_); }
  platform::Object& Box() { return W().textForWriting->transform().parent()->parent()->object(); }
  platform::Ref<platform::Object> Next() { return W().nextButton[0]; }
  platform::Ref<platform::Object> canvas_;
  int finished_ = 0;
};

// Three lines, the second blank: the first and the third are the other person's, the blank one takes no time, and
// the box closes after the last Next with the end action run once.
TEST_F(SelfTalk, TypesEachLinePausesAndClosesAfterTheLast) {
  const double start = engine->time().time();
  W().StartTalking({"Hi", "", "You have |money| cash"}, [this] { ++finished_; });
  EXPECT_TRUE(RunToPause(1));
  EXPECT_LT(engine->time().time() - start, 0.15);
  EXPECT_TRUE(Box().activeSelf());
  EXPECT_EQ(W().textForWriting->text, "Hi");
  EXPECT_EQ(W().textForName->text, "Bartender");
  EXPECT_EQ(W().virtualCamera->transform().localPosition, W().otherView.Position());
  EXPECT_TRUE(Next()->activeInHierarchy());
  // Paused, the game stands: nothing more is typed.
  engine->Step(120);
  EXPECT_EQ(W().textForWriting->text, "Hi");

  const double before = engine->time().time();
  ASSERT_TRUE(PressNext(Next()));
  EXPECT_FALSE(Next()->activeInHierarchy());
  EXPECT_EQ(TimeScale(), 1);
  ASSERT_TRUE(RunToPause(5));
  EXPECT_LE(engine->time().time() - before, 2.5 + 22 * 0.048 + 0.1);
  EXPECT_EQ(W().textForWriting->text, "You have 1500 cash");
  EXPECT_EQ(W().textForName->text, "Bartender");
  EXPECT_EQ(finished_, 0);

  ASSERT_TRUE(PressNext(Next()));
  engine->Step(60 * 3);
  EXPECT_FALSE(Box().activeSelf());
  EXPECT_EQ(finished_, 1);
  EXPECT_EQ(TimeScale(), 1);
}

TEST_F(SelfTalk, OddLinesAreThePlayersWithHisView) {
  W().StartTalking({"Hello", "Hey"}, nullptr);
  ASSERT_TRUE(RunToPause(2));
  ASSERT_TRUE(PressNext(Next()));
  ASSERT_TRUE(RunToPause(5));
  EXPECT_EQ(W().textForWriting->text, "Hey");
  EXPECT_EQ(W().textForName->text, "You");
  EXPECT_EQ(W().virtualCamera->transform().localPosition, W().playerView.Position());
}

// Nothing to say: the box shows and closes one frame after the start, without a pause.
TEST_F(SelfTalk, BlankLinesCloseAtOnce) {
  for (const std::vector<std::string>& lines : {std::vector<std::string>{}, std::vector<std::string>{"", "  \t"}}) {
    finished_ = 0;
    W().StartTalking(lines, [this] { ++finished_; });
    engine->Step();
    EXPECT_EQ(finished_, 1);
    EXPECT_FALSE(Box().activeSelf());
    EXPECT_EQ(TimeScale(), 1);
  }
}

// A talk started over one under way takes its place: its lines alone are typed, and only its end action runs.
TEST_F(SelfTalk, ANewTalkReplacesOneUnderWay) {
  int first = 0;
  W().StartTalking({"A long line that is still being typed out"}, [&first] { ++first; });
  engine->Step(15);
  ASSERT_TRUE(W().isWriterWorking);
  W().StartTalking({"New"}, [this] { ++finished_; });
  ASSERT_TRUE(RunToPause(2));
  EXPECT_EQ(W().textForWriting->text, "New");
  engine->Step(30);
  EXPECT_EQ(W().textForWriting->text, "New");
  ASSERT_TRUE(PressNext(Next()));
  engine->Step(60 * 3);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(finished_, 1);
}

// The picture shows during its line only, and goes when the writer is put away.
TEST_F(SelfTalk, ThePictureShowsDuringItsLine) {
  platform::Object& picture = ChildOf(canvas_, 2);
  W().canWeShowImage = true;
  W().showImageIndex = 1;
  W().StartTalking({"One", "Two", "Three"}, nullptr);
  ASSERT_TRUE(RunToPause(2));
  EXPECT_FALSE(picture.activeSelf());
  ASSERT_TRUE(PressNext(Next()));
  ASSERT_TRUE(RunToPause(5));
  EXPECT_TRUE(picture.activeSelf());
  ChildOf(canvas_, 1).SetActive(false);
  EXPECT_FALSE(picture.activeSelf());
}

class CallTalk : public CutScenes {
 protected:
  void SetUp() override {
    CutScenes::SetUp();
    canvas_ = Cs().missionTalkCanvas;
    canvas_->SetActive(true);
    ChildOf(canvas_, 2).SetActive(true);
  }
  MissionCallWriter& W() { return CallWriter(canvas_); }
  platform::Ref<platform::Object> canvas_;
};

// The caller speaks the even lines in his bubble with his face talking, the player the odd ones; a blank line still
// switches the bubbles and faces but shows nothing and takes no time.
TEST_F(CallTalk, BubblesAndFacesFollowTheSpeaker) {
  W().StartTalking({"Listen.", "", "Go on."}, nullptr);
  ASSERT_TRUE(RunToPause(2));
  EXPECT_EQ(W().textForOtherWriting->text, "Listen.");
  EXPECT_TRUE(W().otherChat->activeSelf());
  EXPECT_FALSE(W().playerChat->activeSelf());
  EXPECT_TRUE(W().nextArrow[0]->activeSelf());
  EXPECT_FALSE(W().nextArrow[1]->activeSelf());
  // At the pause both faces stand still.
  EXPECT_FALSE(W().jeoPlayableDirector->isPlaying());
  EXPECT_FALSE(W().tommyPlayableDirector->isPlaying());

  ASSERT_TRUE(PressNext(W().nextButton));
  EXPECT_TRUE(W().skipButton->activeSelf());
  ASSERT_TRUE(RunToPause(5));
  EXPECT_EQ(W().textForOtherWriting->text, "Go on.");
  EXPECT_TRUE(W().otherChat->activeSelf());
  EXPECT_TRUE(W().textForPlayerWriting->text.empty());
}

TEST_F(CallTalk, ThePlayerAnswersInHisBubble) {
  W().StartTalking({"Who's this?", "A friend. It's |money| for a start."}, nullptr);
  ASSERT_TRUE(RunToPause(2));
  ASSERT_TRUE(PressNext(W().nextButton));
  for (int i = 0; i < 60 * 3 && W().textForPlayerWriting->text.empty(); ++i) engine->Step();
  EXPECT_TRUE(W().tommyPlayableDirector->isPlaying());
  EXPECT_TRUE(W().jeoPlayableDirector->isPaused());
  ASSERT_TRUE(RunToPause(5));
  EXPECT_TRUE(W().playerChat->activeSelf());
  EXPECT_FALSE(W().otherChat->activeSelf());
  EXPECT_TRUE(W().nextArrow[1]->activeSelf());
  EXPECT_EQ(W().textForPlayerWriting->text, "A friend. It's " + std::to_string(Wallet().totalPlayerMoney) + " for a start.");
}

}  // namespace
