#pragma once
// On each police bike: when its rider gets off to run after the player and when he gets on again, the bike's two
// range volumes (chase and get-off), and hits on the bike, which make a wandering bike chase.
#include "platform/object.h"
#include "shell/BasicCheractor.h"

class BikerPoliceBehaviour;

class PoliceManOnFootDecider : public BasicCheractor {
 public:
  static constexpr float kOutOfRangeSeconds = 1;
  static constexpr const char* kChangeStateToWandering = "ChangeStateToWandering";

  bool canGetOffBikeNow = false;  // the player is inside the get-off range
  bool playerInRange = false;     // the player is inside the chase range
  bool isPoliceManOnFoot = false;
  platform::Ref<platform::Object> myBikePoint;
  platform::Ref<platform::Object> PoliceManOnFoot;
  platform::Ref<platform::Object> PoliceManOnBike;

  void OnFrame() override;
  // A hit on the bike: a wandering bike chases; the damage itself is ignored.
  void Take_Damage(platform::Vector3 point, int damage) override;
  void GetOffTheBike();
  void GobackToBikeForWondering();
  // The chase range's relays.
  void TogglePlayerOutRange(bool _value);
  // The get-off range's relays.
  void ToggleCanGetOffBikeRange(bool _value);
  void ChangeStateToWandering();
  void playerSuspecious();
  // The end of the rider's get-off and get-on animations.
  void GotOff();
  void GotOn(bool chaseAfterGettingOn);

  PLATFORM_METHODS(PoliceManOnFootDecider, BasicCheractor,
                   {kChangeStateToWandering, &PoliceManOnFootDecider::ChangeStateToWandering})

 private:
  BikerPoliceBehaviour* Bike() const;
  bool Crashed() const;
  void SetBikeBody(bool standing);
};
