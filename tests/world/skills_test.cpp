// Player skills: growth per delivery, the rebuild of a continued game, levels and their tolerance, the pop-up and the
// one-time climbing alert, the skills screen and its rewarded upgrade, climbing edges and jump pads, and twelve
// deliveries through the trade screens reaching the body and the saved game.
#include "world/CharacterSkills.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/analytics.h"
#include "platform/input.h"
#include "platform/json.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "shell/GameManager.h"
#include "shell/city_fixture.h"
#include "story/TutorialManager.h"
#include "trade/ClientManager.h"
#include "trade/trade_loop_fixture.h"
#include "world/EdgeClimbTriggerActivate.h"
#include "world/JumpTrigger.h"

namespace {

using platform::Object;

// Returns null for a missing object or index, so nested calls can walk down a layout without a
// check at each level. A wrong path then shows up as a failed expectation, not a crash.
Object* Child(Object* o, int i) {
  platform::Transform* t = o ? o->transform().ChildOrNull(i) : nullptr;
  return t ? &t->object() : nullptr;
}
Object* Child(const platform::Ref<Object>& o, int i) { return Child(o.get(), i); }
std::string Text(Object* o) {
  auto* t = o ? o->GetComponent<platform::Text>() : nullptr;
  return t ? t->text : "<none>";
}
// True only if the object and its ancestors are active. Tests that care about an object's own
// switch while its parent is hidden read activeSelf instead.
bool Shown(Object* o) { return o && o->activeInHierarchy(); }
float Fill(Object* o) { return o->GetComponent<platform::Image>()->fillAmount(); }

// The helpers reach the interface by child positions. Under the pop-up, child 0 is the box with
// icon and text, and child 1 the climbing alert. Under the panel, child 0 holds Back, 1 the rows,
// 2 the order text and 3 the upgrade buttons. The same index names a skill in the rows and in
// GiveRewardUpdate: 0 stamina, 1 running, 2 climbing.
class SkillsTest : public testing_support::CityTest {
 protected:
  void SetUp() override {
    // The city has to be entered before the singletons and the player's body are fetched.
    // Recording is switched on last, and Sent counts from what it records.
    EnterCity();
    skills = CharacterSkills::Instance();
    cm = ClientManager::Instance();
    body = Refs().FirstPersonPlayer->GetComponent<platform::FirstPersonBody>();
    engine->GetSystem<platform::Analytics>().events().SetRecording(true);
  }
  // The delivery numbered n has just been counted.
  void Delivered(int n) {
    // Sets the total outright, so a test can jump to any delivery. One call stands for one
    // delivery: the skills look at the number reached and do not catch up on those skipped.
    cm->totalCompleteOrders = n;
    skills->checkSkillsCondition();
  }
  Object* PopUp() { return Refs().CharacterSkillPopUP.get(); }
  std::string PopUpText() { return Text(Child(Child(PopUp(), 0), 1)); }
  std::string PopUpIcon() { return Child(Child(PopUp(), 0), 0)->GetComponent<platform::Image>()->sprite.name; }
  Object* Alert() { return Child(PopUp(), 1); }
  Object* Panel() { return Refs().characterSkillPanel.get(); }
  Object* Row(int i) { return Child(Child(Panel(), 1), i); }
  Object* Upgrade(int i) { return Child(Child(Panel(), 3), i); }
  std::string OrderText() { return Text(Child(Child(Panel(), 2), 0)); }
  int Sent(const std::string& name) {
    auto names = engine->GetSystem<platform::Analytics>().events().RecordedNames();
    return static_cast<int>(std::count(names.begin(), names.end(), name));
  }
  // Takes the player's own way in, through the menu and a tap on its button, so the screen's
  // opening code runs as in the game. A step follows each action before the next looks at the
  // result.
  void OpenFromMenu() {
    Lm().OpenMainMenu();
    engine->Step();
    ASSERT_TRUE(platform::ui::Tap(Obj("SkillsButton")).clicked);
    engine->Step();
  }

