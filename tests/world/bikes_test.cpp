// The player's bikes: getting on and off a bought bike, where a bike is left, the drop-in of a bought bike by the
// zone the player is in, the ridden bike's speed and a gate passed on a bike.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/front_end.h"
#include "mapstore/ShopManager.h"
#include "platform/bike.h"
#include "platform/fps_body.h"
#include "shell/GameManager.h"
#include "shell/city_fixture.h"
#include "world/BikeManager.h"
#include "world/PlayerBikes.h"
#include "world/WeaponManager.h"

namespace {

using platform::Vector3;

// The tests run in a loaded city where bike 1 is marked as bought before three seconds pass,
// because the parked bikes take their places in that time. A bike is a pair of objects under one
// index, a parked twin and a ridden one, and riding swaps which of them is active. Getting on goes
// through the parked twin's PickUpItem; getting off goes through the on-screen button or
// PlayerGetoutFromBike. BikeManager holds the shared state: whether the player rides, which bike,
// and where a bought bike is kept.
class BikesTest : public testing_support::CityTest {
 protected:
  void SetUp() override {
    EnterCity();
    bikes = BikeManager::Instance();
    ShopManager::Instance()->bikeShopItems[1].isBaughted = true;
    engine->StepSeconds(3);  // the parked twins take their places
  }
  platform::Object& Parked(int i) { return *Refs().playerBikes[static_cast<std::size_t>(i)].nonDriveableBike; }
  platform::Object& Ridden(int i) { return *Refs().playerBikes[static_cast<std::size_t>(i)].driveableBike; }
  platform::Object& Player() { return *Refs().FirstPersonPlayer; }
  // Puts the player 2 units beside the parked twin before the pick-up, then runs one frame so the
  // result can be read. It does not check that the ride began, because it is also used on a bike
  // that must refuse.
  void GetOn(int i) {
    Player().transform().SetPosition(Parked(i).transform().position() + Vector3{2, 0, 0});
    Parked(i).GetComponent<PlayerNonDriveableBike>()->PickUpItem();
    engine->Step();
  }
  // The tolerance holds per axis, not for the distance: at 1e-3 two points about 0.0017 apart can
  // still pass.
  static void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
  }
  BikeManager* bikes = nullptr;
};

// The two places come from different owners: a bought bike stands where the manager's list puts
// it, an unbought one where its own parked component says.
TEST_F(BikesTest, OnlyABoughtBikeCanBeRiddenAndItStandsInTheGarage) {
  ExpectNear(Parked(1).transform().position(), bikes->baughtedBikeOrentation[1].Position());
  ExpectNear(Parked(0).transform().position(), Parked(0).GetComponent<PlayerNonDriveableBike>()->nonBaughtedBikeOrentation.Position());
  GetOn(0);
  EXPECT_FALSE(bikes->isPlayeronBike);
  EXPECT_TRUE(Player().activeSelf());
}

TEST_F(BikesTest, GettingOnMovesThePlayerAndTheControlsToTheBike) {
  // The weapon has to be listed as bought and configured before it is selected. The second that
  // follows lets the draw finish; without a weapon in hand, the put-away check at the end would
  // prove nothing.
  ShopManager::Instance()->weaponItems = {{.name = "Pistol", .itemPrice = 100, .isBaughted = true, .weaponIndex = 2}};
  WeaponManager::Instance()->ConfigureBaughtedWeapons();
  WeaponManager::Instance()->SelectWeapon(2);
  engine->StepSeconds(1);
  ASSERT_TRUE(Lm().isPlayerHoldWeapon);

  Vector3 parkedAt = Parked(1).transform().position();
  GetOn(1);
  ASSERT_TRUE(bikes->isPlayeronBike);
  EXPECT_TRUE(Lm().IsPlayerOnBike());
  EXPECT_EQ(bikes->currentDrivenBikeIndex, 1);
  EXPECT_TRUE(Ridden(1).activeSelf());
  EXPECT_FALSE(Parked(1).activeSelf());
  ExpectNear(Ridden(1).transform().position(), parkedAt);
  EXPECT_FALSE(Player().activeSelf());
  EXPECT_EQ(Player().transform().parent(), &Ridden(1).transform());
  // The player is now a child of the bike, so this is the offset from the bike. Only its length of
  // 1 is fixed, not its direction.
  EXPECT_NEAR(Player().transform().localPosition->Length(), 1, 1e-4);
  EXPECT_TRUE(Refs().bikeControles->activeSelf());
  EXPECT_FALSE(Refs().PlayerContol->activeSelf());
  EXPECT_TRUE(Refs().bikeCamera->activeSelf());
  ExpectNear(Refs().bikeCamera->transform().position(),
             Ridden(1).GetComponent<platform::BikeController>()->cameraPose().position);
  // The weapon is being put away; the hidden body ends the switch once the player is back on foot.
  EXPECT_EQ(Player().GetComponent<platform::FirstPersonBody>()->weapons.switchingTo(), 0);
}

