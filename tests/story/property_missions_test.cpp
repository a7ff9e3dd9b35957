// The bar, hideout and chem-lab missions: their checkers' texts by progress, their completions and the arrival
// volume that starts an employee's information cut-scene.
#include <gtest/gtest.h>

#include "platform/minimap.h"
#include "platform/physics.h"
#include "shell/EventManager.h"
#include "shell/effects/AnimateGlow.h"
#include "story/PlayerAndBarTenderDetectionAtBarForCutScene.h"
#include "story_fixture.h"
#include "trade/FollowPlayer.h"
#include "world/Door.h"

namespace {

using testing_support::StoryTest;

// Marks the first three missions completed, so each test reopens just the one it plays, and steps
// the running checker a tick at a time. NextAsk returns the text asked for in that tick, which
// lets a test follow a mission's progress as a series of numbers.
class PropertyMissions : public StoryTest {
 protected:
  void SetUp() override {
    InPlay(0, 0, 200);
    engine->StepSeconds(5.5);
    Phone().HideMobileView();
    AddProperties();
    for (int i = 0; i < 3; ++i) Row(i).missionStatus.isMissionCompleted = true;
  }
  // The checker asks again at its next tick when the last text asked for is another.
  int NextAsk() {
    // Zero matches none of the texts expected here, so the checker asks at once instead of waiting
    // for its repeat, and a returned 0 means that nothing was asked for.
    Missions().missionInstructionIndex = 0;
    // Slightly over the one second between ticks, so that a tick falls within each call.
    engine->StepSeconds(1.05);
    return Missions().missionInstructionIndex;
  }
  CutSceneManager& Cuts() { return *CutSceneManager::Instance(); }
  BarManager& Bar() { return *BarManager::Instance(); }
  platform::MapIconEffect IconOf(int property) {
    Property& p = *ShopManager::Instance()->properties[property].property;
    return p.mapIconPoint->GetComponent<platform::MapItem>()->iconEffect;
  }
  // The hideout's entrance: the door on the frame, the main door object its child.
  Door& HideOutDoor() {
    platform::Object& frame = engine->CreateObject("HideOutDoorFrame");
    Door& door = frame.AddComponent<Door>();
    platform::Object& main = engine->CreateObject("HideOutMainDoor", &frame.transform());
    // The second property has to be a HideOut: the cast gives null for any other type, and the
    // next line uses the result unchecked.
    auto* hideout = dynamic_cast<HideOut*>(ShopManager::Instance()->properties[1].property.get());
    hideout->prpertyMainDoor = &main;
    return door;
  }
};

TEST_F(PropertyMissions, TheBarCheckerGuidesFromBuyingTheBarToBringingTheBartender) {
  Row(1).missionStatus.isMissionCompleted = false;
  Missions().StartBuyBarMission();
  EXPECT_EQ(Count("Mission_2_started_Map"), 1);
  EXPECT_EQ(NextAsk(), 18) << "buy the bar";
  EXPECT_EQ(IconOf(0), platform::MapIconEffect::Pulsing);

  BuyProperty(0);
  // Noticing the purchase takes a tick of its own, which starts the hiring and asks for nothing;
  // the bartender's text follows a tick later.
  EXPECT_EQ(NextAsk(), 0) << "the hiring begins, with no text that tick";
  EXPECT_TRUE(Missions().isBarTenderMissionStarted);
  EXPECT_EQ(NextAsk(), 20) << "find the bartender";
  EXPECT_EQ(IconOf(0), platform::MapIconEffect::None);
  // Two flags tell the stages apart: shown and still running keeps the checker quiet, shown and no
  // longer running moves it on to text 19.
  Cuts().isHeiringCutSceneShown = true;
  Cuts().isHeiringBarTenderCutSceneRuning = true;
  EXPECT_EQ(NextAsk(), 0) << "quiet while the hiring scene plays";
  Cuts().isHeiringBarTenderCutSceneRuning = false;
  EXPECT_EQ(NextAsk(), 19) << "take him to the bar";

  EventManager::CallBarTenderHeired();
  EXPECT_TRUE(Row(1).missionStatus.isMissionCompleted);
  EXPECT_FALSE(Missions().isMissionStarted);
  EXPECT_FALSE(Missions().isBarMissionRunning);
  // The 200 RP the game was set up with plus the mission's 80, recorded before the reward has been
  // counted into the wallet.
  EXPECT_EQ(Bar().lastRpOnMoneyRecived, 200 + 80) << "the RP the completion is about to grant counts";
  EXPECT_EQ(Count("Mission_2_completed_Map"), 1);
  EXPECT_EQ(NextAsk(), 0) << "the checker has ended";
}

TEST_F(PropertyMissions, ABarBoughtBeforeTheMissionBeginsTheHiringAtTheFirstTick) {
  Row(1).missionStatus.isMissionCompleted = false;
  BuyProperty(0);
  Missions().StartBuyBarMission();
  // Much shorter than a tick, so the first check runs right at the start, without the 5 s wait of
  // the informer's checker.
  engine->StepSeconds(0.1);
  EXPECT_TRUE(Missions().isBarTenderMissionStarted);
}

TEST_F(PropertyMissions, TheHideoutWithALaptopAlreadyBoughtCompletesOnceItsDoorHasBeenOpened) {
  // The door has to exist before the mission starts, because the start itself makes the bought
  // hideout's door usable.
  Door& door = HideOutDoor();
  Row(2).missionStatus.isMissionCompleted = false;
  BuyProperty(1);
  // Makes room for the laptop's index used below.
  ShopManager::Instance()->shopItems.resize(12);
  ShopManager::Instance()->shopItems[10].isBaughted = true;
  Missions().StartHideOutMission();
  EXPECT_EQ(Missions().missionInstructionIndex, 0);
  EXPECT_EQ(door.transform().GetChild(0).object().tag, "Usable") << "the bought hideout's door can be used";
  EXPECT_EQ(NextAsk(), 29) << "go to the hideout";
  EXPECT_TRUE(AnimateGlow::IsOn(door.transform().GetChild(0).object()));
  EXPECT_FALSE(Row(2).missionStatus.isMissionCompleted);

  // The hideout and the laptop are already bought, so the opened door is the last condition; the
  // checker finds it at its next tick.
  door.isDoorOpnedFirstTime = true;
  engine->StepSeconds(1.05);
  EXPECT_TRUE(Row(2).missionStatus.isMissionCompleted);
  EXPECT_FALSE(Missions().isHideOutMissionRunning);
  EXPECT_FALSE(AnimateGlow::IsOn(door.transform().GetChild(0).object()));
  // The number in the event is not the row index plus one: row 2 logs as mission 5, and row 3 as
  // mission 6.
  EXPECT_EQ(Count("Mission_5_completed_Map"), 1);
  engine->StepSeconds(5);
  EXPECT_TRUE(Lm()._isRespectAnimationRunning) << "the completion's reward";
}

TEST_F(PropertyMissions, ALaptopBoughtDuringTheHideoutMissionCompletesItAtTheNextTick) {
  Door& door = HideOutDoor();
  // Opened in advance, so that buying the laptop is the last step left and can complete the
  // mission by itself.
  door.isDoorOpnedFirstTime = true;
  Row(2).missionStatus.isMissionCompleted = false;
  Missions().StartHideOutMission();
  EXPECT_EQ(NextAsk(), 21) << "buy the hideout";
  EXPECT_EQ(IconOf(1), platform::MapIconEffect::Pulsing);
  BuyProperty(1);
  EXPECT_EQ(NextAsk(), 22) << "buy a laptop";
  ShopManager::Instance()->shopItems.resize(12);
  ShopManager::Instance()->shopItems[9].isBaughted = true;
  auto& laptop = engine->CreateObject("HideOutLaptop");
  // Hidden first, so that finding it active later shows that itemBaughted turned it on.
  laptop.SetActive(false);
  dynamic_cast<HideOut*>(ShopManager::Instance()->properties[1].property.get())->laptop = &laptop;
  // The completion happens inside this call, while the running flag and the map icon are cleared
  // by the checker's next tick.
  Missions().itemBaughted(9);
  EXPECT_TRUE(laptop.activeSelf());
  EXPECT_TRUE(Row(2).missionStatus.isMissionCompleted);
  engine->StepSeconds(1.05);
  EXPECT_FALSE(Missions().isHideOutMissionRunning);
  EXPECT_EQ(IconOf(1), platform::MapIconEffect::None);
  // Another item bought after the completion must not complete the mission a second time.
  Missions().itemBaughted(3);
  EXPECT_EQ(Count("Mission_5_completed_Map"), 1);
}

TEST_F(PropertyMissions, TheChemLabCheckerGuidesToTheChemistAndTheHireCompletes) {
  Row(3).missionStatus.isMissionCompleted = false;
  Missions().StartChemLabMission();
  EXPECT_EQ(NextAsk(), 23) << "buy the chem lab";
  BuyProperty(2);
  EXPECT_EQ(NextAsk(), 0) << "the hiring begins";
  EXPECT_TRUE(Missions().isChemistHeiringStart);
  EXPECT_EQ(NextAsk(), 25) << "find the chemist";
  Cuts().isHeiringChemistCutSceneShown = true;
  EXPECT_EQ(NextAsk(), 26) << "take him to the lab";

  EventManager::CallChemistHeired();
  EXPECT_TRUE(Row(3).missionStatus.isMissionCompleted);
  EXPECT_FALSE(Missions().isChemistHeiringStart);
  // The 200 RP from the set-up plus this mission's reward of 200.
  EXPECT_EQ(ChemLab::Instance()->lastRpOnMoneyRecived, 200 + 200);
  EXPECT_EQ(Count("Mission_6_completed_Map"), 1);
}

TEST_F(PropertyMissions, TheInformationSceneStartsWhenTheSecondOfPlayerAndEmployeeArrives) {
  platform::Object& volume = engine->CreateObject("BarArrival");
  auto& arrival = volume.AddComponent<PlayerAndBarTenderDetectionAtBarForCutScene>();
  platform::Object& player = engine->CreateObject("PlayerBody");
  player.tag = "Player";
  auto& playerBox = player.AddComponent<platform::BoxCollider>();
  platform::Object& bartender = engine->CreateObject("Bartender");
  // The volume knows the employee by this follower type and the player by the tag, so both bodies
  // need their mark before they enter.
  bartender.AddComponent<FollowPlayer>().playerFollowCharacterType = PlayerFollowCharacterType::BarTender;
  auto& bartenderBox = bartender.AddComponent<platform::BoxCollider>();

  for (bool bartenderFirst : {true, false}) {
    SCOPED_TRACE(bartenderFirst ? "the bartender first" : "the player first");
    // The flag stays up from the previous order, so it is lowered before the next one is tried.
    Cuts().isCutSceneRunning = false;
    arrival.OnTriggerEnter(bartenderFirst ? static_cast<platform::Collider&>(bartenderBox) : playerBox);
    EXPECT_FALSE(Cuts().isCutSceneRunning);
    arrival.OnTriggerEnter(bartenderFirst ? static_cast<platform::Collider&>(playerBox) : bartenderBox);
    EXPECT_TRUE(Cuts().isCutSceneRunning);
    // Both leave before the next round; a presence flag left standing would let the first arrival
    // start the scene alone.
    arrival.OnTriggerExit(playerBox);
    arrival.OnTriggerExit(bartenderBox);
    EXPECT_FALSE(arrival.isPlayerEnter || arrival.isBartenderEnter);
  }

  Cuts().isCutSceneRunning = false;
  // Both arrive as before and in a valid order, so the hired flag is what keeps the scene from
  // starting.
  Bar().isBarTenderHeired = true;
  arrival.OnTriggerEnter(playerBox);
  arrival.OnTriggerEnter(bartenderBox);
  EXPECT_FALSE(Cuts().isCutSceneRunning) << "once hired, never again";
}

}  // namespace
