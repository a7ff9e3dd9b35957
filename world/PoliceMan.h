#pragma once
// One police officer on foot, half of a pair of the dispatcher. Every frame it patrols its walk area beside its
// partner, watches through its view cone, reports the player's dealing as a crime, grows suspicious, visits crime
// points, chases, starts searches, goes for an armed player or shoots once the police were hurt, arrests after too
// many bumps, and falls and comes back when killed.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/routine.h"
#include "shell/BasicCheractor.h"
#include "world/WonderNod.h"

namespace platform {
class Animator;
class AudioSource;
class MapItem;
class NavAgent;
}  // namespace platform
namespace GenralView {
class GenralFieldOfView;
}
class InputControl;
class LevelManager;
class PoliceManager;

enum class PoliceManStates {
  DefaultState = 0,
  SearchingLocationState = 1,
  SearchingPeopleState = 2,
  PoliceChaseStat = 3,
  ShootState = 4,
  GoForArrest = 5,
  FindPlayer = 6,
};

class PoliceMan : public BasicCheractor {
 public:
  // Fixed tuning of every officer.
  static constexpr float kSuspicionRadius = 15;
  static constexpr float kPairSpacing = 2;
  static constexpr float kArrival = 0.5f;
  static constexpr float kChaseToSearch = 5;
  static constexpr float kAreaCheckedSqrDistance = 10;
  static constexpr float kBikeEscapeSpeed = 5;
  static constexpr float kBumpGap = 5;
  static constexpr float kBumpIgnoreSeconds = 30;
  static constexpr float kBumpResetSeconds = 180;
  static constexpr int kBumpsBeforeArrest = 5;
  static constexpr float kRevivalSeconds = 30;
  static constexpr int kFullHealth = 100;
  static constexpr float kSearchBumpExemption = 10;
  static constexpr int kForgetChecks = 6;

  // By-name methods.
  static constexpr const char* kCallCrimeHappen = "CallCrimeHappen";
  static constexpr const char* kMakeTheCollisionOff = "MakeTheCollisionOff";
  static constexpr const char* kReduceHitCount = "ReduceHitCount";
  static constexpr const char* kArrestThePlayer = "ArrestThePlayer";
  static constexpr const char* kRevive = "Revive";
  static constexpr const char* kFalseMazel = "FalseMazel";
  static constexpr const char* kAttack = "Attack";
  static constexpr const char* kMakePlayerFunctional = "MakePlayerFunctional";
  static constexpr const char* kPersonSearched = "PersonSearched";

  // ---- editor values
  bool isTest = false;
  bool isLeader = false;
  int policeGroupNumber = 0;
  int policeManIdentityNumber = 0;
  platform::Ref<GenralView::GenralFieldOfView> View;
  platform::Ref<platform::Object> spark, muzellflash, bulletPoint, pistolInHands, pistolInPocket;
  platform::Ref<platform::AudioSource> pistalSound, hitSound;
  float distance = 1000;
  platform::LayerMask mask = platform::kAllLayers;

  // ---- behaviour
  WalkHistory walkingObjects;
  platform::Ref<platform::Animator> anim;
  platform::Ref<platform::NavAgent> agent;
  platform::Transform* myTransform = nullptr;
  platform::Ref<platform::Object> wonderPoint;
  platform::Ref<InputControl> playerInput;
  platform::Ref<platform::Object> playerTransform;
  platform::Ref<platform::Object> wonderPointParent;
  PoliceManStates currentState = PoliceManStates::DefaultState;
  int currentWonderPointIndex = 0;
  int _policeManHitCount = 0;
  float speed = 1.5f;
  float searchingPlaceInterval = 30;
  float supportingPersonStoppingDistance = 5;
  float _checkingDistance = 6;
  float _lastPlayerHitTime = 0;
  platform::Ref<platform::Object> _personForChecking;
  platform::Ref<platform::Object> otherPoliceMan;
  bool _forGroupWalk = false;
  bool _isPlayerInRange = false;
  bool _isPlayerSuspecious = false;
  bool _isSearchingSomeOne = false;
  bool _isCollisionEntered = false;
  bool _isPlayerDoingCrime = false;
  bool _isMakingSuspeciousOff = false;
  bool _canStartSearchingPlace = false;
  bool _isPlayerInvolveInCrime = false;
  bool _isReduceHitCountRunning = false;
  bool _isSearchingAnimationRunning = false;
  bool _isDie = false;
  int shootCount = 1;
  float _timeOfRealoaing = 0;
  bool startLoading = false;
  int currentDamage = 10;
  bool _thingsDoneToArrestPlayerDuringInformerMission = false;
  platform::Vector3 _prevPosition{};
  platform::Vector3 _target{};
  platform::Ref<platform::MapItem> _icon;
  // The running search re-permission and bump re-enable routines of a search.
  platform::RoutineHandle _toggleSearching, _makeCollisionOff;
  // This frame the officer stands beside the person its pair searches.
  bool _isHeldBySearch = false;
  // The running search routine: a search does not start again while it runs.
  platform::RoutineHandle _searchingProcess;

