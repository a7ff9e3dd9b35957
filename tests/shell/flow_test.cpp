// The play-flow switch around panels and cut-scenes, the questions other code asks before it shows something, the
// stored settings, and the timed minimap, area and hint checks.
#include <gtest/gtest.h>

#include "city_fixture.h"
#include "platform/animator.h"
#include "platform/minimap.h"
#include "platform/physics.h"
#include "shell/EventManager.h"
#include "shell/GameManager.h"
#include "story/GangstersManager.h"
#include "story/QuestsManager.h"
#include "story/TutorialManager.h"
#include "trade/ClientManager.h"
#include "trade/DrugsManager.h"
#include "trade/SupplierManager.h"
#include "world/BikeManager.h"
#include "world/RunBtnManager.h"

namespace {

using testing_support::CityTest;

// Every test in this fixture starts with the city already entered, so the managers and the objects
// reached through Refs() must be set up by EnterCity() before a test body touches them.
class Flow : public CityTest {
 protected:
  void SetUp() override {
    EnterCity();
  }
};

// The five flags stand in the argument order of TogglePlayerControlUI, and the rows below fill
// them by position, so a reordered field would silently change what each row asks for. The text in
// when only names the test.
struct ToggleCase {
  const char* when;
  bool map, controls, cross, paused, stop;
};

class ControlSwitch : public Flow, public testing::WithParamInterface<ToggleCase> {};

// Drives the switch twice, first with every flag inverted and then with the row's own flags, and
// checks both the resulting state and the events of the second call.
TEST_P(ControlSwitch, ShowsHidesRaisesAndFreezesAsAsked) {
  const ToggleCase& c = GetParam();
  ReferanceManager& r = Refs();
  // The rigidbody and the camera's animator are added here, before the first switch, because the
  // freeze is read from them: the body turns kinematic and the animator is disabled when stop is
  // asked for.
  auto& body = r.FirstPersonPlayer->AddComponent<platform::Rigidbody>();
  platform::Object& camera = engine->CreateObject("PlayerCamera");
  auto& animator = camera.AddComponent<platform::Animator>();
  r.PlayerCamera = &camera;
  // Start from the opposite of every column, so each one has to change.
  Lm().TogglePlayerControlUI(!c.map, !c.controls, !c.cross, !c.paused, !c.stop);
  // The listeners join only after the inverted switch, so the log holds the events of the tested
  // call alone.
  std::vector<std::string> raised;
  // Only the address of probe matters: with the method name it forms the key under which a handler
  // is added and later removed.
  int probe = 0;
  EventManager::TogglePause.Add(&probe, "pause", [&](bool p) { raised.push_back(p ? "pause" : "play"); });
  EventManager::ControlStop.Add(&probe, "stop", [&](bool s) { raised.push_back(s ? "stop" : "go"); });
  Lm().TogglePlayerControlUI(c.map, c.controls, c.cross, c.paused, c.stop);
  // The handlers capture the local log by reference and the hub is static, so they have to be gone
  // before this body returns, or a later raise would write to a dead vector.
  EventManager::TogglePause.Remove(&probe, "pause");
  EventManager::ControlStop.Remove(&probe, "stop");
  EXPECT_EQ(r.miniMapPrent->activeSelf(), c.map);
  EXPECT_EQ(r.PlayerContol->activeSelf(), c.controls);
  EXPECT_EQ(r.instructionButton->activeSelf(), c.controls);
  EXPECT_EQ(r.crossHair->GetComponent<platform::Image>()->enabled(), c.cross);
  EXPECT_EQ(Lm().isGamePaused, c.paused);
  EXPECT_EQ(Lm().stopAllPlayerContolres, c.stop);
  // The freeze follows stop, not paused: the cut-scene row has paused false and stop true, so the
  // body is frozen while isGamePaused stays false.
  EXPECT_EQ(body.isKinematic, c.stop);
  EXPECT_EQ(animator.enabled(), !c.stop);
  // Comparing whole lists also fixes the count and the order: one pause event, then one stop
  // event. The cut-scene row, for example, must give "play", "stop".
  EXPECT_EQ(raised, (std::vector<std::string>{c.paused ? "pause" : "play", c.stop ? "stop" : "go"}));
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, ControlSwitch,
    testing::Values(ToggleCase{"play resumes", true, true, true, false, false},
                    ToggleCase{"a full-screen panel", false, false, false, true, true},
                    ToggleCase{"a cut-scene", false, false, false, false, true},
                    ToggleCase{"a door opens", false, false, false, false, false},
                    ToggleCase{"the map full screen", true, false, false, false, true},
                    ToggleCase{"mounting a bike", true, false, false, false, false}),
    [](const testing::TestParamInfo<ToggleCase>& i) {
      // Test names may hold only letters, digits and underscores, so "a full-screen panel" becomes
      // "a_full_screen_panel". Two rows must not end up with the same name.
      std::string n = i.param.when;
      for (char& ch : n)
        if (ch == ' ' || ch == '-') ch = '_';
      return n;
    });

// Stands still on the pause event, as police and pedestrians do.
struct Officer {
  bool paused = false;
};

// The officer learns of the pause through the event alone, so this checks that the event carries
// the same value as isGamePaused in both directions.
TEST_F(Flow, APanelPausesThePoliceAndPlayResumesThem) {
  Officer officer;
  EventManager::TogglePause.Add(&officer, "TogglePause", [&](bool p) { officer.paused = p; });
  Lm().TogglePlayerControlUI(false, false, false, true, true);
  EXPECT_TRUE(officer.paused);
  EXPECT_TRUE(Lm().isGamePaused);
  Lm().TogglePlayerControlUI(true, true, true, false, false);
  EXPECT_FALSE(officer.paused);
  EXPECT_FALSE(Lm().isGamePaused);
  // The officer lives on this test's stack, so its handler has to leave the hub before the test
  // ends.
  EventManager::TogglePause.Remove(&officer, "TogglePause");
}

// Opens the menu three times. The last run shows that the pause is in place 0.6 seconds after
// opening; the first two return to play after 0.2 seconds and then wait one more, well past that
// moment, so a pause that was not cancelled would show.
TEST_F(Flow, AQuickReturnToPlayCancelsTheMainMenusLatePause) {
  LevelManager& lm = Lm();
  lm.OpenMainMenu();
  engine->StepSeconds(0.2);
  lm.LoadGamePlay();
  engine->StepSeconds(1);
  EXPECT_FALSE(lm.isGamePaused) << "play entered";

  lm.OpenMainMenu();
  engine->StepSeconds(0.2);
  lm.TogglePlayerControlUI(true, true, true, false, false);  // resume or closing the map
  engine->StepSeconds(1);
  EXPECT_FALSE(lm.isGamePaused);

  // The run before left isGamePaused false, so the true found here can only come from the menu
  // just opened.
  lm.OpenMainMenu();
  engine->StepSeconds(0.6);
  EXPECT_TRUE(lm.isGamePaused) << "left open, the menu pauses";
}

TEST_F(Flow, PopUpsAndThePhoneWaitForWhatIsOnScreen) {
  LevelManager& lm = Lm();
  ReferanceManager& r = Refs();
  platform::Object& mapPanel = engine->CreateObject("MissionInformationPanel");
  // Seven children give the indexes 0 to 6, enough for the cases below that switch child 5, which
  // counts as a pop-up, and child 4, which does not. All start hidden so that the first check
  // finds nothing on screen.
  for (int i = 0; i < 7; ++i) engine->CreateObject("Part" + std::to_string(i), &mapPanel.transform()).SetActive(false);
  r.missionInformationPanel = &mapPanel;
  r.pausePanel = &engine->CreateObject("PausePanel");
  r.pausePanel->SetActive(false);
  EXPECT_FALSE(lm.IsAnyPopUpVisible());
  EXPECT_TRUE(lm.canShowMobile());

  // The two expected answers hold while the condition is on, and they are independent: the pause
  // panel is a pop-up yet leaves the phone allowed, the drawer is no pop-up yet blocks it, and the
  // confirmation dialog does neither.
  struct Case {
    const char* what;
    std::function<void(bool)> set;
    bool popUp, mobile;
  };
  std::vector<Case> cases = {
      {"pause panel", [&](bool on) { r.pausePanel->SetActive(on); }, true, true},
      {"titled dialog", [&](bool on) { r.policeBribePanel->SetActive(on); }, true, true},
      {"main menu", [&](bool on) { r.mainMenuPanel->SetActive(on); }, true, true},
      {"gangster sub-mission info", [&](bool on) { mapPanel.transform().GetChild(5).object().SetActive(on); }, true,
       true},
      {"another map child", [&](bool on) { mapPanel.transform().GetChild(4).object().SetActive(on); }, false, true},
      {"drawer", [&](bool on) { lm.isDrawerOpen = on; }, false, false},
      {"dark web", [&](bool on) { lm.isDarkWebPanelOpen = on; }, false, false},
      {"inventory", [&](bool on) { lm.isInventoryPanelOpen = on; }, false, false},
      {"delivery box", [&](bool on) { lm.isClientDeliverPanelOpen = on; }, false, false},
      {"pick-up box", [&](bool on) { lm.isSupplierDeliverPanelOpen = on; }, false, false},
      {"full tutorial", [&](bool on) { TutorialManager::Instance()->isFullTutorialIsRunning = on; }, false, false},
      {"confirmation dialog", [&](bool on) { r.ConfirmationDialog->SetActive(on); }, false, true},
      {"order-complete screen", [&](bool on) { r.levelClearPanel->SetActive(on); }, true, true},
      {"new drug panel", [&](bool on) { r.newDrugunlockPanel->SetActive(on); }, true, true},
      {"dark-web screen shown", [&](bool on) { r.darkWebPanel->SetActive(on); }, true, true},
      {"inventory shown", [&](bool on) { r.inventoryPanel->SetActive(on); }, true, true},
  };
  // Each condition is switched off again before the next, so an answer comes from one condition
  // alone. A setter that ignored false would spoil the rows after it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.set(true);
    EXPECT_EQ(lm.IsAnyPopUpVisible(), c.popUp);
    EXPECT_EQ(lm.canShowMobile(), c.mobile);
    c.set(false);
  }
}

