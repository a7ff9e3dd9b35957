// The full-screen map: opening and closing, its screens' back button, titles, the message dialog and the markers.
#include <gtest/gtest.h>

#include "mapstore/map_fixture.h"
#include "platform/ads.h"
#include "platform/device.h"
#include "platform/render.h"
#include "services/AdManager.h"
#include "services/RewardManager.h"
#include "shell/MobileManager.h"
#include "story/QuestsManager.h"

namespace {

using testing_support::MapTest;

class Map : public MapTest {
 protected:
  void SetUp() override {
    MapTest::SetUp();
    // Both events are recorded from after the base SetUp, so the lists begin empty and keep every
    // later call in its order, repeats included.
    EventManager::TogglePause.Add(this, "test", [this](bool p) { pauses.push_back(p); });
    EventManager::ControlStop.Add(this, "test", [this](bool s) { stops.push_back(s); });
  }
  void TearDown() override {
    // The handlers capture this fixture while the events are static, so they are removed before
    // the fixture goes; a later event would otherwise call into a destroyed object.
    EventManager::TogglePause.Remove(this, "test");
    EventManager::ControlStop.Remove(this, "test");
    MapTest::TearDown();
  }
  platform::Camera& View() { return *Refs().PlayerCamera->transform().GetChild(0).object().GetComponent<platform::Camera>(); }
  std::vector<bool> pauses, stops;
};

TEST_F(Map, TheHudButtonOpensTheFullMapWhichPausesHalfASecondLaterAndBackClosesIt) {
  TapButton("Map");
  EXPECT_TRUE(Lm().IsMapZoomed());
  EXPECT_EQ(Events(), std::vector<std::string>{"GS_Nav_Map_Opened"});
  EXPECT_TRUE(MapPanel().activeSelf());
  EXPECT_EQ(Title(), "MAP");
  EXPECT_FALSE(Refs().PlayerContol->activeSelf()) << "the controls are stopped under the map";
  // Opening first reports "not paused" and stops the controls at once; the pause itself is the
  // second entry, which appears after the wait below.
  EXPECT_EQ(pauses, std::vector<bool>{false});
  EXPECT_EQ(stops, std::vector<bool>{true});
  EXPECT_EQ(View().clearFlags, platform::CameraClear::SolidColor);
  // With so near a far plane and a plain background, the camera draws next to nothing of the city
  // behind the map. Closing has to put back the distance of 80 and the sky, as checked at the end.
  EXPECT_FLOAT_EQ(View().farClip, 0.1f);
  Seconds(0.6);
  EXPECT_EQ(pauses, (std::vector<bool>{false, true}));

  TapButton("Back");
  EXPECT_FALSE(Lm().IsMapZoomed());
  EXPECT_FALSE(MapPanel().activeSelf());
  EXPECT_TRUE(Refs().PlayerContol->activeSelf());
  EXPECT_EQ(pauses.back(), false);
  EXPECT_EQ(stops.back(), false);
  EXPECT_FLOAT_EQ(Widget().cameraHeight, 30);
  EXPECT_EQ(View().clearFlags, platform::CameraClear::Skybox);
  EXPECT_FLOAT_EQ(View().farClip, 80);
  EXPECT_EQ(View().backgroundColor.b, 1);
}

// A close before the delayed pause is due leaves play running.
TEST_F(Map, AQuickCloseKeepsThePendingPauseFromStoppingPlay) {
  Lm().onMapZoomButtonClick();
  Seconds(0.2);
  Lm().OnBackButtonClickOnMapInformationPanel();
  Seconds(1);
  // One false comes from opening and one from closing. The wait runs to 1.2 seconds after the
  // opening, well past the half second at which the pause was due, so a pause still pending would
  // show as a third entry.
  EXPECT_EQ(pauses, (std::vector<bool>{false, false}));
}

// The content's second placement a second after a close must not move a map opened again meanwhile.
TEST_F(Map, TheDelayedPlacementAfterACloseSkipsAMapOpenedAgain) {
  Refs().mapInfo.contentUnZoomedCoordinates = {40, 30, 0};
  Lm().offSetForMappZoom = {0, 0};  // the open's snap to the player's arrow then leaves the content where it is
  // ApplyMapZoom is a toggle: the first call opens the map and the second closes it, which puts
  // the content at its unzoomed place and starts the one-second delay.
  Lm().ApplyMapZoom();
  Lm().ApplyMapZoom();
  EXPECT_FLOAT_EQ(Refs().mapContent->transform().localPosition->x, 40);
  Seconds(0.3);
  Lm().ApplyMapZoom();
  Lm().ScrollMapToPosition({-5, 7, 0});
  // The map was opened again 0.3 seconds after the close, so this wait ends at 1.3 seconds, past
  // the delayed placement. If that still ran, the content would be back at x 40 instead of -5.
  Seconds(1);
  EXPECT_FLOAT_EQ(Refs().mapContent->transform().localPosition->x, -5);
  EXPECT_FLOAT_EQ(Refs().mapContent->transform().localPosition->y, 7);
}

TEST_F(Map, TheZoomButtonWaitsForTheTutorialsStoreBagStep) {
  TutorialManager& tm = *TutorialManager::Instance();
  tm.isFullTutorialIsRunning = true;
  Lm().onMapZoomButtonClick();
  EXPECT_FALSE(Lm().IsMapZoomed());
  // The first flag stays set: the store bag step lifts the refusal while the tutorial is still
  // running.
  tm.isStoreBagTutorialRunning = true;
  Lm().onMapZoomButtonClick();
  EXPECT_TRUE(Lm().IsMapZoomed());
}

TEST_F(Map, TheMapViewSitsWhereTheScreenWidthSays) {
  Refs().mapInfo.cameraPosition = {7, 8, 0};
  struct Case {
    int width;
    platform::Vector3 at;
  };
  // The widths match exactly, not by range: 1920 has its own place, while 1919, one less, takes
  // the configured position (7, 8), and so does 2561 beside 2560.
  for (Case c : {Case{1806, {-125, 72, 0}}, Case{2560, {-75, 44, 0}}, Case{1920, {-100, 60, 0}}, Case{1919, {7, 8, 0}},
                 Case{2561, {7, 8, 0}}}) {
    SCOPED_TRACE(c.width);
    engine->GetSystem<platform::Device>().SetScreen(c.width, 1080, 400);
    Lm().ApplyMapZoom();
    platform::Vector3 at = Widget().transform().GetChild(0).localPosition;
    EXPECT_FLOAT_EQ(at.x, c.at.x);
    EXPECT_FLOAT_EQ(at.y, c.at.y);
    // The second toggle closes the map, which returns the view to x 0 and lets the next width
    // start from a closed map.
    Lm().ApplyMapZoom();
    EXPECT_FLOAT_EQ(Widget().transform().GetChild(0).localPosition->x, 0);
  }
}

TEST_F(Map, EveryScreenHasItsTitleAndOnlyTheWheelAndTheSkillsAreYellow) {
  // The order is that of the screen values, because the loop below turns each index into a screen.
  // A screen added in the middle needs its title at the same position.
  const std::vector<std::string> titles = {"MAP",    "MISSION DETAILS", "STORE",      "PROPERTY DETAILS",
                                           "BIKES",  "GANGSTER DETAILS", "CARL GOAGI", "PISTOL PETIE",
                                           "QUESTS", "LUCKY WHEEL",     "SKILLS",     "MISSIONS"};
  Lm().ApplyMapZoom();
  platform::Text& label = *MapChild(Lm().topBarOnMapIndex).transform().GetChild(1).object().GetComponent<platform::Text>();
  for (std::size_t i = 0; i < titles.size(); ++i) {
    SCOPED_TRACE(titles[i]);
    Lm().currentMapScreen = static_cast<MapScreens>(i);
    Lm().ShowMapScreenName();
    EXPECT_EQ(label.text, titles[i]);
    // 9 and 10 are the positions of the wheel and the skills in the list. Yellow is recognised by
    // its low blue part, so the exact shade is free to change.
    bool yellow = i == 9 || i == 10;
    EXPECT_EQ(label.color.b < 0.5f, yellow);
  }
}

// One back press from each screen: what closes and where the map is left.
TEST_F(Map, BackStepsOutOfEachScreen) {
  // The first half of each row is the state before the press and the second half the state
  // expected after it. infoFlag is the stored mark that the store's info panel is showing,
  // infoBack is the argument of the back call, and infoOpen is whether the panel is really active.
  struct Case {
    const char* what;
    MapScreens screen;
    bool infoFlag, infoBack, infoOpen;
    MapScreens after;
    bool mapOpen, storeOpen, infoStillOpen;
  };
  using S = MapScreens;
  // The two info rows differ in infoBack: with false the panel closes, with true it stays and just
  // the flag is cleared. In both the store remains open, so leaving it takes another press. Value
  // 12 is the first one past the twelve screens and shares the store's way out.
  const std::vector<Case> cases = {
      {"the plain map closes", S::Map, false, false, false, S::Map, false, false, false},
      {"the mission bar slides out", S::Mission_Details, false, false, false, S::Map, true, false, false},
      {"the store's info panel closes alone", S::Store, true, false, true, S::Store, true, true, false},
      {"a back from outside the panel only clears the flag", S::Store, true, true, true, S::Store, true, true, true},
      {"the store closes", S::Store, false, false, false, S::Map, true, false, false},
      {"bikes close like the store", S::Bikes, false, false, false, S::Map, true, false, false},
      {"a screen beyond the last closes the store", static_cast<S>(12), false, false, false, S::Map, true, false, false},
      {"the property bar slides out", S::Property_Details, false, false, false, S::Map, true, false, false},
      {"the gangster bars slide out", S::Pistol_Petie, false, false, false, S::Map, true, false, false},
      {"the wheel closes", S::Lucky_Wheel, false, false, false, S::Map, true, false, false},
      {"the quest list closes", S::Quests, false, false, false, S::Map, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Opens the map with the store as a common start, even when the case before closed the map;
    // the lines after it then force the state of this row.
    Lm().StoreButtonClickOnMap(0);
    InfoPanel().SetActive(c.infoOpen);
    if (c.screen != S::Store) Store().SetActive(false);
    Lm().currentMapScreen = c.screen;
    Lm()._isMapStoreINfoPanelVisible = c.infoFlag;
    Lm().OnBackButtonClickOnMapInformation_Panel(c.infoBack);
    EXPECT_EQ(Lm().currentMapScreen, c.after);
    EXPECT_EQ(Lm().IsMapZoomed(), c.mapOpen);
    EXPECT_EQ(Store().activeSelf(), c.storeOpen);
    EXPECT_EQ(InfoPanel().activeSelf(), c.infoStillOpen);
    EXPECT_FALSE(Lm()._isMapStoreINfoPanelVisible);
    // The toggle would open a closed map, so it is called just when the press left the map open.
    if (Lm().IsMapZoomed()) Lm().ApplyMapZoom();
    // Lets the delayed work of opening and closing, such as the pause half a second later, run out
    // before the next case begins.
    Seconds(0.6);
  }
}

TEST_F(Map, BackOnTheSkillsScreenClosesTheMapAndOpensTheMainMenu) {
  TapButton("Menu");
  TapButton("Skills");
  ASSERT_EQ(Lm().currentMapScreen, MapScreens::Skills);
  TapButton("Back");
  EXPECT_FALSE(Lm().IsMapZoomed());
  // The screen is set back to the plain map although the map closes, so that the next opening
  // doesn't start on the skills.
  EXPECT_EQ(Lm().currentMapScreen, MapScreens::Map);
  EXPECT_TRUE(Refs().mainMenuPanel->activeSelf());
}

// Before a cut-scene every screen steps back to the map, none of them returns to the main menu, and the map closes.
TEST_F(Map, TheCloseBeforeACutSceneLeavesNothingOpen) {
  // Both rounds begin with the Menu button, so the second also shows that the close in the first
  // gave the play controls back.
  for (const char* from : {"store", "skills"}) {
    SCOPED_TRACE(from);
    TapButton("Menu");
    if (std::string(from) == "store") {
      TapButton("Store");
      TapButton("Details");
      Seconds(0.3);
      ASSERT_TRUE(InfoPanel().activeSelf());
    } else {
      TapButton("Skills");
    }
    // From the store this has two levels to leave, the info panel and the store, in a single call.
    // From the skills it must not end in the main menu, where the back button would lead.
    Lm().CloseMapAndMenuForCutScene();
    Seconds(1);
    EXPECT_FALSE(Lm().IsMapZoomed());
    EXPECT_FALSE(Store().activeSelf());
    EXPECT_FALSE(Refs().characterSkillPanel->activeSelf());
    EXPECT_FALSE(Refs().mainMenuPanel->activeSelf());
    EXPECT_FALSE(MapPanel().activeSelf());
    EXPECT_EQ(Lm().currentMapScreen, MapScreens::Map);
  }
}

// ---- the message dialog

class MapDialog : public MapTest {
 protected:
  // No rewarded video is ready unless a test waits for one.
  void SetUp() override {
    MapTest::SetUp();
    // Settled before the map opens, because the dialog's layout depends on whether a video is
    // ready when it is configured.
    NoRewardedVideos();
    Lm().ApplyMapZoom();
  }
  // Makes the simulated ads deliver, asks for one and steps until it has arrived, for 300 frames
  // at most. The result is false when none came, so callers assert it before testing a layout that
  // needs a video.
  bool VideoReady() {
    engine->GetSystem<platform::Ads>().simulation().fill = true;
    AdManager::Instance()->LoadRequestRewardedVideoAd();
    for (int i = 0; i < 5 * 60 && !RewardManager::IsVideoReady(); ++i) engine->Step();
    return RewardManager::IsVideoReady();
  }
  platform::Object& Button(const std::string& path) { return Path(Dialog(), "DialogPanel/" + path); }
};

TEST_F(MapDialog, EachConfigurationCallsOnlyItsOwnActionsOncePerClick) {
  std::vector<std::string> calls;
  // Writes down the action's name together with the number it was called with, so "b2" shows both
  // that the right action ran and that it got its own argument.
  auto record = [&calls](std::string name) { return [&calls, name](int v) { calls.push_back(name + std::to_string(v)); }; };
  // The arguments come in groups of action, request and number for the centre, right and left
  // buttons in that order, followed by the close button, the currency and the amount. The dialog
  // is configured twice on purpose: if the second call added to the first instead of replacing it,
  // the tap would also record "a1".
  Lm().conFigureConfirmationPanelOnMapStore("A", record("a"), true, {}, 1, {}, false, {}, 0, {}, false, {}, 0, {}, false,
                                            CurrencyType::Cash, "");
  Lm().conFigureConfirmationPanelOnMapStore("B", record("b"), true, {}, 2, {}, false, {}, 0, {}, false, {}, 0, {}, false,
                                            CurrencyType::Cash, "");
  platform::ui::Tap(Button("ButtonRow/CenterButton"));
  EXPECT_EQ(calls, std::vector<std::string>{"b2"});
  EXPECT_EQ(Text(Button("Message")), "B");

  calls.clear();
  // Right comes before left in the arguments, so "yes" with 3 belongs to the right button and "no"
  // with 4 to the left, as the two taps show.
  Lm().conFigureConfirmationPanelOnMapStore("Q", {}, false, {}, 0, record("yes"), true, {}, 3, record("no"), true, {}, 4,
                                            {}, false, CurrencyType::Cash, "");
  EXPECT_FALSE(Button("ButtonRow/CenterButton").activeSelf()) << "the one-button layout is not asked for";
  EXPECT_FALSE(Button("ButtonRow/LeftButton/VideoMark").activeSelf());
  EXPECT_FALSE(Button("DialogClose").activeSelf());
  platform::ui::Tap(Button("ButtonRow/RightButton"));
  platform::ui::Tap(Button("ButtonRow/LeftButton"));
  EXPECT_EQ(calls, (std::vector<std::string>{"yes3", "no4"}));
}

TEST_F(MapDialog, AnAmountWithoutAVideoLeavesTheWayOutAsTheOnlyButton) {
  std::vector<int> calls;
  // An amount is given while no video is ready, so the left offer is dropped and the right
  // button's action moves to the centre. The tap must record its 0; a 99 would mean that the
  // dropped left action had run.
  Lm().conFigureConfirmationPanelOnMapStore(
      "Insufficient Money! ", {}, false, {}, 0, [&calls](int v) { calls.push_back(v); }, true, {}, 0,
      [&calls](int) { calls.push_back(99); }, true, {}, 0, [] {}, true, CurrencyType::Both, "600");
  EXPECT_TRUE(Button("ButtonRow/CenterButton").activeSelf());
  EXPECT_FALSE(Button("ButtonRow/LeftButton").activeSelf());
  EXPECT_FALSE(Button("ButtonRow/RightButton").activeSelf());
  EXPECT_TRUE(Button("DialogClose").activeSelf());
  platform::ui::Tap(Button("ButtonRow/CenterButton"));
  EXPECT_EQ(calls, std::vector<int>{0});
}

// On the map, too little cash: the dialog's one button opens the store's cash tab.
TEST_F(MapDialog, TheInsufficientMoneyDialogOpensTheCashTab) {
  Lm().PopUpOnMapInsuficientMoney();
  EXPECT_EQ(Text(Button("Message")), "Insufficient Money! ");
  platform::ui::Tap(Button("ButtonRow/CenterButton"));
  // The tap hides the dialog as well as opening the store, so the message doesn't stay on top of
  // the cash tab.
  EXPECT_FALSE(Dialog().activeSelf());
  EXPECT_EQ(Lm().currentMapScreen, MapScreens::Store);
  EXPECT_EQ(Lm().currentOpenedStoreShopIndex, 5);
}

TEST_F(MapDialog, ThePriceGroupCallsTheLeftActionAndBothShowsTheGemsIcon) {
  std::vector<int> calls;
  // The centre button is requested but has no action, so the request counts for nothing and the
  // two-button layout appears.
  Lm().conFigureConfirmationPanelOnMapStore("Q", {}, true, {}, 0, [](int) {}, true, {}, 0,
                                            [&calls](int v) { calls.push_back(v); }, true, {}, 7, {}, false,
                                            CurrencyType::Cash, "");
  EXPECT_TRUE(Button("ButtonRow/LeftButton").activeSelf()) << "a centre request without an action falls through";
  EXPECT_FALSE(Button("ButtonRow/LeftButton/PriceGroup").activeSelf()) << "no amount, no price";
  // The price group is hidden here and can't be tapped, so its click is invoked directly. It must
  // carry the left button's action and number even while it isn't showing.
  Button("ButtonRow/LeftButton/PriceGroup").GetComponent<platform::Button>()->onClick.Invoke();
  EXPECT_EQ(calls, std::vector<int>{7});

  // With a video ready an amount shows in the price group, with the gems icon for both currencies.
  ASSERT_TRUE(VideoReady());
  calls.clear();
  // An amount of 600 is passed as in the test without a video; now that one is ready, the left and
  // right buttons stay and the centre one is gone.
  Lm().conFigureConfirmationPanelOnMapStore("Q", {}, false, {}, 0, [](int) {}, true, {}, 0,
                                            [&calls](int v) { calls.push_back(v); }, true, {}, 8, {}, false,
                                            CurrencyType::Both, "600");
  EXPECT_TRUE(Button("ButtonRow/LeftButton/PriceGroup").activeSelf());
  EXPECT_FALSE(Button("ButtonRow/LeftButton/PriceGroup/CashIcon").activeSelf());
  EXPECT_TRUE(Button("ButtonRow/LeftButton/PriceGroup/GemsIcon").activeSelf());
  EXPECT_EQ(Text(Button("ButtonRow/LeftButton/PriceGroup/Amount")), "600");
  EXPECT_FALSE(Button("ButtonRow/CenterButton").activeSelf());
  Button("ButtonRow/LeftButton/PriceGroup").GetComponent<platform::Button>()->onClick.Invoke();
  EXPECT_EQ(calls, std::vector<int>{8});
}

// ---- markers

TEST_F(Map, AMarkerTapOpensItsBarOrSaysWhatMustComeFirst) {
  Lm().ApplyMapZoom();
  // Throws away whatever the opening recorded, so the first case compares the events of its own
  // marker tap alone.
  Events();
  struct Case {
    const char* id;
    bool questRuns;
    std::vector<std::string> events;
    const char* message;  // "" when the dialog stays hidden
  };
  // An event is expected for two ids without a quest. A known form without an event, an id with no
  // number and one with a letter in its place must all pass quietly, while a running quest
  // replaces the bar with a message for missions and properties alike.
  const std::vector<Case> cases = {
      {"Property_2", false, {"Map_Pro_ChemLab_Clicked"}, ""},
      {"Apartment_0", false, {"Map_Pro_Apartment_Clicked"}, ""},
      {"Property_3", false, {}, ""},
      {"Property", false, {}, ""},
      {"Property_x", false, {}, ""},
      {"Mission_0", true, {}, "Complete Quest first."},
      {"Property_0", true, {}, "Complete Quest first."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    QuestsManager::Instance()->isQuestStarted = c.questRuns;
    // A message from the case before would otherwise still be showing and be taken for this one's.
    Dialog().SetActive(false);
    Lm().MapMissionButtonClick(c.id);
    EXPECT_EQ(Events(), c.events);
    EXPECT_EQ(Dialog().activeSelf(), std::string(c.message) != "");
    if (Dialog().activeSelf()) {
      EXPECT_EQ(Text(Path(Dialog(), "DialogPanel/Message")), c.message);
      EXPECT_FALSE(Path(Dialog(), "DialogPanel/DialogClose").activeSelf());
    }
  }
  // Another screen on show: the markers open nothing.
  QuestsManager::Instance()->isQuestStarted = true;
  Dialog().SetActive(false);
  // The id and the running quest are those of the last case, which did bring up the message, so
  // the screen is the one thing that can keep the dialog hidden.
  Lm().currentMapScreen = MapScreens::Store;
  Lm().MapMissionButtonClick("Property_0");
  EXPECT_FALSE(Dialog().activeSelf());
}

// A completed mission's marker shrinks away once; the flag is saved and the marker is gone at the next opening.
TEST_F(Map, TheEndEffectPlaysOnceAndTheMarkerIsGoneAfterIt) {
  platform::Object& activator = engine->CreateObject("Mission1Activator");
  auto& item = activator.AddComponent<platform::MapItem>();
  Mission m;
  m.missionActivatorOnMap = &activator;
  // The two places differ by one in each direction, which shows which of them the map scrolls to:
  // x 11 below is the second.
  m.mapIndicatorPos = {{10, 20, 0}, {11, 21, 0}};
  m.missionStatus.isMissionUnLocked = m.missionStatus.isMissionCompleted = true;
  // The mission stands at index 1 behind an empty one, and it is stored as a copy, so the flag is
  // read from the list and not from m.
  Refs().missionIngredients = {Mission{}, m};
  engine->Step();
  ASSERT_NE(item.icon(), nullptr);
  Lm().ApplyMapZoom();
  Seconds(1);
  EXPECT_FLOAT_EQ(Refs().mapContent->transform().localPosition->x, 11) << "to the marker, as this device shows it";
  // One second in, the map has already moved to the marker but the effect isn't over. The flag is
  // set at its end, so at this point it must still be false.
  EXPECT_FALSE(Refs().missionIngredients[1].missionStatus.isMissionEndEffectShown);
  Seconds(6);
  EXPECT_TRUE(Refs().missionIngredients[1].missionStatus.isMissionEndEffectShown);
  ASSERT_NE(item.icon(), nullptr);
  EXPECT_FALSE(item.icon()->activeSelf());
  // Closes the map and opens it again, since finished markers are taken off on opening. The
  // activator itself stays; it loses just its map item, after one more frame.
  Lm().ApplyMapZoom();
  Lm().ApplyMapZoom();
  engine->Step();
  EXPECT_EQ(activator.GetComponent<platform::MapItem>(), nullptr) << "a finished marker leaves the map";
}

TEST_F(Map, ThePlayerArrowIsAddedOnceAndTheCornerIconWaitsForTheIcon) {
  platform::MapItem& player = *Refs().PlayerCamera->GetComponent<platform::MapItem>();
  ASSERT_NE(player.icon(), nullptr);
  Lm().ApplyMapZoom();
  EXPECT_EQ(player.icon()->transform().childCount(), 1);
  // The small icon is hidden while the full map is open and returns on closing.
  EXPECT_FALSE(Refs().playerIconOnMap->activeSelf());
  Lm().ApplyMapZoom();
  EXPECT_TRUE(Refs().playerIconOnMap->activeSelf());
  Lm().ApplyMapZoom();
  // The third toggle is a second opening, and the count of 1 shows that the arrow from the first
  // was kept and found.
  EXPECT_EQ(player.icon()->transform().childCount(), 1) << "an icon that has its arrow gets no second";
}

}  // namespace