  // ---- engine hooks
  void OnEnabled() override;
  void OnDisabled() override;
  void OnFrame() override;
  void OnAfterFrame() override;
  void OnCollisionEnter(const platform::Collision& c) override;

  // ---- event handlers
  void TogglePause(bool isPaused);
  void CrimeHappens(platform::Vector3 crimePoint, int _groupIndex);
  void DrugTransactionHappens();
  void PlayerToggleHouse(bool _value);
  // The range trigger's relays.
  void TogglePlayerInrange(bool _value);
  void PlayerStayForSpecificTime();
  // Animation events.
  void Attack();
  void FalseMazel();
  void Take_Damage(platform::Vector3 point, int damage) override;

  // ---- properties
  bool _isPlayerInrange();
  bool IsPlayerSuspecious();
  platform::Vector3 crimePoint() const;
  platform::Vector3 checkedPlayerCrimePoint() const;
  void checkedPlayerCrimePoint(platform::Vector3 p);
  float nextPlaceVisitTime() const;
  void nextPlaceVisitTime(float t);
  bool canStartPeopleSearch() const;
  platform::Object* personForchecking();

  // ---- used by the dispatcher, the searches and the bikes
  void PlayAlart();
  void CurrentPersonForChecking(platform::Object* person);
  void MakePlayerFunctional();
  void CallNearestBikerPoliceForChase();
  void UpdatePoliceCharacteristics();
  void UpdatePoliceWalkPointsParent();
  void MakePoliceManNormal();
  void applyGoArrestState();
  void ApplySearchPlayer();
  bool CompairState(PoliceManStates state) const { return currentState == state; }
  void ArrestThePlayer();
  void CallCrimeHappen();
  void GotoNextPoint();
  void DecideState();
  void ChasePlayer();
  void ChangeSpeed();
  void ApplyShootState();
  void look();
  void TakeActionPlayerMovedWrong();
  void ReduceHitCount();
  void MakeTheCollisionOff();
  platform::Routine MakingPlayerNormal();
  void ComfirmAreaChecked();
  void GoForLocationSearch();

  // ---- the search (its routine, pose end, re-permission and drug-transaction lift)
  void StartSearching();
  platform::Routine SearchingProcess();
  void PersonSearched();
  void ToggleSearching();
  // The end of a search: the pair may search again after its cool-down, bumps count again 30 s later.
  void EndSearch();
  platform::Routine BumpsCountAgainLater();
  platform::Routine SearchAgainLater();

  // The officer comes back where it fell, with full health (set-up without subscribing again).
  void Revive();

  // The officer's animator parameters: set only through these, which pass a value on only when it changes.
  void SetAnimatorBool(const char* name, bool value);
  void SetAnimatorFloat(const char* name, float value);

  // Whether the officer's handlers are on the event hub now.
  bool subscribed() const { return *subscribed_; }

  PLATFORM_METHODS(PoliceMan, BasicCheractor, {kCallCrimeHappen, &PoliceMan::CallCrimeHappen},
                   {kMakeTheCollisionOff, &PoliceMan::MakeTheCollisionOff},
                   {kReduceHitCount, &PoliceMan::ReduceHitCount}, {kArrestThePlayer, &PoliceMan::ArrestThePlayer},
                   {kRevive, &PoliceMan::Revive}, {kFalseMazel, &PoliceMan::FalseMazel},
                   {kAttack, &PoliceMan::Attack}, {kMakePlayerFunctional, &PoliceMan::MakePlayerFunctional},
                   {kPersonSearched, &PoliceMan::PersonSearched})

 private:
  // Set-up steps shared by enabling and the revival.
  void SetUp();
  // Speed, checking distance, view cone, place-search interval and gun damage of the current level.
  void ReadLevelTuning();
  void Subscribe();
  void Unsubscribe();
  bool NoticesPlayer();
  bool SeesPlayer() const;
  void ShowPistolDrawn(bool drawn);
  void SetIconDimmed(bool dimmed);
  platform::Vector3 PlayerPosition() const;
  float GameClock() const;

  // Run-time state: a copy of an officer starts unsubscribed.
  platform::RunState<bool> subscribed_;
  // The animator parameters as last set by the officer: a handful of names, searched in order, so that a frame
  // that changes nothing costs a few pointer compares.
  struct AnimatorValue {
    std::string_view name;
    float value = 0;
  };
  struct AnimatorValues {
    std::array<AnimatorValue, 8> values;
    std::size_t count = 0;
  };
  platform::RunState<AnimatorValues> animatorValues_;
};