TEST_F(BikesTest, GettingOffLeavesTheBikeUprightWhereItStopped) {
  GetOn(1);
  auto* controller = Ridden(1).GetComponent<platform::BikeController>();
  controller->SetSteering(0, 1);
  engine->StepSeconds(2);
  EXPECT_GT(bikes->CurrentDrivenBikeSpeed(), 5);
  controller->SetSteering(0, -1);
  engine->StepSeconds(3);
  // Set after the last step and before the tap, so no frame can change the pose. Pitch 10 and
  // heading 45 must survive on the parked twin, while the lean of 20 becomes 0.
  Ridden(1).transform().SetEulerAngles({10, 45, 20});  // on a slope, leaning
  Vector3 stoppedAt = Ridden(1).transform().position();

  // The button is found as the first child of the bike controls, so reordering those children
  // breaks this test.
  ASSERT_TRUE(platform::ui::Tap(Refs().bikeControles->transform().GetChild(0).object()));
  EXPECT_FALSE(bikes->isPlayeronBike);
  EXPECT_FALSE(Ridden(1).activeSelf());
  EXPECT_TRUE(Parked(1).activeSelf());
  ExpectNear(Parked(1).transform().position(), stoppedAt);
  Vector3 parkedAngles = Parked(1).transform().eulerAngles();
  EXPECT_NEAR(parkedAngles.x, 10, 0.01);
  EXPECT_NEAR(parkedAngles.y, 45, 0.01);
  EXPECT_NEAR(parkedAngles.z, 0, 0.01);
  EXPECT_NEAR(bikes->baughtedBikeOrentation[1].rotation[2], 0, 1e-6);
  EXPECT_TRUE(Player().activeSelf());
  EXPECT_EQ(Player().transform().parent(), nullptr);
  EXPECT_TRUE(Refs().PlayerContol->activeSelf());
  EXPECT_FALSE(Refs().bikeControles->activeSelf());

  // Not riding, getting off changes nothing.
  Vector3 standing = Player().transform().position();
  bikes->PlayerGetoutFromBike();
  ExpectNear(Player().transform().position(), standing);
}

TEST_F(BikesTest, ABoughtBikeDropsInWhereThePlayerIs) {
  struct Case {
    const char* what;
    bool inHouse, inChemLab;
  };
  platform::Object& lab = engine->CreateObject("ChemLabSpawn");
  lab.transform().SetPosition({70, 0, 70});
  lab.transform().SetEulerAngles({0, 30, 0});
  // The lab case reads its place and its heading of 30 from this object, so it has to be assigned
  // before the loop.
  bikes->chemlabBikeOrentation = &lab;
  for (Case c : {Case{"outside", false, false}, Case{"in the house", true, false}, Case{"in the chem lab", false, true}}) {
    SCOPED_TRACE(c.what);
    Player().transform().SetPosition({40, 0, 40});
    Lm().isPlayerInHouse = c.inHouse;
    Lm().isPlayerInChemLab = c.inChemLab;
    auto& bike = *Parked(1).GetComponent<PlayerNonDriveableBike>();
    bike.SetBikeOrentaion(1);
    // At 1.5 s the bike is already down, but outside the controls are still held; 2 s later they
    // must be back. That also frees them before the next case starts.
    engine->StepSeconds(1.5);
    Vector3 at = Parked(1).transform().position();
    if (c.inHouse) {
      ExpectNear(at, bike.baughtedBikeOrentation.Position());
    } else if (c.inChemLab) {
      // The bike settles 0.4 below the spawn height: 0 becomes -0.4, with x and z unchanged.
      ExpectNear(at, {70, -0.4f, 70});
      EXPECT_NEAR(Parked(1).transform().eulerAngles().y, 30, 0.01);
    } else {
      ExpectNear(at, {40, -0.4f, 40});
      EXPECT_NEAR(Parked(1).transform().eulerAngles().y, 0, 0.01);
      EXPECT_FALSE(Refs().PlayerContol->activeSelf());  // the drop-in holds the controls
    }
    engine->StepSeconds(2);
    EXPECT_TRUE(Refs().PlayerContol->activeSelf());
  }
}

TEST_F(BikesTest, AGatePassedOnABikeCarriesTheBike) {
  GetOn(1);
  // The bike alone is moved, as the hidden player is its child. Five seconds leave time for the
  // passage, which ends near x 310 in city 2.
  Ridden(1).transform().SetPosition({150, 0, 0});
  engine->StepSeconds(5);
  EXPECT_EQ(GameManager::Instance().CityIndex, 2);
  EXPECT_NEAR(Ridden(1).transform().position().x, 310, 0.5f);
  EXPECT_TRUE(Ridden(1).activeSelf());
  EXPECT_FALSE(Player().activeSelf());
}

TEST_F(BikesTest, TheFrontEndRidesABikeToAPlace) {
  std::ostringstream out;
  app::FrontEnd front(*engine, out);
  ASSERT_TRUE(front.Run("goto Garage")) << out.str();
  ASSERT_TRUE(front.Run("use")) << out.str();
  ASSERT_TRUE(bikes->isPlayeronBike) << out.str();
  ASSERT_TRUE(front.Run("goto Laptop")) << out.str();
  // Height is dropped so that only the distance along the ground counts.
  platform::Vector3 left = Obj("Laptop").transform().position() - Ridden(1).transform().position();
  left.y = 0;
  EXPECT_LT(left.Length(), 4.0f);
  EXPECT_LT(bikes->CurrentDrivenBikeSpeed(), 0.1f);
  ASSERT_TRUE(front.Run("tap Get Off")) << out.str();
  EXPECT_FALSE(bikes->isPlayeronBike);
  EXPECT_TRUE(Player().activeSelf());
}

}  // namespace
