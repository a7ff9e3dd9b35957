// The city world played at the terminal: the walk from the apartment through the east gate into the western district
// and back, each district showing its own people and police; and the ride on an owned bike away from an officer,
// who sends the nearest police bike after the player: it chases, its rider gets off, runs after the player, searches
// him and rides on.
#include <vector>

#include "mapstore/ShopManager.h"
#include "platform/audio.h"
#include "platform/bike.h"
#include "platform/nav.h"
#include "road_fixture.h"
#include "shell/GameManager.h"
#include "story/CutSceneManager.h"
#include "world/BikeManager.h"
#include "world/BikerPoliceBehaviour.h"
#include "world/BikerPoliceManOnFoot.h"
#include "world/BikerPoliceManager.h"
#include "world/Pedestrians.h"
#include "world/PoliceMan.h"
#include "world/PoliceManOnFootDecider.h"
#include "world/PoliceManager.h"

namespace {

using platform::Vector3;
using scenario_testing::Road;
using S = PoliceGenralStates;

constexpr int kEastPairOnDuty = 2;  // at level 1 the first two pairs are not out yet
constexpr int kPedestrians = 0, kBikerPolice = 1, kPoliceOnFoot = 2;

class CityWorld : public Road {
 protected:
  static PoliceManager& police() { return *PoliceManager::Instance(); }
  static BikerPoliceManager& bikers() { return *BikerPoliceManager::Instance(); }
  static ReferanceManager& refs() { return *ReferanceManager::Instance(); }
  static platform::Object& Player() { return *refs().FirstPersonPlayer; }
  static bool Shows(std::vector<platform::Ref<platform::Object>>& sets, int set) {
    return sets.at(set)->activeInHierarchy();
  }
  template <class T>
  static int ShownIn(std::vector<platform::Ref<platform::Object>>& sets, int set) {
    int n = 0;
    for (T* c : sets.at(set)->GetComponentsInChildren<T>(true))
      if (c->isActiveAndEnabled()) ++n;
    return n;
  }
  void ExpectDistrict(bool west) {
    SCOPED_TRACE(west ? "in the west" : "in the east");
    auto& here = west ? refs().WesternNPCs : refs().EasternNPCs;
    auto& there = west ? refs().EasternNPCs : refs().WesternNPCs;
    EXPECT_EQ(GameManager::Instance().CityIndex, west ? 2 : 1);
    EXPECT_TRUE((west ? refs().Patch_2 : refs().Patch_1)->activeSelf());
    EXPECT_FALSE((west ? refs().Patch_1 : refs().Patch_2)->activeSelf());
    for (int set : {kPedestrians, kBikerPolice, kPoliceOnFoot}) {
      EXPECT_TRUE(Shows(here, set)) << "set " << set;
      EXPECT_FALSE(Shows(there, set)) << "set " << set;
    }
    EXPECT_GT(ShownIn<pedestrians>(here, kPedestrians), 0);
    EXPECT_GT(ShownIn<BikerPoliceBehaviour>(here, kBikerPolice), 0);
    EXPECT_GT(ShownIn<PoliceMan>(here, kPoliceOnFoot), 0);
    EXPECT_EQ(ShownIn<pedestrians>(there, kPedestrians), 0);
    EXPECT_EQ(ShownIn<BikerPoliceBehaviour>(there, kBikerPolice), 0);
    // The police bikes ride the wander points of the district they are in.
    ASSERT_FALSE(bikers().BikerPoliceWonderPoint.empty());
    for (auto& point : bikers().BikerPoliceWonderPoint)
      EXPECT_EQ(point->transform().position().x > 200, west) << "the west lies beyond x 200";
  }
};

TEST_F(CityWorld, FromTheApartmentIntoTheWestAndBackEachDistrictShowsItsOwnPeopleAndPolice) {
  StartNewGame();
  if (HasFatalFailure()) return;
  police().canShowConfigrationDialog = false;
  Play({"goto ApartmentDoor", "goto EastGate", "wait 5"});
  ExpectDistrict(true);
  // The gates of the district entered open once the switch has settled.
  Play({"wait 10", "goto WestGate", "wait 5"});
  ExpectDistrict(false);
  // Home by the garage, round the laptop's desk, and in through the door.
  Play({"goto Garage", "goto ApartmentDoor", "goto Home"});
  EXPECT_TRUE(lm().isPlayerInHouse);
}

TEST_F(CityWorld, ABikeRiddenAwayFromAnOfficerIsChasedByAPoliceBikeWhoseRiderSearchesThePlayer) {
  StartNewGame();
  if (HasFatalFailure()) return;
  // The end of the first play puts the police bikes on the streets; the player owns the street bike.
  police().canShowConfigrationDialog = false;
  police().ToggleBikerPolice(true);
  ShopManager::Instance()->bikeShopItems[1].isBaughted = true;
  Play({"wait 3", "goto Garage", "use"});
  ASSERT_TRUE(BikeManager::Instance()->isPlayeronBike) << Screen();

  // An officer on duty, his pair done with the crime area, has the player in mind; a police bike waits down the road.
  platform::Object& officer = *police().policeGroup.at(kEastPairOnDuty).PoliceMan.at(0);
  police().TogglePolice(true);
  Vector3 at = refs().playerBikes[1].driveableBike->transform().position();
  officer.GetComponent<platform::NavAgent>()->Warp(at + Vector3{0, 0, -9});
  officer.GetComponent<PoliceMan>()->_isPlayerSuspecious = true;
  police().policeGroup.at(kEastPairOnDuty).isCrimeAreaChecked = true;
  platform::Object& policeBike = *bikers().BikerPolice.at(0);
  policeBike.transform().SetPosition(at + Vector3{0, 0, -25});
  policeBike.transform().SetEulerAngles({0, 0, 0});
  auto& riding = *policeBike.GetComponent<BikerPoliceBehaviour>();
  auto& decider = *policeBike.GetComponent<PoliceManOnFootDecider>();
  auto& rider = *decider.PoliceManOnFoot->GetComponent<BikerPoliceManOnFoot>();
  ASSERT_EQ(riding.bikerPoliceState, S::Wondering);

  // Faster than 5 away from the officer: he calls the bike, which chases with lights on.
  Do("goto BikeDealer");
  ASSERT_TRUE(BikeManager::Instance()->isPlayeronBike);
  EXPECT_NE(riding.bikerPoliceState, S::Wondering) << "the officer called the bike";
  EXPECT_FALSE(officer.GetComponent<PoliceMan>()->_isPlayerSuspecious) << "and let the player go";
  CutSceneManager& cs = *CutSceneManager::Instance();
  bool rodeFast = false, ran = false;
  for (int i = 0; i < 60 * 20 && !cs.isCutSceneRunning; ++i) {
    engine->Step();
    rodeFast = rodeFast || policeBike.GetComponent<platform::BikeController>()->topSpeed == bikers().maxSpeedChase;
    ran = ran || (rider._startChase && decider.isPoliceManOnFoot);
  }
  EXPECT_GE(platform::AudioRecorder::Count(platform::LightBar::kSirenClip), 1) << "lights and siren on";
  EXPECT_TRUE(rodeFast);
  EXPECT_TRUE(ran) << "the rider got off and ran";
  ASSERT_TRUE(cs.isDealerCheckingNoDrugsCutSceneRunning) << Screen();
  EXPECT_FALSE(BikeManager::Instance()->isPlayeronBike) << "the search puts the player off his bike";
  EXPECT_LT(Vector3::Distance(rider.transform().position(), Player().transform().position()), 3.0f);

  // After the clean search the player walks on, and the rider rides on without chasing.
  for (int i = 0; i < 60 * 10 && cs.isCutSceneRunning; ++i) engine->Step();
  ASSERT_FALSE(cs.isCutSceneRunning);
  Do("goto Garage");
  for (int i = 0; i < 60 * 15 && decider.isPoliceManOnFoot; ++i) engine->Step();
  EXPECT_FALSE(decider.isPoliceManOnFoot) << "he got on again";
  EXPECT_EQ(riding.bikerPoliceState, S::Wondering);
  Do("wait 2");
  EXPECT_GT(policeBike.GetComponent<platform::BikeController>()->speed(), 0);
}

}  // namespace
