#pragma once
// The player's bikes: each stands in the city as a parked twin that can be used and a ridden twin that the motorbike
// drives. Getting on swaps the one for the other and moves the view and the controls to the bike; getting off swaps
// them back where the bike was left.
#include <array>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "shell/BasicTransformData.h"
#include "shell/ReferanceManager.h"
#include "shell/Singleton.h"

class BikeManager : public Singleton<BikeManager> {
 public:
  std::vector<BasicTransformData> baughtedBikeOrentation;  // parked pose of each bought bike
  PlayerBike CurrentDrivenBike;
  int currentDrivenBikeIndex = 0;
  bool isPlayeronBike = false;
  // Where a bike bought inside these places drops in.
  platform::Ref<platform::Object> barBikeOrentation, gangster1BikeOrentation, gangster2BikeOrentation,
      hideOutBikeOrentation, chemlabBikeOrentation;

  // The use action on a parked bike: rides it only when the store has it bought.
  void playerClickOnBike(int index);
  void StartBikeDriving(int index);
  void PlayerGetoutFromBike();
  // Puts each parked twin at its recorded pose.
  void setBikesData();
  // How fast the ridden bike goes: the speed of its rigid body; 0 without one.
  float CurrentDrivenBikeSpeed() const;

  void OnFirstRun() override;
  PLATFORM_METHODS(BikeManager, Singleton<BikeManager>, {"setBikesData", &BikeManager::setBikesData})
};