  CharacterSkills* skills = nullptr;
  ClientManager* cm = nullptr;
  platform::FirstPersonBody* body = nullptr;
};

// From the third delivery on, odd numbers grow stamina, multiples of six grow climbing and the
// other even numbers grow running. The first two are announced but grow nothing. The regeneration
// time falls by one with each stamina delivery, from 10 down to 5 at the eleventh, and then stays.
TEST_F(SkillsTest, EachDeliveryGrowsItsSkillAndAnnouncesIt) {
  struct Row {
    int n;
    const char* grows;  // "", "stamina", "running" or "climbing"
    const char* popUp;
    float regen;
  };
  const std::vector<Row> rows = {
      {1, "", "+1 STAMINA", 10},        {2, "", "+1 RUNNING", 10},          {3, "stamina", "+1 STAMINA", 9},
      {4, "running", "+1 RUNNING", 9},  {5, "stamina", "+1 STAMINA", 8},    {6, "climbing", "+1 CLIMBING", 8},
      {7, "stamina", "+1 STAMINA", 7},  {8, "running", "+1 RUNNING", 7},    {9, "stamina", "+1 STAMINA", 6},
      {10, "running", "+1 RUNNING", 6}, {11, "stamina", "+1 STAMINA", 5},   {12, "climbing", "+1 CLIMBING", 5},
      {13, "stamina", "+1 STAMINA", 5}, {14, "running", "+1 RUNNING", 5},   {15, "stamina", "+1 STAMINA", 5},
      {16, "running", "+1 RUNNING", 5}, {17, "stamina", "+1 STAMINA", 5},   {18, "climbing", "+1 CLIMBING", 5},
      {19, "stamina", "+1 STAMINA", 5}, {20, "running", "+1 RUNNING", 5},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE("delivery " + std::to_string(r.n));
    // The values before the delivery are kept, so each row checks one delivery's change and also
    // that the two other skills stood still.
    float stamina = skills->_stamina, running = skills->_sprintSpeed, climbing = skills->_climbHight;
    float walk = skills->_WalkSpeed;
    Delivered(r.n);
    std::string grows = r.grows;
    EXPECT_EQ(skills->_stamina, stamina + (grows == "stamina" ? 1.0f : 0.0f));
    EXPECT_EQ(skills->_sprintSpeed, running + (grows == "running" ? 0.2f : 0.0f));
    EXPECT_EQ(skills->_climbHight, climbing + (grows == "climbing" ? 0.5f : 0.0f));
    EXPECT_EQ(skills->_staminaRegenTime, r.regen);
    // Running growth also multiplies the walk speed by 1 + 1/maximum sprint speed: with 4 and a
    // maximum of 9, the first growth gives about 4.44. The test is on the speed before the growth,
    // so the last growth may carry it past its maximum.
    if (grows == "running" && walk <= skills->_WalkSpeedMax)
      EXPECT_NEAR(skills->_WalkSpeed, walk * (1 + 1 / skills->_sprintSpeedMax), 1e-5);
    else
      EXPECT_EQ(skills->_WalkSpeed, walk);
    EXPECT_EQ(PopUpText(), r.popUp);
    EXPECT_TRUE(skills->_isPendingPOPUp);
    // What the body walks with is what the skills hold.
    EXPECT_EQ(body->sprintStamina, skills->_stamina);
    // Growing a skill is not enough: the values must also be copied to the body, which is what
    // moves the player. A change that forgets the copy fails here and not in the checks above.
    EXPECT_EQ(body->sprintSpeed, skills->_sprintSpeed);
    EXPECT_EQ(body->walkSpeed, skills->_WalkSpeed);
    EXPECT_EQ(body->staminaRegenTime, skills->_staminaRegenTime);
    EXPECT_TRUE(body->limitedSprint);
    engine->StepSeconds(4);  // the pop-up shows and goes
    EXPECT_FALSE(Shown(PopUp()));
  }
  EXPECT_GT(skills->_WalkSpeed, skills->_WalkSpeedMax) << "the walk speed stops growing once above its maximum";
}

TEST_F(SkillsTest, AtTheMaximaNothingGrowsNorShowsButTheRegenerationStillDrops) {
  skills->_stamina = skills->_staminaMax;
  skills->_sprintSpeed = skills->_sprintSpeedMax;
  skills->_climbHight = skills->_climbHightMax;
  // The alert sits inside the pop-up object, so if it appeared, the last check would see the
  // pop-up as shown. Marking it as already seen keeps it away.
  skills->climbAlertShown = true;
  for (int n : {3, 4, 6}) {
    SCOPED_TRACE(n);
    Delivered(n);
    EXPECT_FALSE(skills->_isPendingPOPUp);
  }
  EXPECT_EQ(skills->_stamina, skills->_staminaMax);
  EXPECT_EQ(skills->_sprintSpeed, skills->_sprintSpeedMax);
  EXPECT_EQ(skills->_climbHight, skills->_climbHightMax);
  // Of the deliveries 3, 4 and 6 just the third is a stamina delivery, so the time drops once,
  // from 10 to 9, although stamina itself can no longer grow.
  EXPECT_EQ(skills->_staminaRegenTime, 9);
  engine->StepSeconds(3);
  EXPECT_FALSE(Shown(PopUp()));
}

// During the first play the skills are set and not grown: stamina goes to 15, running to 7.2 and
// climbing stays at 25, whichever delivery is reported. Three different deliveries give the same
// result.
TEST_F(SkillsTest, TheFirstPlayForcesStaminaAndRunningAndGrowsNothing) {
  TutorialManager::Instance()->isFullTutorialIsRunning = true;
  for (int n : {3, 4, 6}) Delivered(n);
  EXPECT_EQ(skills->_stamina, 15);
  EXPECT_EQ(skills->_sprintSpeed, 7.2f);
  EXPECT_EQ(skills->_climbHight, 25);
  EXPECT_EQ(body->sprintSpeed, 7.2f);
}

TEST_F(SkillsTest, OnePopUpAtATimeWaitsForBlockingPanelsAndTheStoreBagTutorial) {
  Lm().OpenMainMenu();
  Delivered(3);
  Delivered(5);  // while the first waits: only the text changes, and another is queued
  EXPECT_TRUE(skills->_isPOPUpShow);
  engine->StepSeconds(3);
  EXPECT_FALSE(Shown(PopUp())) << "the main menu holds it back";
  Refs().mainMenuPanel->SetActive(false);
  // The second block is raised before time moves on, so the waiting pop-up never meets a moment
  // with nothing in its way.
  TutorialManager::Instance()->isStoreBagTutorialRunning = true;
  engine->StepSeconds(1);
  EXPECT_FALSE(Shown(PopUp()));
  TutorialManager::Instance()->isStoreBagTutorialRunning = false;
  // Showing within 0.2 s of the last block going means the pop-up keeps checking while it waits;
  // it does not need a new delivery to wake it.
  engine->StepSeconds(0.2);
  EXPECT_TRUE(Shown(PopUp()));
  EXPECT_EQ(PopUpText(), "+1 STAMINA");
  engine->StepSeconds(2.6);
  EXPECT_FALSE(Shown(PopUp()));
}

TEST_F(SkillsTest, TheClimbingAlertShowsOnceAndNeverDuringTheFirstPlay) {
  // The request made during the first play must be dropped and not kept for later. That is why the
  // tutorial flag is lifted and climbing raised to 30 before time runs.
  skills->_climbHight = 29.5f;
  TutorialManager::Instance()->isFullTutorialIsRunning = true;
  skills->hideSkillPopUp();
  TutorialManager::Instance()->isFullTutorialIsRunning = false;
  skills->_climbHight = 30;
  engine->StepSeconds(2);
  EXPECT_FALSE(Shown(Alert()));
  // The pop-up's end and a rewarded climbing upgrade both ask for it; it shows once.
  skills->hideSkillPopUp();
  skills->hideSkillPopUp();
  engine->StepSeconds(1);
  ASSERT_TRUE(Shown(Alert()));
  // The box and the alert share one parent, so the box is switched off while the alert is up.
  // Closing the alert has to undo this, or the next pop-up would open empty.
  EXPECT_FALSE(Shown(Child(PopUp(), 0)));
  EXPECT_TRUE(skills->climbAlertShown);
  ASSERT_TRUE(platform::ui::Tap(*Child(Alert(), 1)).clicked);
  EXPECT_FALSE(Shown(PopUp()));
  EXPECT_TRUE(Child(PopUp(), 0)->activeSelf()) << "the box is back for the next pop-up";
  EXPECT_FALSE(Alert()->activeSelf());
  skills->hideSkillPopUp();
  engine->StepSeconds(2);
  EXPECT_FALSE(Shown(Alert()));
}

// Ten upgrades climb a range in tenths, and after each one the level read back must equal the
// number of upgrades. Float steps do not add up exactly: in 1.1 to 2.2 the step is 0.11, and three
// of them can come out a hair below level 3. Cutting that off without a tolerance would give 2.
TEST_F(SkillsTest, LevelsReadBackWithATolerance) {
  struct Range {
    float min, max;
  };
  for (Range r : std::vector<Range>{{10, 20}, {0.3f, 1}, {25.3f, 31.7f}, {1.1f, 2.2f}, {7, 9}}) {
    SCOPED_TRACE(std::to_string(r.min) + ".." + std::to_string(r.max));
    skills->_climbHightMin = skills->_staminaMin = r.min;
    skills->_climbHightMax = skills->_staminaMax = r.max;
    skills->_climbHight = skills->_stamina = r.min;
    // Climbing passes through high values here, so the alert is marked as seen to keep it from
    // interfering.
    skills->climbAlertShown = true;
    skills->UpdateCharacterSkillsForPLayer();
    // The step sizes are derived from the ranges, so this must follow the new minimum and maximum.
    // Otherwise the upgrades would still use the steps of the range before.
    skills->OnFirstRun();  // the factors of the new ranges
    for (int level = 1; level <= 10; ++level) {
      skills->GiveRewardUpdate(2);
      skills->GiveRewardUpdate(0);
      engine->StepSeconds(0.1);
      EXPECT_EQ(skills->ClimbLevel(), level);
      EXPECT_EQ(skills->StaminaLevel(), level);
    }
    // Rewarded upgrades leave work running: a filling bar, a save and the reopening of the screen.
    // Five seconds let it finish before the next range replaces the limits.
    engine->StepSeconds(5);
  }
}

TEST_F(SkillsTest, ARangeOfNoWidthReadsLevelZeroAnEmptyBarAndNoPercent) {
  // With minimum equal to maximum, the share of the range is zero divided by zero. The level, bar
  // and percentage must each come out as zero and not as a value that is no number.
  skills->_climbHightMin = skills->_climbHightMax = skills->_climbHight = 25;
  skills->_sprintSpeedMin = skills->_sprintSpeedMax = skills->_sprintSpeed = 7;
  skills->_staminaMin = skills->_staminaMax = skills->_stamina = 10;
  skills->OnFirstRun();
  OpenFromMenu();
  EXPECT_EQ(skills->ClimbLevel(), 0);
  EXPECT_EQ(skills->SprintLevel(), 0);
  EXPECT_EQ(Fill(Child(Row(2), 1)), 0);
  EXPECT_EQ(Text(Child(Row(2), 2)), "0%");
  EXPECT_EQ(Text(Child(Refs().skillPercentageText, 0)), "0%");
}

TEST_F(SkillsTest, TheScreenOpensFromTheMainMenuAndShowsEachRow) {
  // The range is 25 to 30, so a level is 0.5 high: 26.2 lies 1.2 of 5 in, which is 24% and level
  // 2. For running, 0.2 of the 2 between 7 and 9 is 10%, exactly level 1, and needs the tolerance
  // to read as such.
  skills->_climbHight = 26.2f;  // between levels 2 and 3
  skills->_sprintSpeed = 7.2f;  // level 1, a float a hair below it
  OpenFromMenu();
  EXPECT_EQ(Lm().currentMapScreen, MapScreens::Skills);
  EXPECT_FALSE(Shown(Refs().mainMenuPanel.get()));
  EXPECT_TRUE(Shown(Panel()));
  EXPECT_TRUE(Shown(Refs().CharacterCamera.get()));
  auto* canvas = Refs().UIParent->GetComponentInParent<platform::Canvas>();
  // The interface is drawn through the character's camera while this screen is open. Leaving by
  // Back must clear it again, as the end of the test checks.
  EXPECT_EQ(canvas->worldCamera.get(), Refs().CharacterCamera->GetComponent<platform::Camera>());
  EXPECT_EQ(Sent("Nav_MM_Skills_Opened"), 1);
  EXPECT_NEAR(Fill(Child(Row(2), 1)), 0.24f, 1e-5);
  EXPECT_EQ(Text(Child(Row(2), 2)), "24%");
  EXPECT_EQ(Text(Child(Row(1), 2)), "10%");
  // Stamina is the row selected on opening. Its mark, the upgrade text and the order text agree
  // with it before a row has been tapped.
  EXPECT_EQ(Text(Child(Row(0), 3)), "Lv.0");
  EXPECT_TRUE(Shown(Child(Row(0), 0)));
  EXPECT_EQ(Text(Child(Upgrade(0), 0)), "UPGRADE STAMINA\n TO Lv.1");
  EXPECT_EQ(OrderText(), "Deliver more drugs to upgrade your stamina.\nEarn +1 Skill Point to reach Lv.1");

  struct Case {
    int row;
    const char* level;
    const char* next;
    const char* button;
    const char* order;
  };
  const std::vector<Case> cases = {
      {2, "Lv.2", "Lv.3", "UPGRADE CLIMBING\n TO Lv.3",
       "Deliver more drugs to upgrade your climbing.\nEarn +1 Skill Point to reach Lv.3"},
      {1, "Lv.1", "Lv.2", "UPGRADE RUNNING\n TO Lv.2",
       "Deliver more drugs to upgrade your running.\nEarn +1 Skill Point to reach Lv.2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    // Child 5 of a row selects it. The selection drives both upgrade buttons and the order text,
    // and the loop below checks that the mark moved and was not merely added.
    ASSERT_TRUE(platform::ui::Tap(*Child(Row(c.row), 5)).clicked);
    EXPECT_EQ(Text(Child(Row(c.row), 3)), c.level);
    EXPECT_EQ(Text(Child(Child(Row(c.row), 4), 0)), c.next);
    EXPECT_EQ(Text(Child(Upgrade(0), 0)), c.button);
    EXPECT_EQ(Text(Child(Upgrade(1), 0)), c.button);
    EXPECT_EQ(OrderText(), c.order);
    for (int other = 0; other < 3; ++other) EXPECT_EQ(Shown(Child(Row(other), 0)), other == c.row);
  }
  // The upgrade asks for a video of the skills kind; none can be shown here.
  ASSERT_TRUE(platform::ui::Tap(*Upgrade(0)).clicked);

  ASSERT_TRUE(platform::ui::Tap(*Child(Child(Panel(), 0), 1)).clicked);  // Back
  EXPECT_EQ(Lm().currentMapScreen, MapScreens::Map);
  EXPECT_FALSE(Shown(Panel()));
  EXPECT_FALSE(Shown(Refs().CharacterCamera.get()));
  EXPECT_EQ(canvas->worldCamera.get(), nullptr);
  EXPECT_TRUE(Shown(Refs().mainMenuPanel.get()));
}

// Follows one upgrade in order: the value jumps at once, the bar catches up with the row buttons
// locked, the event and the save go out, and the screen reopens a little later. The waits in
// between keep these stages apart.
TEST_F(SkillsTest, ARewardedUpgradeLandsOnTheNextLevelSavesAndReopensTheScreen) {
  skills->_climbHight = 26.2f;
  OpenFromMenu();
  ASSERT_TRUE(platform::ui::Tap(*Child(Row(2), 5)).clicked);
  Refs().characterSkillPanel->SetActive(false);  // closed behind the video
  CountSave();
  // Cleared after the counting starts, so that the single save expected below is the upgrade's
  // own.
  saves_ = 0;
  skills->GiveRewardUpdate(2);
  // The upgrade goes to the next level line, 25 + 3 * 0.5 = 26.5. Adding a full level to 26.2
  // would give 26.7.
  EXPECT_EQ(skills->_climbHight, 26.5f);
  EXPECT_TRUE(Shown(skills->_particleEffect.get()));
  // The rows are locked while the bar moves, since choosing another row then would change the
  // selection the upgrade is showing. They are free again once it has finished.
  EXPECT_FALSE(Child(Row(0), 5)->GetComponent<platform::Button>()->interactable);
  // From 0.24 to 0.30 the bar needs six increments, about 0.15 s, so it has long settled after
  // these steps. The panel is still closed at this point; reopening takes longer.
  StepCounting(60);  // the bar fills by 0.01 every 0.025 s
  EXPECT_NEAR(Fill(Child(Row(2), 1)), 0.3f, 1e-6);
  EXPECT_EQ(Text(Child(Row(2), 3)), "Lv.3");
  EXPECT_EQ(Sent("Skills_Climbing_Upgrad_RV"), 1);
  EXPECT_EQ(saves_, 1);
  EXPECT_TRUE(Child(Row(0), 5)->GetComponent<platform::Button>()->interactable);
  EXPECT_FALSE(Shown(Panel()));
  engine->StepSeconds(3);
  EXPECT_TRUE(Shown(Panel()));
  ASSERT_TRUE(platform::ui::Tap(*Child(Row(2), 5)).clicked);
  EXPECT_EQ(Text(Child(Row(2), 3)), "Lv.3");  // the new level, not the one below it
  EXPECT_EQ(Text(Child(Child(Row(2), 4), 0)), "Lv.4");

  struct Case {
    int row;
    const char* event;
  };
  for (Case c : std::vector<Case>{{0, "Skills_Stamina_Upgrad_RV"}, {1, "Skills_Running_Upgrad_RV"}}) {
    SCOPED_TRACE(c.event);
    skills->GiveRewardUpdate(c.row);
    engine->StepSeconds(4);
    EXPECT_EQ(Sent(c.event), 1);
  }
  // Each started at its minimum and gained one level: a tenth of 10 to 20 for stamina, a tenth of
  // 7 to 9 for running.
  EXPECT_EQ(skills->_stamina, 11);
  EXPECT_EQ(skills->_sprintSpeed, 7.2f);
  EXPECT_EQ(body->sprintSpeed, 7.2f) << "the reopened screen applies the values";
}

// There is no level left to give, so no upgrade event is sent. The save and the reopening still
// have to happen, or the player would come back from the video to a closed screen.
TEST_F(SkillsTest, AnUpgradeAtTheMaximumChangesNothingButStillSavesAndReopens) {
  skills->_stamina = skills->_staminaMax;
  OpenFromMenu();
  Refs().characterSkillPanel->SetActive(false);
  CountSave();
  saves_ = 0;
  skills->GiveRewardUpdate(0);
  StepCounting(10);
  EXPECT_EQ(skills->_stamina, skills->_staminaMax);
  EXPECT_EQ(Sent("Skills_Stamina_Upgrad_RV"), 0);
  EXPECT_EQ(saves_, 1);
  engine->StepSeconds(3);
  EXPECT_TRUE(Shown(Panel()));
}

// Seven deliveries rebuild to four stamina, two running and one climbing growth, so the first two
// count here although they grow nothing when made live. A loaded value above the rebuilt one is
// kept. Stamina above its maximum of 20 skips the rebuild for all three skills, while exactly 20
// does not. Reaching a maximum sends its event once.
TEST_F(SkillsTest, AContinuedGameRebuildsTheSkillsFromItsDeliveriesKeepingBoughtLevels) {
  struct Case {
    const char* what;
    float stamina, running, climbing;  // loaded
    int deliveries;
    float wantStamina, wantRunning, wantClimbing;
    std::vector<std::string> maxEvents;
  };
  const std::vector<Case> cases = {
      {"seven deliveries", 10, 7, 25, 7, 14, 7.4f, 25.5f, {}},
      {"levels bought with a video stay", 17, 8, 27, 7, 17, 8, 27, {}},
      {"stamina above its maximum skips the rebuild", 21, 7, 25, 60, 21, 7, 25, {}},
      {"many deliveries stop at the maxima", 20, 7, 25, 200, 20, 9, 30,
       {"Skills_Running_Max", "Skills_Stamina_Max", "Skills_Climbing_Max"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The rebuild runs once per scene and counts as it goes. Clearing the flag and the three
    // counters lets each case run it afresh within the same scene.
    skills->once = false;
    skills->staminaCounter = skills->sprintCounter = skills->climbCounter = 0;
    skills->_stamina = c.stamina;
    skills->_sprintSpeed = c.running;
    skills->_climbHight = c.climbing;
    cm->totalCompleteOrders = c.deliveries;
    engine->GetSystem<platform::Analytics>().events().ClearRecorded();
    GameManager::Instance().isCountinueButtonpressed = true;
    skills->UpdateCharacterSkillsForPLayer();
    EXPECT_EQ(skills->_stamina, c.wantStamina);
    EXPECT_NEAR(skills->_sprintSpeed, c.wantRunning, 1e-5);
    EXPECT_EQ(skills->_climbHight, c.wantClimbing);
    // The body's present stamina is filled too, but not beyond what the body can hold.
    EXPECT_EQ(body->currentStamina(), std::min(c.wantStamina, body->sprintStamina));
    EXPECT_TRUE(skills->once);
    for (const std::string& e : c.maxEvents) EXPECT_EQ(Sent(e), 1) << e;
    // Once per scene: later applications keep what they are given.
    skills->_stamina = 12;
    // 12 is less than the deliveries are worth, so a second rebuild would raise it. Keeping it
    // shows that the flag stops the rebuild even though the continue flag is still set.
    skills->UpdateCharacterSkillsForPLayer();
    EXPECT_EQ(skills->_stamina, 12);
  }
}

TEST_F(SkillsTest, WithoutLimitedStaminaTheControlsShowTheValues) {
  skills->_limitedStamina = false;
  skills->UpdateCharacterSkillsForPLayer();
  Object* info = &skills->playerInfoText->object();
  EXPECT_TRUE(info->activeSelf());
  // Whole values print without a decimal point. The later check of 7.2 makes sure the float is not
  // printed with its rounding digits.
  EXPECT_EQ(Text(info), "Stamina :10\nStaminaRegenTime :10\nRunSpeed :7\nWalkSpeed :4\nClimbHeight :25");
  EXPECT_FALSE(body->limitedSprint);
  skills->_limitedStamina = true;
  skills->_sprintSpeed = 7.2f;
  skills->UpdateCharacterSkillsForPLayer();
  EXPECT_FALSE(info->activeSelf());
  // The text is refreshed even while it is hidden, so it is right as soon as it is shown again.
  EXPECT_NE(Text(info).find("RunSpeed :7.2\n"), std::string::npos);
}

// ---- climbing edges and jump pads

class ClimbingTest : public SkillsTest {
 protected:
  void SetUp() override {
    SkillsTest::SetUp();
    edge = Obj("ClimbEdge").GetComponent<EdgeClimbTriggerActivate>();
    pad = Obj("JumpPad").GetComponent<JumpTrigger>();
  }
  // The on-screen jump button changes its role by changing the input name it sends. That name is
  // the sign that an edge has taken it over.
  std::string JumpName() {
    return Refs().buttonsToHideInUiTutorial[0]->GetComponent<platform::input::VirtualButton>()->inputName();
  }
  // Places the object directly and gives physics three steps to notice that it entered or left a
  // trigger. The path between the two places is not crossed.
  void Walk(Object& who, platform::Vector3 to) {
    who.transform().SetPosition(to);
    engine->Step(3);
  }
  platform::Vector3 EdgeAt() { return edge->transform().position(); }
  EdgeClimbTriggerActivate* edge = nullptr;
  JumpTrigger* pad = nullptr;
};

TEST_F(ClimbingTest, AnEdgeLetsAPlayerWithEnoughClimbingClimbAndTurnsJumpIntoUse) {
  struct Case {
    float climbing;
    const char* button;
    bool climbs;
  };
  // The weak climber has to come first: a successful climb leaves the edge's trigger enabled for
  // good, and the first case expects it to be off.
  for (Case c : std::vector<Case>{{26.5f, "Jump", false}, {27, "Use", true}}) {
    SCOPED_TRACE(c.climbing);
    skills->_climbHight = c.climbing;
    Walk(*Refs().FirstPersonPlayer, EdgeAt() + platform::Vector3{0, -2, 0});
    EXPECT_EQ(JumpName(), c.button);
    EXPECT_EQ(body->climbable, c.climbs);
    EXPECT_EQ(edge->triggerToActivate->enabled(), c.climbs);
    // Leaving the edge gives the button its name back and ends the climbable state of the body,
    // while the edge's own trigger keeps its state.
    Walk(*Refs().FirstPersonPlayer, {0, 0, 0});
    EXPECT_EQ(JumpName(), "Jump");
    EXPECT_EQ(edge->triggerToActivate->enabled(), c.climbs) << "the climb stays switched on";
    EXPECT_FALSE(body->climbable);
  }
}

TEST_F(ClimbingTest, OnlyThePlayersBodyWorksEdgesAndPads) {
  // The player's climbing is made more than sufficient, so nothing but the identity of the visitor
  // can be what holds the edge and the pad back.
  skills->_climbHight = 30;
  Object& walker = engine->CreateObject("Pedestrian");
  walker.AddComponent<platform::CapsuleCollider>();
  Walk(walker, EdgeAt() + platform::Vector3{0, -2, 0});
  EXPECT_EQ(JumpName(), "Jump");
  EXPECT_FALSE(body->climbable);
  EXPECT_FALSE(edge->triggerToActivate->enabled());
  float jump = body->jumpSpeed;
  Walk(walker, pad->transform().position());
  EXPECT_EQ(body->jumpSpeed, jump);
}

TEST_F(ClimbingTest, APadRaisesTheJumpOfAGoodClimberForGood) {
  float jump = body->jumpSpeed;
  skills->_climbHight = 25.5f;
  Walk(*Refs().FirstPersonPlayer, pad->transform().position() + platform::Vector3{0, -0.5f, 0});
  EXPECT_EQ(body->jumpSpeed, jump);
  // The player must leave before trying again with more climbing, because the pad reacts to an
  // entry and not to a skill that changes while someone stands on it.
  Walk(*Refs().FirstPersonPlayer, {0, 0, 0});
  skills->_climbHight = 26;
  Walk(*Refs().FirstPersonPlayer, pad->transform().position() + platform::Vector3{0, -0.5f, 0});
  EXPECT_EQ(body->jumpSpeed, pad->_jumpHight);
  Walk(*Refs().FirstPersonPlayer, {0, 0, 0});
  // The raised jump is kept after leaving, unlike the climbable state at an edge, which ends with
  // the visit.
  EXPECT_EQ(body->jumpSpeed, pad->_jumpHight);
}

// ---- twelve deliveries through the trade screens

class SkillsThroughDeliveries : public trade_testing::TradeLoop {};

// Runs the whole chain without calling the skills directly: the delivery is made on the trade
// screen, counted by the client manager, turned into growth, copied to the body and written to the
// save. Expectations are relative to the starting values, so they hold for whatever the fixture
// begins with.
TEST_F(SkillsThroughDeliveries, TwelveDeliveriesReachTheBodyAndTheSavedGame) {
  using D = DrugType;
  using S = StorageType;
  CharacterSkills* skills = CharacterSkills::Instance();
  auto* body = refs->FirstPersonPlayer->GetComponent<platform::FirstPersonBody>();
  float stamina = skills->_stamina, running = skills->_sprintSpeed, climbing = skills->_climbHight;
  float regen = skills->_staminaRegenTime;
  for (int i = 0; i < 12; ++i) {
    SCOPED_TRACE(i);
    // Each round brings one unit and a new client who wants exactly that, so every round completes
    // one order and leaves nothing over for the next.
    Put(S::Bag, {Line(D::Marijuana, 1)});
    ClientServed({Line(D::Marijuana, 1)}, "Client" + std::to_string(i));
    DragTo(RowOf(refs->bagItemsParentInInventory, 0), S::Delivery_Box);
    ASSERT_EQ(ActionLabel(), "Deliver");
    Tap(ActionButton());
    Settle();
    // A level reached brings its new drug: the player reads it and goes on.
    while (Shown(refs->newDrugunlockPanel)) {
      // The panel's button is tapped only after 1.6 s, when it accepts a tap. The loop goes round
      // again if closing one panel brings up another.
      engine->StepSeconds(1.6);
      Tap(Child(Child(refs->newDrugunlockPanel, 0), 6));
      engine->Step();
    }
  }
  ASSERT_EQ(cm->totalCompleteOrders, 12);
  engine->StepSeconds(30);  // every pop-up has been shown
  EXPECT_FALSE(skills->_isPendingPOPUp);
  // Deliveries 3, 5, 7, 9 and 11 give stamina +5, deliveries 4, 8 and 10 give running 3 * 0.2 =
  // 0.6, and 6 and 12 give climbing 2 * 0.5 = 1.
  EXPECT_EQ(body->sprintStamina, stamina + 5);
  EXPECT_NEAR(body->sprintSpeed, running + 0.6f, 1e-5);
  EXPECT_EQ(skills->_climbHight, climbing + 1);
  // Five stamina deliveries take five off the time, but it stops at the latest one below the
  // minimum, since the step is taken in whole units.
  EXPECT_EQ(body->staminaRegenTime, std::max(regen - 5, skills->_staminaRegenTimeMin - 1));
  auto saved = platform::ParseJson(DecryptFile("Brimvalesto.Quellar"));
  ASSERT_TRUE(saved);
  EXPECT_EQ((*saved)["playerLimitStamina"], true);
  // Read back as a float, since the JSON number is wider and the comparison is exact. Running is
  // compared with a tolerance, as three additions of 0.2 do not sum to exactly 0.6.
  EXPECT_EQ((*saved)["playerStamina"].get<float>(), stamina + 5);
  EXPECT_NEAR((*saved)["playerSprintSpeed"].get<float>(), running + 0.6f, 1e-5);
  EXPECT_EQ((*saved)["playerClimbHight"].get<float>(), climbing + 1);
  EXPECT_EQ((*saved)["playerStaminaRegenTime"].get<float>(), body->staminaRegenTime);
  EXPECT_EQ((*saved)["playerWalkSpeed"].get<float>(), body->walkSpeed);
  EXPECT_EQ((*saved)["_sprintIncFactor"], 2);
  EXPECT_EQ((*saved)["_climbIncFactor"], 6);
  EXPECT_EQ((*saved)["climbAlertShown"], false);
}

}  // namespace
