// Where the player is: the house and room zones, the apartment's door with its turn and its lock, and the city gates
// with the district switch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fps_body.h"
#include "platform/physics.h"
#include "shell/EventManager.h"
#include "shell/GameManager.h"
#include "shell/city_fixture.h"
#include "trade/BarManager.h"
#include "world/CityDoor.h"
#include "world/Door.h"
#include "world/PoliceManager.h"

namespace {

// Covers the places that react to the player: the house and room zones, the apartment door and the
// two city gates. A test moves the body with Stand or uses the door with PickUpItem, steps game
// time past the timed part and then reads the level flags, the shown objects and the district
// index. The waits carry meaning: 1.6 s lets a door turn finish, about 5 s lets a lock open or a
// gate complete its switch, and shorter waits look at the state in between.
class ZonesTest : public testing_support::CityTest {
 protected:
  void SetUp() override {
    EnterCity();
    // The police's one-time warning would hold the game in the west.
    engine->prefs().SetInt("isConfigrationDialogShown", 1);
    // The manager already exists by now, so its live flag is set along with the saved one.
    PoliceManager::Instance()->canShowConfigrationDialog = false;
  }
  platform::FirstPersonBody& Body() { return *Refs().FirstPersonPlayer->GetComponent<platform::FirstPersonBody>(); }
  Door& ApartmentDoor() { return *Obj("ApartmentDoor").GetComponent<Door>(); }
  // Puts the player somewhere and lets the physics see it.
  void Stand(platform::Vector3 at) {
    Body().SetPosition(at);
    engine->Step(2);
  }
  std::string LoadingText() {
    return TextOf(&Refs().LoadingPanel->transform().GetChild(0).GetChild(0).object());
  }
  // Null references are passed over, and an empty set passes both as shown and as hidden.
  static bool AllShown(const std::vector<platform::Ref<platform::Object>>& set, bool shown) {
    for (auto& o : set)
      if (o && o->activeSelf() != shown) return false;
    return true;
  }
};

TEST_F(ZonesTest, TheHouseZoneShowsTheInteriorAndTellsThePolice) {
  std::vector<bool> heard;
  EventManager::PlayerEnterExitFromHouse.Add(this, "heard", [&](bool in) { heard.push_back(in); });
  Stand({0, 0, 0});
  EXPECT_TRUE(Lm().isPlayerInHouse);
  EXPECT_TRUE(Lm().isPlayerInRoom);
  EXPECT_TRUE(Refs().playerHouseInterior->activeSelf());
  BarManager::Instance()->isBarTenderHeired = true;
  Stand({40, 0, 40});
  EXPECT_FALSE(Lm().isPlayerInHouse);
  EXPECT_FALSE(Lm().isPlayerInRoom);
  EXPECT_FALSE(Refs().playerHouseInterior->activeSelf());
  EXPECT_TRUE(Refs().playerDetectionAtBar->activeSelf());  // leaving the house with the bartender hired still shows it
  ASSERT_FALSE(heard.empty());
  // Only the last event is compared, so the test does not depend on how many came before it.
  EXPECT_FALSE(heard.back());
  // The handler refers to the local vector and must be gone before that vector is.
  EventManager::PlayerEnterExitFromHouse.Remove(this, "heard");
}

TEST_F(ZonesTest, ADoorTurnsOpenAndASecondUseWithinItsTurnIsIgnored) {
  engine->StepSeconds(2.5);  // the door's own set-up
  Door& door = ApartmentDoor();
  door.PickUpItem();
  EXPECT_TRUE(door.playDoorAnimation);
  EXPECT_TRUE(door.isDoorOpnedFirstTime);
  engine->StepSeconds(0.5);
  door.PickUpItem();
  // 0.5 + 1.1 = 1.6 s after the first use. Had the second use begun a new turn, only 1.1 s of it
  // would have passed.
  engine->StepSeconds(1.1);
  EXPECT_TRUE(door.isOpen);
  EXPECT_FALSE(door.playDoorAnimation);
  // The turn heads for the open yaw.
  float yaw = door.transform().localEulerAngles().y;
  // The door may count as open without standing exactly at its final yaw, so a range is checked:
  // it must have turned clearly the right way and not beyond.
  EXPECT_GT(yaw, 30.0f);
  EXPECT_LT(yaw, 91.0f);
  door.PickUpItem();
  engine->StepSeconds(1.6);
  EXPECT_FALSE(door.isOpen);
}

TEST_F(ZonesTest, ALockedDoorUnlocksOnceAndOpensByItself) {
  Door& door = ApartmentDoor();
  door.initialyLocked = true;
  door.isLocked = true;
  door.PickUpItem();
  EXPECT_TRUE(door.canStartUnlock);
  EXPECT_FALSE(Refs().PlayerContol->activeSelf());
  // Kept to show that a second use during the wait does not move the time.
  float ends = door.StartUnlocktime;
  engine->StepSeconds(2);
  door.PickUpItem();
  EXPECT_EQ(door.StartUnlocktime, ends);  // using it again changes nothing
  EXPECT_FALSE(door.playDoorAnimation);
  // 2 + 3.1 = 5.1 s after the first use. A wait restarted by the second use would be only 3.1 s
  // old here.
  engine->StepSeconds(3.1);
  EXPECT_FALSE(door.isLocked);
  EXPECT_FALSE(door.canStartUnlock);
  // No further PickUpItem was called: the end of the unlocking starts the turn itself and gives
  // the controls back.
  EXPECT_TRUE(door.playDoorAnimation);
  EXPECT_TRUE(Refs().PlayerContol->activeSelf());
  engine->StepSeconds(1.6);
  EXPECT_TRUE(door.isOpen);
}

TEST_F(ZonesTest, TheGatesSwitchTheDistrictBothWays) {
  engine->StepSeconds(0.5);
  ASSERT_EQ(GameManager::Instance().CityIndex, 1);
  Stand({150, 0, 0});
  engine->StepSeconds(1);
  EXPECT_EQ(LoadingText(), "Entering to the Western District...");
  // The patches are already swapped while the loading text shows; the district index is read only
  // after another 4 s.
  EXPECT_FALSE(Refs().Patch_1->activeSelf());
  EXPECT_TRUE(Refs().Patch_2->activeSelf());
  engine->StepSeconds(4);
  EXPECT_EQ(GameManager::Instance().CityIndex, 2);
  EXPECT_TRUE(AllShown(Refs().WesternNPCs, true));
  EXPECT_TRUE(AllShown(Refs().EasternNPCs, false));
  // The player arrives 10 away from x 300, where the way back is started below. The return
  // likewise ends at 140, 10 short of the 150 used above.
  EXPECT_NEAR(Body().position().x, 310, 0.5f);
  EXPECT_TRUE(Refs().FirstPersonPlayer->activeSelf());
  EXPECT_FALSE(Refs().LoadingPanel->activeSelf());
  engine->StepSeconds(10);  // the gates of the district now current

  EXPECT_FALSE(Obj("EastCityGate").activeInHierarchy());
  EXPECT_TRUE(Obj("WestCityGate").activeInHierarchy());

  Stand({300, 0, 0});
  engine->StepSeconds(1);
  EXPECT_EQ(LoadingText(), "Entering to the Eastern District...");
  engine->StepSeconds(4);
  EXPECT_EQ(GameManager::Instance().CityIndex, 1);
  EXPECT_TRUE(AllShown(Refs().EasternNPCs, true));
  EXPECT_TRUE(AllShown(Refs().WesternNPCs, false));
  EXPECT_NEAR(Body().position().x, 140, 0.5f);
  EXPECT_FALSE(Refs().FadeInOutpanel->activeSelf());
}

TEST_F(ZonesTest, WithoutAFadeImageOnlyTheFadeIsSkipped) {
  engine->StepSeconds(0.5);
  // Removes just the image component; the panel object itself stays.
  platform::Destroy(*Refs().FadeInOutpanel->GetComponent<platform::Image>());
  engine->Step();
  Stand({150, 0, 0});
  // As long as the 1 + 4 s of the full switch above, so the missing fade must not hold it up.
  engine->StepSeconds(5);
  EXPECT_EQ(GameManager::Instance().CityIndex, 2);
  EXPECT_TRUE(Refs().Patch_2->activeSelf());
}

TEST_F(ZonesTest, AGateWithNobodyToCarryDoesNotSwitch) {
  engine->StepSeconds(0.5);
  platform::Object& other = engine->CreateObject("Stray");
  // Has the player's tag and a collider and stands where the gate reacts, but it is not the
  // FirstPersonPlayer, which is inactive.
  other.tag = "Player";
  other.transform().SetPosition({150, 0, 0});
  other.AddComponent<platform::SphereCollider>();
  Refs().FirstPersonPlayer->SetActive(false);
  // The same time in which a switch completes in the other tests, so an unchanged index is not
  // merely too early a look.
  engine->StepSeconds(5);
  EXPECT_EQ(GameManager::Instance().CityIndex, 1);
  EXPECT_TRUE(Refs().Patch_1->activeSelf());
}

TEST_F(ZonesTest, AGateWingReadsAsTurnedDespiteRounding) {
  platform::Object& wing = Obj("LeftWing");
  wing.transform().SetLocalEulerAngles({0, -90, 0});
  EXPECT_TRUE(CityDoor::YawReached(wing, -90));
  // -90 and 270 are the same direction, 360 degrees apart, and either form must match.
  EXPECT_TRUE(CityDoor::YawReached(wing, 270));
  EXPECT_FALSE(CityDoor::YawReached(wing, 90));
  // 0.2 degrees short of the target still counts as reached.
  wing.transform().SetLocalEulerAngles({0, 89.8f, 0});
  EXPECT_TRUE(CityDoor::YawReached(wing, 90));
}

}  // namespace
