#pragma once
// Unarmed city people: `pedestrians` walk the wander graph, hurry while the player is near, fall as rag-dolls under
// a fast bike, die from damage and come back where they lie; `MoveBetweenPoints` walks a fixed loop with stops;
// `RagDollToggle` switches a body between animated and physical.
#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "shell/BasicCheractor.h"
#include "world/WonderNod.h"

namespace platform {
class Animator;
class Collider;
class NavAgent;
class Rigidbody;
struct Collision;
}  // namespace platform
class LevelManager;

// A body's limbs: animated (kinematic bodies, colliders off) or physical.
class RagDollToggle : public platform::Component {
 public:
  std::vector<platform::Ref<platform::Rigidbody>> Rigidbodys;
  std::vector<platform::Ref<platform::Collider>> Colliders;

  void ToggleRagdoll(bool active);

 private:
  // Both lists are taken from the children (inactive ones too) on first use when empty.
  void Collect();
};

class pedestrians : public BasicCheractor {
 public:
  static constexpr float kKnockedDownSeconds = 20;
  static constexpr float kDeadSeconds = 30;
  static constexpr int kFullHealth = 100;
  static constexpr const char* kInitialization = "Initialization";

  platform::Ref<platform::NavAgent> _agent;
  platform::Ref<platform::Animator> _animator;
  platform::Ref<platform::Object> wonderPoint;
  bool isPaused = false;
  int currentWonderPointIndex = 0;
  platform::Ref<platform::Object> wonderPointParent;
  WalkHistory walkingObjects;
  bool _isPlayerInRange = false;
  bool _isDie = false;
  bool once = false;
  float _speed = 1;
  float _informarSpeed = 2;
  float _walkingSpeedAnimator = 0;
  platform::Ref<RagDollToggle> ragDollToggle;
  float bikeHurtSpeedDivider = 5;

  // The range volume's relays.
  void PlayerInRange() { _isPlayerInRange = true; }
  void PlayerExitFromRange() { _isPlayerInRange = false; }
  void Take_Damage(platform::Vector3 point, int damage) override;
  // (Re)start: on every enable, and by name when the figure comes back.
  void Initialization();
  void KillOnBike();
  void TogglePause(bool p);
  void GotoNextPoint();

  void OnEnabled() override;
  void OnDisabled() override;
  void OnFrame() override;
  void OnCollisionEnter(const platform::Collision& c) override;

  PLATFORM_METHODS(pedestrians, BasicCheractor, {kInitialization, &pedestrians::Initialization})

 private:
  void SetWalkingAnimation(float speed);
  platform::RunState<bool> subscribed_;
};

// Walks its points in a loop, standing 5 s at each.
class MoveBetweenPoints : public platform::Component {
 public:
  static constexpr float kStaySeconds = 5;
  static constexpr float kArrival = 0.5f;
  static constexpr const char* kIsStaing = "isStaing";

  std::vector<platform::Ref<platform::Object>> points;
  int destPoint = 0;
  platform::Ref<platform::NavAgent> agent;
  bool isStay = false;
  platform::Ref<platform::Animator> animator;

  void GotoNextPoint();
  // The end of a stop: walking on.
  void isStaing();

  void OnFirstRun() override;
  void OnFrame() override;

  PLATFORM_METHODS(MoveBetweenPoints, Component, {kIsStaing, &MoveBetweenPoints::isStaing})
};
