#pragma once
// A target of a gangster job that weapons wear down: a security camera, an explosive barrel, a car, or the bomb the
// player arms, which counts down and blows up whatever stands in its blast.
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/routine.h"

class Destroyable : public platform::Component {
 public:
  enum class ObejctType { SecuirtyCam = 0, Barrel, Car };

  bool isNearestobject = false;
  ObejctType DestroyableThing = ObejctType::SecuirtyCam;
  std::vector<platform::Ref<platform::Object>> wrecks{{}, {}};
  platform::Ref<platform::Object> explosion_particles;
  float totalDamageValue = 100;
  float bombTimer = 5;
  std::vector<platform::Ref<platform::Object>> explode_points;
  std::vector<platform::Ref<platform::Object>> nearestExplodeObjects;
  bool playerInRange = false;

  void Take_Damage(float current_damage);
  void StartExplosion();
  void ActivateBomb();
  void DectivateBomb();
  void SetPlayerInRange(bool flag) { playerInRange = flag; }
  bool exploded() const { return exploded_; }

 private:
  platform::Routine Countdown();
  platform::Routine RemoveNextFrame();
  void NeighboursExplode();
  static void ShowTimer(float seconds, bool visible);

  // Hits that land after the damage ran out would explode it again until it is gone at the end of the frame.
  bool exploded_ = false;
};
