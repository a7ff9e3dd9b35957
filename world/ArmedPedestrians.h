#pragma once
// Armed figures of the streets: `pedestriansAI`, a city person who draws on a player carrying a weapon and comes back
// after death, and `AgentAI`, a quest's briefcase carrier who shoots the player in range outside the house and drops
// the briefcase when killed. Both walk the wander graph and fire a pistol with a 6-shot magazine.
#include <optional>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "shell/BasicCheractor.h"
#include "world/PoliceMan.h"
#include "world/WonderNod.h"

namespace platform {
class Animator;
class AudioSource;
class NavAgent;
}  // namespace platform
namespace GenralView {
class GenralFieldOfView;
}

// What both kinds share: the walk, the two states, the magazine, the shot and the fall.
class ArmedPedestrian : public BasicCheractor {
 public:
  static constexpr int kExtraDamage = 5;
  static constexpr float kArrival = 0.5f;
  static constexpr int kFullHealth = 100;
  static constexpr const char* kFalseMazel = "FalseMazel";
  static constexpr const char* kAttack = "Attack";
  static constexpr const char* kErrorText = "someThing goes wrong control should not be here";

  bool isTest = false;
  WalkHistory walkingObjects;
  platform::Ref<platform::Animator> anim;
  platform::Ref<platform::NavAgent> agent;
  platform::Transform* myTransform = nullptr;
  platform::Ref<platform::Object> wonderPoint;
  platform::Ref<platform::Object> playerTransform;
  platform::Ref<platform::Object> wonderPointParent;
  PoliceManStates currentState = PoliceManStates::DefaultState;
  PoliceManStates _lastState = PoliceManStates::DefaultState;
  int currentWonderPointIndex = 0;
  float speed = 1.5f;
  bool _isPlayerInRange = false;
  bool _isDie = false;
  int shootCount = 1;
  platform::Ref<platform::Object> spark, muzellflash, bulletPoint, pistolInHands;
  platform::Ref<platform::AudioSource> pistalSound, hitSound;
  float distance = 1000;
  platform::LayerMask mask = platform::kAllLayers;
  float _timeOfRealoaing = 0;
  bool startLoading = false;
  int currentDamage = 10;
  platform::Vector3 _prevPosition{};
  platform::Vector3 _target{};

  void TogglePlayerInrange(bool _value) { _isPlayerInRange = _value; }
  void Take_Damage(platform::Vector3 point, int damage) override;
  // The shooting animation's event: one shot.
  void Attack();
  void FalseMazel();
  void TogglePause(bool isPaused);

  void GotoNextPoint();
  void DecideState();
  void ApplyShootState();
  void ChangeSpeed();
  void look();
  // The ray toward the player; `hitToPlayer` tells whether its first hit is the player body.
  std::optional<platform::RaycastHit> shootThePlayer(bool& hitToPlayer);
  void SetLocalDestination(platform::Vector3 coordinates);

  void OnEnabled() override;
  void OnDisabled() override;
  void OnFrame() override;
  void OnAfterFrame() override;

 protected:
  void SetUp();
  // The walking speed and the damage per hit before the extra 5.
  virtual void ReadTuning() = 0;
  // Whether the figure draws on the player now.
  virtual bool WantsToShoot() = 0;
  virtual void Die() = 0;
  void SetFloat(const char* name, float v);
  void SetBool(const char* name, bool v);
  bool Paused() const;
  platform::Vector3 PlayerPosition() const;

 private:
  platform::RunState<bool> subscribed_;
};

class pedestriansAI : public ArmedPedestrian {
 public:
  static constexpr float kComeBackSeconds = 30;
  static constexpr const char* kInitialization = "Initialization";

  platform::Ref<GenralView::GenralFieldOfView> View;

  void Initialization() { SetUp(); }
  void OnEnabled() override;

  PLATFORM_METHODS(pedestriansAI, ArmedPedestrian, {kInitialization, &pedestriansAI::Initialization},
                   {kAttack, &ArmedPedestrian::Attack}, {kFalseMazel, &ArmedPedestrian::FalseMazel})

 protected:
  void ReadTuning() override;
  bool WantsToShoot() override;
  void Die() override;
};

class AgentAI : public ArmedPedestrian {
 public:
  static constexpr float kRemoveSeconds = 10;
  static constexpr const char* kUsableTag = "Usable";

  platform::Ref<platform::Object> Briefcase;

  void OnFirstRun() override { SetUp(); }

  PLATFORM_METHODS(AgentAI, ArmedPedestrian, {kAttack, &ArmedPedestrian::Attack},
                   {kFalseMazel, &ArmedPedestrian::FalseMazel})

 protected:
  void ReadTuning() override;
  bool WantsToShoot() override;
  void Die() override;
};