TEST_F(Flow, ABagOrPocketWithDrugsCountsButTheDrawerDoesNot) {
  DrugsManager& drugs = *DrugsManager::Instance();
  // The storage entry stays for the whole test, while each bag or pocket is emptied after its
  // turn, so every true comes from the one place just filled.
  drugs.drugsInStorage.push_back({DrugType::Heroin, {}, 10});
  EXPECT_FALSE(Lm().IsPlayerHaveAnyThingWrong());
  for (auto* place : {&drugs.drugsInBag, &drugs.drugsInPocket_1, &drugs.drugsInPocket_2}) {
    place->push_back({DrugType::Molly, {}, 2});
    EXPECT_TRUE(Lm().IsPlayerHaveAnyThingWrong());
    place->clear();
  }
}

// The bike has its own HUD: while riding, the switch leaves everything as it is and tells nobody.
TEST_F(Flow, OnABikeTheControlSwitchChangesNothingAndRaisesNothing) {
  ReferanceManager& r = Refs();
  auto& body = r.FirstPersonPlayer->AddComponent<platform::Rigidbody>();
  // Puts the game in the play state before the bike flag is set, since the switch does nothing
  // afterwards. Each flag of the second call is the opposite of this one, so any change it made
  // would be seen.
  Lm().TogglePlayerControlUI(true, true, true, false, false);
  BikeManager::Instance()->isPlayeronBike = true;
  int raised = 0, probe = 0;
  EventManager::TogglePause.Add(&probe, "pause", [&](bool) { ++raised; });
  EventManager::ControlStop.Add(&probe, "stop", [&](bool) { ++raised; });
  Lm().TogglePlayerControlUI(false, false, false, true, true);
  EventManager::TogglePause.Remove(&probe, "pause");
  EventManager::ControlStop.Remove(&probe, "stop");
  EXPECT_EQ(raised, 0);
  EXPECT_TRUE(r.miniMapPrent->activeSelf());
  EXPECT_TRUE(r.PlayerContol->activeSelf());
  EXPECT_TRUE(r.crossHair->GetComponent<platform::Image>()->enabled());
  EXPECT_FALSE(Lm().isGamePaused);
  EXPECT_FALSE(Lm().stopAllPlayerContolres);
  EXPECT_FALSE(body.isKinematic);
  BikeManager::Instance()->isPlayeronBike = false;
}

