#pragma once
// The rider of a police bike once off it, a child of the bike: he runs after the player, searches him within 2 m in
// the search cut-scene, shoots back at an armed player who attacked him, falls when killed and stands up again, and
// walks back to his bike to ride on.
#include "platform/math.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/run_state.h"
#include "shell/BasicCheractor.h"
#include "world/BikerPoliceManager.h"

namespace platform {
class Animator;
class AudioSource;
class NavAgent;
}  // namespace platform
class BikerPoliceBehaviour;
class PoliceManOnFootDecider;

class BikerPoliceManOnFoot : public BasicCheractor {
 public:
  static constexpr float kArrestReach = 3;     // near enough to arrest: the arrest follows 1.5 s later
  static constexpr float kArrestDelay = 1.5f;
  static constexpr float kSearchReach = 2;     // the arrest searches only a player this near
  static constexpr float kGetOnReach = 1;
  static constexpr float kRangeDelay = 0.5f;
  static constexpr float kStandUpSeconds = 5;
  static constexpr float kNormalDelay = 2;
  static constexpr int kExtraDamage = 5;
  static constexpr int kFullHealth = 100;
  static constexpr const char* kGetOffBikeState = "GetOffBike";
  static constexpr const char* kGetOnBikeState = "GetOnBike";
  // By-name methods.
  static constexpr const char* kArrestPlayer = "ArrestPlayer";
  static constexpr const char* kPlayerInRangeTrue = "PlayerInRangeTrue";
  static constexpr const char* kPlayerInRangeFalse = "PlayerInRangeFalse";
  static constexpr const char* kRevive = "Revive";
  static constexpr const char* kMakeNormal = "MakeNormal";
  static constexpr const char* kAttack = "Attack";
  static constexpr const char* kFalseMazel = "FalseMazel";
  static constexpr const char* kGettingOff = "GettingOffTheBikeAnimCompleted";
  static constexpr const char* kGettingOn = "GettingOnTheBikeAnimCompleted";

  PoliceGenralStates myState = PoliceGenralStates::Wondering;
  platform::Ref<platform::Object> PoliceManOnFoot, PoliceManOnBike;
  platform::Ref<platform::Object> _target;
  platform::Ref<platform::NavAgent> agent;
  platform::Ref<platform::Object> myBikePoint;
  platform::Ref<platform::Animator> myAnimator;
  bool _playerInRange = true;
  bool _startChase = false;
  bool _arrested = false;
  bool _chaseAfterGettingOnBike = true;
  bool _isDie = false;
  int shootCount = 1;
  float _timeOfRealoaing = 0;
  bool startLoading = false;
  platform::Ref<platform::Object> spark, muzellflash, bulletPoint, pistolInHands, pistolInPocket;
  platform::Ref<platform::AudioSource> pistalSound, hitSound;
  float distance = 1000;
  platform::LayerMask mask = platform::kAllLayers;
  int currentDamage = 10;
  platform::Ref<platform::Object> playerTransform;

  void OnEnabled() override;
  void OnDisabled() override;
  void OnFrame() override;

  void TogglePause(bool isPaused);
  // The rider's range relays: the change counts half a second later.
  void TogglePlayerInRange(bool _value);
  void PlayerInRangeTrue() { _playerInRange = true; }
  void PlayerInRangeFalse();
  // Animation events.
  void Attack();
  void FalseMazel();
  void GettingOffTheBikeAnimCompleted();
  void GettingOnTheBikeAnimCompleted();
  void Take_Damage(platform::Vector3 point, int damage) override;
  // After a revive of the player: 2 s later the rider is back to normal.
  void SetPoliceNormal();
  void MakeNormal();
  void MeshesOnOFF(bool flag);
  void GetOnBike();
  void ArrestPlayer();
  // The search's end action: the player is let go and the rider walks back to his bike.
  void MakePlayerFunctional();
  void ApplyShootState();
  // A killed rider stands up where he fell, with full health (the enable step without subscribing again).
  void Revive() { SetUp(); }

  // Whether the rider's handler is on the event hub now.
  bool subscribed() const { return *subscribed_; }

  PLATFORM_METHODS(BikerPoliceManOnFoot, BasicCheractor, {kArrestPlayer, &BikerPoliceManOnFoot::ArrestPlayer},
                   {kPlayerInRangeTrue, &BikerPoliceManOnFoot::PlayerInRangeTrue},
                   {kPlayerInRangeFalse, &BikerPoliceManOnFoot::PlayerInRangeFalse},
                   {kRevive, &BikerPoliceManOnFoot::Revive}, {kMakeNormal, &BikerPoliceManOnFoot::MakeNormal},
                   {kAttack, &BikerPoliceManOnFoot::Attack}, {kFalseMazel, &BikerPoliceManOnFoot::FalseMazel},
                   {kGettingOff, &BikerPoliceManOnFoot::GettingOffTheBikeAnimCompleted},
                   {kGettingOn, &BikerPoliceManOnFoot::GettingOnTheBikeAnimCompleted})

 private:
  void SetUp();
  BikerPoliceBehaviour* Bike() const;
  PoliceManOnFootDecider* Decider() const;
  void SetBool(const char* name, bool value);
  void ShowPistolDrawn(bool drawn);
  void ShowBody(bool show);
  // Back to the get-on point, and on the bike once there.
  void ReturnToBike();
  void HeadForBike();
  void LookAtPlayer();
  platform::Vector3 PlayerPosition() const;

  platform::RunState<bool> subscribed_;
};
