#pragma once
// A police bike riding its loop of wander points, or chasing the player (or the player's bike) with lights and siren
// once hit hard or often, once its rider is hurt or sees the player armed, or when an officer on foot calls it; while
// its rider is off the bike it stands still. Its guide, a child with a navigation agent held in front of the bike,
// finds the way the motorbike rides.
#include "platform/object.h"
#include "platform/physics.h"
#include "world/BikerPoliceManager.h"

namespace platform {
class BikeController;
class LightBar;
class MapItem;
class NavAgent;
}  // namespace platform

class BikerPoliceBehaviour : public platform::Component {
 public:
  static constexpr float kWanderArrival = 2.5f;
  static constexpr float kChaseHit = 20;    // a hit this hard starts the chase, and throws the rider in a collision
  static constexpr float kCountedHit = 10;  // a hit this hard counts
  static constexpr float kCrashHit = 25;
  static constexpr const char* kHitByPlayerAndDroped = "HitByPlayerAndDroped";

  platform::Ref<platform::Object> agent;
  platform::Ref<platform::Object> wanderPointParent;
  PoliceGenralStates bikerPoliceState = PoliceGenralStates::Wondering;
  bool attackedByPlayer = false;
  float _timer = 0;
  int _numberOfHits = 0;
  int _numOfNodes = 0;
  int _currentIndex = 0;
  platform::Ref<platform::Object> _target;
  platform::Ref<platform::MapItem> _icon;

  void OnFirstRun() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnFrame() override;
  void OnFixedStep() override;
  // The motorbike's collision handling: any collision while the rider is on the bike.
  void OnCollisionEnter(const platform::Collision& c) override;

  void HitByPlayer(float _magnitude);
  void HitByPlayerAndDroped() { HitByPlayer(kCrashHit); }
  void StartChase();
  // The player body when it is active, else the ridden twin of the first of the player's bikes that is ridden.
  platform::Object* GetActivePlayer() const;

  PLATFORM_METHODS(BikerPoliceBehaviour, platform::Component,
                   {kHitByPlayerAndDroped, &BikerPoliceBehaviour::HitByPlayerAndDroped})

 private:
  platform::NavAgent* Guide() const;
  platform::BikeController* Bike() const;
  platform::Object* WanderPoint(int index) const;
  void SetLights(bool on);
  void SetIconDimmed(bool dimmed);
  void HeadFor(platform::Vector3 point, float stoppingDistance);
  void StandStill();
};