// SelectObjectiveHint works on plain inputs, so no city is needed. The order of the rules shows in
// the first row: drugs, two orders and a wait of 500 would also fit hint 7, but the waiting
// supplier wins with 0.
TEST(ObjectiveHints, TheFirstMatchingRuleChoosesTheText) {
  struct Case {
    const char* what;
    ObjectiveHintInputs in;
    // Hint 0 is a real hint, so "no hint" needs the empty optional; testing the number for zero
    // would confuse the two.
    std::optional<int> hint;
  };
  // The inputs are, in order: a mission or quest runs, a supplier waits, drugs are carried, the
  // number of orders, the seconds since the last delivery, and the tablet tutorial. The wait must
  // exceed 100 seconds: 100.5 gives hint 7, exactly 100 gives none.
  std::vector<Case> cases = {
      {"a supplier waits", {false, true, true, 2, 500, false}, 0},
      {"drugs and no order", {false, false, true, 0, 0, false}, 6},
      {"drugs, orders, a long wait", {false, false, true, 1, 100.5, false}, 7},
      {"drugs, orders, a recent delivery", {false, false, true, 1, 100, false}, std::nullopt},
      {"nothing carried", {false, false, false, 3, 0, false}, 4},
      {"nothing carried in the tablet tutorial", {false, false, false, 0, 0, true}, std::nullopt},
      {"a mission or quest runs", {true, true, false, 0, 0, false}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(LevelManagerShell::SelectObjectiveHint(c.in), c.hint);
  }
}

// Changes one source at a time and leaves the earlier ones in place, so each new answer also shows
// which rule outranks which.
TEST_F(Flow, TheHintsReadTheCarriedDrugsTheOrdersTheSuppliersAndTheRunningStory) {
  LevelManager& lm = Lm();
  ClientManager& clients = *ClientManager::Instance();
  // Clears any order the city started with and sets the last delivery to now, so the order count
  // and the wait both begin at zero.
  for (Client& c : clients.AllClients) c.clientOrderStatus = ClientOrderStatus::None;
  clients.lastClientOrderDeliverTime = static_cast<float>(engine->time().time());
  EXPECT_EQ(lm.ObjectiveHintToShow(), 4);
  TutorialManager::Instance()->isTableRVTutorialRunning = true;
  EXPECT_EQ(lm.ObjectiveHintToShow(), std::nullopt) << "the tablet video tutorial runs";
  TutorialManager::Instance()->isTableRVTutorialRunning = false;
  DrugsManager::Instance()->drugsInBag.push_back({DrugType::Heroin, {}, 5});
  EXPECT_EQ(lm.ObjectiveHintToShow(), 6);
  // Grows the list to at least two clients and never shrinks it, so that index 1 exists.
  clients.AllClients.resize(std::max<std::size_t>(clients.AllClients.size(), 2));
  clients.AllClients[1].clientOrderStatus = ClientOrderStatus::ActiveOrder;
  EXPECT_EQ(lm.ObjectiveHintToShow(), std::nullopt) << "a delivery just now";
  // Nothing else changes here; 101 seconds carry the wait past the limit of 100 and turn no hint
  // into hint 7.
  engine->StepSeconds(101);
  EXPECT_EQ(lm.ObjectiveHintToShow(), 7);
  SupplierManager& suppliers = *SupplierManager::Instance();
  ASSERT_FALSE(suppliers.suppliers.empty());
  suppliers.suppliers[0].isOrderSent = true;
  EXPECT_EQ(lm.ObjectiveHintToShow(), 0);
  GangstersManager::Instance()->isMissionStarted = true;
  EXPECT_EQ(lm.ObjectiveHintToShow(), std::nullopt);
}

TEST_F(Flow, TheEarlyAreaBarrierGoesWithinFiveSecondsOfTheThirdDeliveryAndStaysDuringQuests) {
  LevelManager& lm = Lm();
  platform::Object& barrier = *Refs().Restricted_Area;
  lm._globalLevelNumber = 2;
  ClientManager& clients = *ClientManager::Instance();
  clients.currentCompleteOrders = 2;
  barrier.SetActive(false);
  // Ends the routines already running on the manager, so the five-second passes are timed from the
  // call on the next line.
  lm.StopAllRoutines();
  lm.CheckForMiniMapVisibility();
  EXPECT_FALSE(barrier.activeSelf()) << "the first pass leaves the barrier alone";
  engine->StepSeconds(5.05);
  EXPECT_TRUE(barrier.activeSelf());
  clients.currentCompleteOrders = 3;
  // The six-second limit only keeps the loop from running forever if the barrier never goes; the
  // real bound, one five-second pass and a little slack, is checked after it.
  double start = engine->time().time();
  while (barrier.activeSelf() && engine->time().time() - start < 6) engine->Step();
  EXPECT_FALSE(barrier.activeSelf());
  EXPECT_LE(engine->time().time() - start, 5.01);

  // With no completed orders the barrier would be due again, so only the running quest keeps it
  // down. Ten seconds cover two passes.
  clients.currentCompleteOrders = 0;
  QuestsManager::Instance()->isQuestStarted = true;
  engine->StepSeconds(10);
  EXPECT_FALSE(barrier.activeSelf()) << "never put back up during a quest";
  QuestsManager::Instance()->isQuestStarted = false;
  engine->StepSeconds(5);
  EXPECT_TRUE(barrier.activeSelf());
  TutorialManager::Instance()->isFullTutorialIsRunning = true;
  engine->StepSeconds(5);
  EXPECT_FALSE(barrier.activeSelf());
  TutorialManager::Instance()->isStoreBagTutorialRunning = true;
  engine->StepSeconds(5);
  EXPECT_TRUE(barrier.activeSelf()) << "the tutorial's store-bag step keeps the barrier";
  TutorialManager::Instance()->isStoreBagTutorialRunning = false;
  TutorialManager::Instance()->isFullTutorialIsRunning = false;
  // The completed orders are still 0 and no quest or tutorial runs, so it is the move from level 2
  // to 3 that takes the barrier away.
  lm._globalLevelNumber = 3;
  engine->StepSeconds(5);
  EXPECT_FALSE(barrier.activeSelf());
}

TEST_F(Flow, WalkingIntoTheClosedAreasBorderShowsWhyAndAHiddenBarrierSaysNothing) {
  platform::Object& player = engine->CreateObject("PlayerBody");
  player.tag = "Player";
  player.AddComponent<platform::SphereCollider>().radius = 0.5f;
  platform::Object& barrier = *Refs().Restricted_Area;
  barrier.SetActive(true);
  // A point one unit off the barrier's centre along z, used for both visits so that only the
  // barrier's active state differs between them.
  platform::Vector3 border = barrier.transform().position() + platform::Vector3{0, 0, -1};
  player.transform().SetPosition(border);
  engine->Step(3);
  EXPECT_TRUE(Refs().ConfirmationDialog->activeSelf());
  EXPECT_EQ(TextOf(&Obj("Message")), "Sell drugs to 3 customers to unlock this area");

  // The dialog is closed and the player moved far off first, so that the second visit is a new
  // entry and an open dialog could only come from it.
  Refs().ConfirmationDialog->SetActive(false);
  player.transform().SetPosition({0, 0, -50});
  engine->Step(3);
  barrier.SetActive(false);
  player.transform().SetPosition(border);
  engine->Step(3);
  EXPECT_FALSE(Refs().ConfirmationDialog->activeSelf());
}

TEST_F(Flow, TheMinimapComesBackUnlessItIsMeantToStayHidden) {
  LevelManager& lm = Lm();
  platform::Object& minimap = *Refs().miniMapPrent;
  // Here back tells whether one pass of the five-second check shows the minimap again while the
  // condition holds. The first row sets nothing and proves that the pass does restore it.
  struct Case {
    const char* what;
    std::function<void(bool)> set;
    bool back;
  };
  std::vector<Case> cases = {
      {"nothing in the way", [](bool) {}, true},
      {"kept hidden", [&](bool on) { lm.isMiniMapHide = on; }, false},
      {"the player is dead", [&](bool on) { lm.isPlayerAlive = !on; }, false},
      {"the dark web is open", [&](bool on) { lm.isDarkWebPanelOpen = on; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.set(true);
    minimap.SetActive(false);
    engine->StepSeconds(5.1);
    EXPECT_EQ(minimap.activeSelf(), c.back);
    c.set(false);
  }

  // A map dragged about in its corner is put back unzoomed by the next pass.
  platform::Object& content = *Refs().mapContent;
  content.transform().localPosition = {120, -40, 0};
  engine->StepSeconds(5.1);
  EXPECT_EQ(content.transform().localPosition, Refs().mapInfo.contentUnZoomedCoordinates);
}

// Entering play hides the minimap icons of the district and place labels and of the locked district, whose icon
// goes to the fourth place among the minimap's children; the labels and the district stay in the city.
TEST_F(Flow, PlayHidesTheLabelsMapIconsButNotTheLabels) {
  ReferanceManager& r = Refs();
  // An empty list would let the loop pass without checking anything.
  ASSERT_FALSE(r.cityTextIndicatorOnMap.empty());
  for (auto& label : r.cityTextIndicatorOnMap) {
    SCOPED_TRACE(label->name);
    EXPECT_TRUE(label->activeSelf());
    platform::Object* icon = label->GetComponent<platform::MapItem>()->icon();
    ASSERT_NE(icon, nullptr);
    EXPECT_FALSE(icon->activeSelf());
  }
  EXPECT_TRUE(r.mapLockedDistrict->activeSelf());
  platform::Object* locked = r.mapLockedDistrict->GetComponent<platform::MapItem>()->icon();
  ASSERT_NE(locked, nullptr);
  EXPECT_FALSE(locked->activeSelf());
  EXPECT_EQ(&locked->transform().parent()->object(), r.miniMapPrent.get());
  // Sibling indexes count from 0, so 3 is the fourth place.
  EXPECT_EQ(locked->transform().GetSiblingIndex(), 3);
}

// The stored setting picks the form of the run control, on the HUD and on the settings toggle, and is kept; the
// auto-run form shows whether the player runs.
TEST_F(Flow, TheSprintSettingShowsOneFormOfTheRunControlAndIsStored) {
  ReferanceManager& r = Refs();
  // Child 0 is the off form and child 1 the on form, as on the HUD's button, so the order of
  // creation matters.
  platform::Object& toggle = engine->CreateObject("RunToggle");
  engine->CreateObject("Off", &toggle.transform());
  engine->CreateObject("On", &toggle.transform());
  r.settingRunButton = &toggle;
  auto form = [](platform::Object& o, int i) { return o.transform().GetChild(i).object().activeSelf(); };
  platform::Object& hud = *r.sprintButton;
  EXPECT_TRUE(form(hud, 1)) << "a first start stores 1: the auto-run toggle";
  EXPECT_FALSE(form(hud, 0));
  // Any value but 0 means on and is stored as 1. The 7 comes after a 0 so that its switch to on is
  // a visible change.
  for (int value : {0, 1, 0, 7}) {
    SCOPED_TRACE(value);
    Lm().SprintButtonHundler(value);
    bool on = value != 0;
    EXPECT_EQ(form(hud, 1), on);
    EXPECT_EQ(form(hud, 0), !on);
    EXPECT_EQ(form(toggle, 1), on);
    EXPECT_EQ(form(toggle, 0), !on);
    EXPECT_EQ(engine->prefs().GetInt("SprintButton", -1), on ? 1 : 0);
  }

  // The auto-run toggle shows whether the player runs.
  auto picture = [&] { return hud.transform().GetChild(1).object().GetComponent<platform::Image>()->sprite.name; };
  RunBtnManager& run = *RunBtnManager::Instance();
  // AutoRun flips the running state, so the expected pictures, 1 and then 0, hold only when the
  // player starts out standing.
  ASSERT_FALSE(run.isRunning);
  run.AutoRun();
  EXPECT_EQ(picture(), r.sprintBtns[1].name);
  run.AutoRun();
  EXPECT_EQ(picture(), r.sprintBtns[0].name);
}

TEST_F(Flow, TheFirstStartStoresTheAuthoredSettingsAndAZeroVolumeMutes) {
  // The fallback of -1 is none of the expected values, so a setting that was never stored fails
  // the check.
  platform::Prefs& prefs = engine->prefs();
  EXPECT_FLOAT_EQ(prefs.GetFloat("SoundValue", -1), 1);
  EXPECT_FLOAT_EQ(prefs.GetFloat("MusicValue", -1), 1);
  EXPECT_FLOAT_EQ(prefs.GetFloat("Sensitivity", -1), 0.5f);
  EXPECT_EQ(prefs.GetInt("SprintButton", -1), 1);
  GameManager& gm = GameManager::Instance();
  EXPECT_FLOAT_EQ(gm.sensitivityvalue, 0.5f);

  ReferanceManager& r = Refs();
  // Kept in the order sound, music, sensitivity, which the indexes 0 to 2 below rely on.
  std::vector<platform::Slider*> sliders;
  for (auto* ref : {&r.SoundSlider, &r.MusicSlider, &r.SensitivitySlider}) {
    platform::Object& o = engine->CreateObject("Slider");
    sliders.push_back(&o.AddComponent<platform::Slider>());
    *ref = &o;
  }
  struct Case {
    float sound, music;
    bool soundMuted, musicMuted;
  };
  // Only a zero mutes, and each channel by itself: 0.01 is still heard. The last row also shows
  // that the mute left by the row before is lifted.
  for (Case c : std::vector<Case>{{0, 0.01f, true, false}, {0.01f, 0, false, true}, {0.7f, 0.3f, false, false}}) {
    prefs.SetFloat("SoundValue", c.sound);
    prefs.SetFloat("MusicValue", c.music);
    prefs.SetFloat("Sensitivity", 0.25f);
    prefs.SetInt("SprintButton", 0);
    Lm().SetSettingValues();
    EXPECT_EQ(gm.isSoundMute, c.soundMuted);
    EXPECT_EQ(gm.isMusicMute, c.musicMuted);
    EXPECT_FLOAT_EQ(gm.soundvalue, c.sound);
    EXPECT_FLOAT_EQ(sliders[0]->value(), c.sound);
    EXPECT_FLOAT_EQ(sliders[1]->value(), c.music);
    EXPECT_FLOAT_EQ(sliders[2]->value(), 0.25f);
    EXPECT_EQ(Lm().vib, 0);
    // The stored 0 must survive loading and not be replaced by the 1 of a first start.
    EXPECT_EQ(prefs.GetInt("SprintButton", -1), 0);
  }
}

}  // namespace
