#pragma once
// The components of a bike's two twins and of the bike dealer.
#include "platform/math.h"
#include "platform/object.h"
#include "platform/routine.h"
#include "world/BikeManager.h"

// On each parked twin: where it stands bought and not bought, and the drop-in of a newly bought bike.
class PlayerNonDriveableBike : public platform::Component {
 public:
  int BikeIndex = 0;
  BasicTransformData nonBaughtedBikeOrentation;
  BasicTransformData baughtedBikeOrentation;
  BasicTransformData bikeInEnvOrentation;  // where the drop-in effect lands
  platform::Ref<platform::Object> viewCamera;
  platform::Ref<platform::Object> virtualCamera;
  platform::Ref<platform::Object> _spawnPoint;
  platform::Quaternion objectRotation{};

  // The use action.
  void PickUpItem();
  // Places the parked twin by whether its bike is bought; called by name after the first run.
  void SetBikeOrentaion();
  // A bought bike is delivered: it drops in where the player is.
  void SetBikeOrentaion(int _bikeIndex);

  void OnFirstRun() override;
  PLATFORM_METHODS(PlayerNonDriveableBike, Component,
                   {"PickUpItem", &PlayerNonDriveableBike::PickUpItem},
                   {"SetBikeOrentaion", static_cast<void (PlayerNonDriveableBike::*)()>(
                                            &PlayerNonDriveableBike::SetBikeOrentaion)})

 private:
  platform::Routine spwanBikeEffect();
  // The drop-in point and its rotation, by the zone the player is in.
  platform::Object* GetBikePosition(platform::Quaternion& rotation) const;
  void ShowIcon(bool show);
};

// On each ridden twin: data only.
class PlayerDriveableBike : public platform::Component {
 public:
  platform::Ref<platform::Object> BikePlayer;
  int BikeIndex = 0;
};

// The bike dealer's figure.
class BikeDealer : public platform::Component {
 public:
  void OnFirstRun() override;

 private:
  platform::Ref<platform::Object> _myTransform, _player;
};
