// The titled dialog that freezes the game, the confirmation dialog that does not, and the shell's alerts.
#include <gtest/gtest.h>

#include <sstream>

#include "app/front_end.h"
#include "city_fixture.h"
#include "story/TutorialManager.h"

namespace {

using testing_support::CityTest;
using Actions = LevelManagerShell::Actions;

// Opens the shell's dialogs in a loaded city, presses their buttons through the user interface and
// checks what is shown, which actions ran and whether the game clock stands still. The titled
// dialog stops the clock one second after opening and starts it again when a button is pressed;
// the confirmation dialog leaves it running. Both are single panels that get refilled, so several
// tests open one over another to see that nothing of the earlier content survives. Parts are found
// by child position, and actions leave their trace in a shared log.
class Dialogs : public CityTest {
 protected:
  void SetUp() override { EnterCity(); }
  platform::Object& Frame() { return Refs().policeBribePanel->transform().GetChild(0).object(); }
  // Positions in the frame: 0 is the body, with the icon and then the message inside it, 1 the
  // okay button, 2 the title, 3 yes and 4 no.
  platform::Object& Part(int i) { return Frame().transform().GetChild(i).object(); }
  platform::Button& ButtonAt(int i) { return *Part(i).GetComponent<platform::Button>(); }
  platform::Object& Row() { return Obj("ButtonRow"); }
  // Positions in the row: 0 is left, 1 centre, 2 right and 3 video. ShownRow reports names in this
  // order, so expected lists must follow it.
  platform::Object& RowButton(int i) { return Row().transform().GetChild(i).object(); }
  std::vector<std::string> ShownRow() {
    std::vector<std::string> out;
    for (int i = 0; i < 4; ++i)
      if (RowButton(i).activeSelf()) out.push_back(RowButton(i).name);
    return out;
  }
  std::string SpriteOf(platform::Object& o) { return o.GetComponent<platform::Image>()->sprite.name; }
  float Scale() { return engine->time().timeScale(); }
  bool Tap(platform::Object& o) {
    // The result tells whether the tap was accepted. The frame stepped afterwards lets its effects
    // take hold before the caller checks them, and adds slightly to the elapsed time.
    bool ok = static_cast<bool>(platform::ui::Tap(o));
    engine->Step();
    return ok;
  }
  std::vector<std::string> log;
};

TEST_F(Dialogs, TheTitledDialogFreezesAfterASecondAndItsButtonUnfreezesBeforeItsActions) {
  LevelManager& lm = Lm();
  lm.ConfigureNewLookDialog("Message", "THE COPS",
                            Actions{[&] { log.push_back("first at scale " + std::to_string(int(Scale()))); },
                                    [&] { log.push_back("second"); }, [&] { lm.HideNewLookConfigrationPanel(); }},
                            std::nullopt, std::nullopt, true, false, false);
  EXPECT_TRUE(Refs().policeBribePanel->activeSelf());
  EXPECT_EQ(TextOf(&Part(2)), "THE COPS");
  EXPECT_EQ(TextOf(&Part(0).transform().GetChild(1).object()), "Message");
  EXPECT_FALSE(Part(0).transform().GetChild(0).object().activeSelf()) << "no icon given";
  engine->StepSeconds(0.9);
  // At 0.9 s the button must refuse the tap. The 0.2 s that follow take the dialog past its first
  // second, when the clock stops.
  EXPECT_FALSE(Tap(Part(1))) << "not clickable in the first second";
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(Scale(), 1);
  engine->StepSeconds(0.2);
  EXPECT_EQ(Scale(), 0);
  engine->StepSeconds(5);
  EXPECT_EQ(Scale(), 0) << "frozen until a button is pressed";
  int clicks = Plays("buttonClickSound");
  EXPECT_TRUE(Tap(Part(1)));
  EXPECT_EQ(log, (std::vector<std::string>{"first at scale 1", "second"}));
  EXPECT_EQ(Plays("buttonClickSound"), clicks + 1);
  EXPECT_FALSE(Refs().policeBribePanel->activeSelf());
  EXPECT_EQ(Scale(), 1);
}

TEST_F(Dialogs, AHiddenOrRefilledTitledDialogNeverLeavesTheGameFrozen) {
  LevelManager& lm = Lm();
  // Every dialog opened here has an okay button whose one action hides the panel.
  auto open = [&](const char* title) {
    lm.ConfigureNewLookDialog("m", title, Actions{[&] { lm.HideNewLookConfigrationPanel(); }}, std::nullopt,
                              std::nullopt, true, false, false);
  };
  open("first");
  // Hidden at 0.5 s, the dialog's second would be up at 1 s. Waiting until 1.5 s shows that the
  // pending freeze was given up with it.
  engine->StepSeconds(0.5);
  lm.HideNewLookConfigrationPanel();
  engine->StepSeconds(1);
  EXPECT_EQ(Scale(), 1) << "hidden before its second was up";

  open("first");
  engine->StepSeconds(0.6);
  open("second");
  // Now 1.2 s have passed since the first request but 0.6 s since the second. The timer of the
  // replaced content must neither stop the clock nor enable the button.
  engine->StepSeconds(0.6);
  EXPECT_EQ(Scale(), 1) << "the first request's second is up, but it is no longer on screen";
  EXPECT_FALSE(ButtonAt(1).interactable);
  // This makes 1.1 s since the second request, so its own timer has run out.
  engine->StepSeconds(0.5);
  EXPECT_EQ(Scale(), 0) << "the second request's own second";
  EXPECT_TRUE(ButtonAt(1).interactable);

  // Refilled while it holds the game frozen: its second runs on real time, so the new content becomes clickable
  // and its button unfreezes the game.
  open("third");
  EXPECT_FALSE(ButtonAt(1).interactable);
  // Game time stands still here, so a wait measured in it would not end and the player would be
  // stuck behind a button that stays disabled.
  engine->StepSeconds(0.9);
  EXPECT_FALSE(Tap(Part(1))) << "the refilled dialog waits its own second";
  engine->StepSeconds(0.2);
  EXPECT_TRUE(ButtonAt(1).interactable);
  EXPECT_EQ(Scale(), 0);
  EXPECT_TRUE(Tap(Part(1)));
  EXPECT_FALSE(Refs().policeBribePanel->activeSelf());
  EXPECT_EQ(Scale(), 1);
}

TEST_F(Dialogs, EachTitledButtonShowsOnlyWithItsActionsAndFlagWithGivenOrDefaultPictures) {
  LevelManager& lm = Lm();
  struct Case {
    bool okayGiven, okayFlag, yesGiven, yesFlag, noGiven, noFlag;
    platform::Sprite yesIcon;
    bool okay, yes, no;
  };
  platform::Sprite pay = platform::Sprite::Named("pay");
  // A button needs both its actions and its flag. The second case has okay actions without the
  // flag, and the third has flags without actions for okay and no, and the reverse for yes. The
  // panel is not closed between cases, so each refill must also hide buttons left over from the
  // one before.
  std::vector<Case> cases = {
      {true, true, false, false, false, false, {}, true, false, false},
      {true, false, true, true, true, true, {}, false, true, true},
      {false, true, true, false, false, true, {}, false, false, false},
      {true, true, true, true, true, true, pay, true, true, true},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(i);
    // An empty action list still counts as given; only a missing one hides the button.
    auto given = [](bool g) { return g ? std::optional<Actions>(Actions{}) : std::nullopt; };
    lm.ConfigureNewLookDialog("m", "t", given(c.okayGiven), given(c.yesGiven), given(c.noGiven), c.okayFlag, c.yesFlag,
                              c.noFlag, platform::Sprite::Named("badge"), c.yesIcon);
    EXPECT_EQ(Part(1).activeSelf(), c.okay);
    EXPECT_EQ(Part(3).activeSelf(), c.yes);
    EXPECT_EQ(Part(4).activeSelf(), c.no);
    if (c.yes) {
      EXPECT_EQ(SpriteOf(Part(3)), c.yesIcon.empty() ? "yes_button" : "pay");
    }
    if (c.no) {
      EXPECT_EQ(SpriteOf(Part(4)), "no_button");
    }
    platform::Object& icon = Part(0).transform().GetChild(0).object();
    EXPECT_TRUE(icon.activeSelf());
    EXPECT_EQ(SpriteOf(icon), "badge");
  }
}

// The tutorial's tenth pointing hint would point through the titled dialog: it goes; the others stay.
TEST_F(Dialogs, TheTitledDialogHidesTheTutorialsTenthPointingHint) {
  LevelManager& lm = Lm();
  platform::Object& hints = engine->CreateObject("TutorialClicks");
  for (int i = 0; i < 10; ++i) engine->CreateObject("Hint" + std::to_string(i), &hints.transform());
  Refs().tutorialClicksParent = &hints;
  lm.ConfigureNewLookDialog("m", "t", Actions{}, std::nullopt, std::nullopt, true, false, false);
  EXPECT_FALSE(hints.transform().GetChild(9).object().activeSelf());
  EXPECT_TRUE(hints.transform().GetChild(8).object().activeSelf());
}

TEST_F(Dialogs, TheConfirmationDialogShowsTheSidesOnlyAsAPairAndLeavesTheClockAlone) {
  LevelManager& lm = Lm();
  auto note = [&](const char* what) { return [this, what] { log.push_back(what); }; };
  // The arguments come in groups of action, flag, picture and label, for the centre, then the
  // right, then the left. Left has a flag but no action here, so the right button is hidden as
  // well.
  lm.ConfigureConfirmationDialog(false, "Only one side", note("centre"), true, {}, "", note("right"), true, {}, "Right",
                                 nullptr, true, {}, "Left");
  EXPECT_TRUE(Refs().ConfirmationDialog->activeSelf());
  EXPECT_EQ(ShownRow(), (std::vector<std::string>{"CenterButton"}));
  EXPECT_FALSE(RowButton(1).transform().GetChild(0).object().activeSelf()) << "no text: no label";
  EXPECT_FALSE(RowButton(1).transform().GetChild(1).object().activeSelf());

  lm.ConfigureConfirmationDialog(false, "Both sides", note("centre"), true, platform::Sprite::Named("ok"), "Got it",
                                 note("right"), true, platform::Sprite::Named("r"), "", note("left"), true, {}, "Sure");
  EXPECT_EQ(ShownRow(), (std::vector<std::string>{"LeftButton", "CenterButton", "RightButton"}));
  EXPECT_EQ(TextOf(&Obj("Message")), "Both sides");
  // The centre button's label sits inside a separate area, child 1, while the side buttons show
  // theirs in child 0.
  platform::Object& area = RowButton(1).transform().GetChild(1).object();
  EXPECT_TRUE(area.activeSelf());
  EXPECT_EQ(TextOf(&area.transform().GetChild(0).object()), "Got it");
  EXPECT_EQ(SpriteOf(RowButton(1)), "ok");
  EXPECT_EQ(SpriteOf(RowButton(2)), "r");
  EXPECT_FALSE(RowButton(2).transform().GetChild(0).object().activeSelf());
  EXPECT_EQ(TextOf(&RowButton(0).transform().GetChild(0).object()), "Sure");
  engine->StepSeconds(2);
  EXPECT_EQ(Scale(), 1);
  EXPECT_TRUE(Tap(RowButton(0)));
  // The labelled area is a tap target of its own and runs the same action as the button, hence
  // "centre" twice in the log. These taps also show that the dialog does not close by itself; an
  // action has to do that.
  EXPECT_TRUE(Tap(area));
  EXPECT_TRUE(Tap(RowButton(1)));
  EXPECT_EQ(log, (std::vector<std::string>{"left", "centre", "centre"}));
}

TEST_F(Dialogs, TheVideoButtonShowsOnlyOutsideTheFullTutorialRunsTheCentreActionAndLeavesTheDarkWeb) {
  LevelManager& lm = Lm();
  auto centre = [&] { log.push_back("centre"); };
  TutorialManager::Instance()->isFullTutorialIsRunning = false;  // a new game's play starts it
  Refs().darkWebPanel->SetActive(true);
  lm.isDarkWebPanelOpen = true;
  lm.ConfigureConfirmationDialog(true, "m", centre, true, {}, "", nullptr, false, {}, "", nullptr, false, {}, "");
  EXPECT_EQ(ShownRow(), (std::vector<std::string>{"CenterButton", "VideoButton"}));
  // The video button has no action argument of its own: it runs the centre action and also closes
  // the dark web panel and clears its flag.
  EXPECT_TRUE(Tap(Obj("VideoClick")));
  EXPECT_EQ(log, (std::vector<std::string>{"centre"}));
  EXPECT_FALSE(Refs().darkWebPanel->activeSelf()) << "the video button leaves the dark web";
  EXPECT_FALSE(lm.isDarkWebPanelOpen);

  // The request is the same as before, so the running tutorial alone keeps the video button away.
  TutorialManager::Instance()->isFullTutorialIsRunning = true;
  lm.ConfigureConfirmationDialog(true, "m", centre, true, {}, "", nullptr, false, {}, "", nullptr, false, {}, "");
  EXPECT_EQ(ShownRow(), (std::vector<std::string>{"CenterButton"}));
}

TEST_F(Dialogs, TheLeaveQuestAlertKeepsNothingOfAnEarlierDarkWebDialog) {
  LevelManager& lm = Lm();
  // Fills the centre and both sides and asks for the video button, so that anything the next alert
  // fails to reset would show up or run.
  lm.ConfigureConfirmationDialog(true, "Collect now?", [&] { log.push_back("old centre"); }, true, {}, "Collect",
                                 [&] { log.push_back("old right"); }, true, {}, "", [&] { log.push_back("old left"); },
                                 true, {}, "");
  int errors = Plays("errorSound");
  lm.LeaveQuestAlert();
  // The left button appears without the right one, unlike in a dialog set up through
  // ConfigureConfirmationDialog, where the sides come as a pair.
  EXPECT_EQ(ShownRow(), (std::vector<std::string>{"LeftButton", "CenterButton"}));
  EXPECT_EQ(TextOf(&Obj("Message")), "Do you want to leave the quest?");
  EXPECT_EQ(SpriteOf(RowButton(0)), "map_store_yes");
  EXPECT_EQ(SpriteOf(RowButton(1)), "map_store_no");
  EXPECT_FALSE(RowButton(1).transform().GetChild(1).object().activeSelf()) << "no labelled area";
  EXPECT_EQ(Plays("errorSound"), errors + 1);
  // Tapping the centre button must close the dialog without running the earlier centre action.
  EXPECT_TRUE(Tap(RowButton(1)));
  EXPECT_TRUE(log.empty()) << "the old handlers are gone";
  EXPECT_FALSE(Refs().ConfirmationDialog->activeSelf());
  EXPECT_EQ(Scale(), 1);
}

TEST_F(Dialogs, TheQuestAndAreaAlertsShowOneOkayButtonAndTheAreaAlertWaitsForPopUps) {
  LevelManager& lm = Lm();
  lm.ShowCompleteQuestAlert("Complete Mission first.");
  EXPECT_EQ(ShownRow(), (std::vector<std::string>{"CenterButton"}));
  EXPECT_EQ(SpriteOf(RowButton(1)), "okay_button");
  EXPECT_EQ(TextOf(&Obj("Message")), "Complete Mission first.");
  EXPECT_TRUE(Tap(RowButton(1)));
  EXPECT_FALSE(Refs().ConfirmationDialog->activeSelf());

  Refs().mainMenuPanel->SetActive(true);
  // With the main menu up the request has no visible effect; after the menu closes the alert has
  // to be asked for again.
  lm.AreaRestrictedAlert();
  EXPECT_FALSE(Refs().ConfirmationDialog->activeSelf()) << "the main menu is up";
  Refs().mainMenuPanel->SetActive(false);
  // The number in the message comes from this field.
  lm.Restrict_Area_In_Level2_Till_Delivery_No = 4;
  lm.AreaRestrictedAlert();
  EXPECT_TRUE(Refs().ConfirmationDialog->activeSelf());
  EXPECT_EQ(TextOf(&Obj("Message")), "Sell drugs to 4 customers to unlock this area");
}

TEST(TextCodeReplacement, ReplacesMoneyPiecesAndDropsTheBars) {
  struct Case {
    const char* text;
    int price;
    const char* out;
  };
  // The text is split at the bars, and a piece is replaced when it is exactly #money. "a|#money|b"
  // gives a, 1,234 and b, joined without bars, while "Pay #money now" is one longer piece and
  // stays as it is. Amounts get thousands separators and at least two digits, so 5 becomes 05.
  for (Case c : std::vector<Case>{{"a|#money|b", 1234, "a1,234b"},
                                  {"#money", 5, "05"},
                                  {"Pay #money now", 5, "Pay #money now"},
                                  {"Pay |#money| to go|", 25000, "Pay 25,000 to go"},
                                  {"||", 1, ""}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(LevelManagerShell::TextCodeReplacement(c.text, c.price), c.out);
  }
}

TEST_F(Dialogs, TheFrontEndShowsTheWalletAndAnswersADialogOpenedByTheGame) {
  std::ostringstream out;
  app::FrontEnd fe(*engine, out);
  LevelManager& lm = Lm();
  lm.playerMoney(12345);
  lm.UpDatePlayerMoney();
  // Gives the cash label time to reach the new amount before the screen is printed.
  engine->StepSeconds(1);
  fe.PrintScreen();
  EXPECT_NE(out.str().find("Cash 12,345 | RP 0 | Gems 00"), std::string::npos) << out.str();

  bool answered = false;
  lm.ConfigureNewLookDialog("The cops are watching.", "THE COPS",
                            Actions{[&] { answered = true; }, [&] { lm.HideNewLookConfigrationPanel(); }},
                            std::nullopt, std::nullopt, true, false, false);
  // Clearing the text makes the next searches look at the new print alone.
  out.str("");
  fe.PrintScreen();
  EXPECT_NE(out.str().find("== Police bribe panel"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("Okay (unavailable)"), std::string::npos) << out.str();
  // With no time allowed for waiting, the tap meets the button in its first second and fails.
  // After the one-second wait the same command succeeds, and the clock runs again.
  EXPECT_TRUE(fe.Run("timeout 0"));
  EXPECT_FALSE(fe.Run("tap Okay"));
  EXPECT_TRUE(fe.Run("wait 1"));
  EXPECT_TRUE(fe.Run("tap Okay")) << out.str();
  EXPECT_TRUE(answered);
  EXPECT_EQ(Scale(), 1);
}

}  // namespace
