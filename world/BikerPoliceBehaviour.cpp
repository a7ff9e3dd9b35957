/*
 * Steers a police motorbike by letting it follow a navigation agent that is held just ahead of it.
 * OnFixedStep is the state machine: wandering walks a closed loop of points, chasing sends the
 * guide after the active player, and chasing on foot parks the bike. Collisions feed the change to
 * chasing, at once or through a count of lighter hits, while a running cutscene forces wandering.
 * Speeds, distances and hit limits come from BikerPoliceManager, and without it the fixed step
 * does nothing.
 */
#include "world/BikerPoliceBehaviour.h"

#include <algorithm>

#include "platform/bike.h"
#include "platform/minimap.h"
#include "platform/nav.h"
#include "platform/scene.h"
#include "shell/ReferanceManager.h"
#include "story/CutSceneManager.h"
#include "world/PoliceManOnFootDecider.h"

using platform::Vector3;

namespace {
// Local offsets that put the guide ahead on its parent's z axis. They are written again on every
// frame and step, so the agent's own movement cannot carry it away from the bike.
constexpr Vector3 kGuideEachFrame{0, 0, 2};
constexpr Vector3 kGuideEachStep{0, 0, 2.5f};
const platform::Color kIconNormal{1, 1, 1, 1};
const platform::Color kIconDimmed{1, 1, 1, 0.4f};

BikerPoliceManager* Tuning() { return BikerPoliceManager::Instance(); }
}  // namespace

// ---- parts of the bike

platform::NavAgent* BikerPoliceBehaviour::Guide() const {
  return agent ? agent->GetComponent<platform::NavAgent>() : nullptr;
}

platform::BikeController* BikerPoliceBehaviour::Bike() const {
  return object().GetComponent<platform::BikeController>();
}

// Null when there is no loop or the index is past its children, so callers have to test the
// result.
platform::Object* BikerPoliceBehaviour::WanderPoint(int index) const {
  platform::Object* loop = wanderPointParent.get();
  platform::Transform* point = loop ? loop->transform().ChildOrNull(index) : nullptr;
  return point ? &point->object() : nullptr;
}

void BikerPoliceBehaviour::SetLights(bool on) {
  if (auto* lights = object().GetComponent<platform::LightBar>()) lights->SetOn(on);
}

void BikerPoliceBehaviour::SetIconDimmed(bool dimmed) {
  if (platform::MapItem* icon = _icon.get()) icon->color = dimmed ? kIconDimmed : kIconNormal;
}

// Does nothing while the guide is missing or disabled; neither the stopping distance nor the
// destination is kept for later.
void BikerPoliceBehaviour::HeadFor(Vector3 point, float stoppingDistance) {
  platform::NavAgent* guide = Guide();
  if (!guide || !guide->isActiveAndEnabled()) return;
  guide->stoppingDistance = stoppingDistance;
  guide->SetDestination(point);
}

// Clears the motion the bike already has and also blocks driving; with only one of the two it
// would roll on or set off again. The wandering and chasing states give `canDrive` back.
void BikerPoliceBehaviour::StandStill() {
  if (auto* body = object().GetComponent<platform::Rigidbody>()) {
    body->velocity = {};
    body->angularVelocity = {};
  }
  if (platform::BikeController* bike = Bike()) {
    bike->SetSpeed(0);
    bike->canDrive = false;
  }
}

// Relies on BikeManager's swap: mounting deactivates the walking player and activates the ridden
// twin, so whichever is active is the one to chase. Null when neither is.
platform::Object* BikerPoliceBehaviour::GetActivePlayer() const {
  ReferanceManager* refs = ReferanceManager::Instance();
  if (!refs) return nullptr;
  if (refs->FirstPersonPlayer && refs->FirstPersonPlayer->activeInHierarchy()) return refs->FirstPersonPlayer.get();
  for (const PlayerBike& bike : refs->playerBikes)
    if (bike.driveableBike && bike.driveableBike->activeInHierarchy()) return bike.driveableBike.get();
  return nullptr;
}

// ---- lifecycle

void BikerPoliceBehaviour::OnFirstRun() {
  _icon = object().GetComponent<platform::MapItem>();
  attackedByPlayer = false;
  _timer = 0;
  // Counted once, so points added to the loop later are not visited.
  _numOfNodes = wanderPointParent ? wanderPointParent->transform().childCount() : 0;
  if (platform::BikeController* bike = Bike()) bike->SetGuide(Guide());
  if (platform::Object* point = WanderPoint(_currentIndex)) {
    BikerPoliceManager* tuning = Tuning();
    HeadFor(point->transform().position(), tuning ? tuning->bikerPoliceStoppindDistanceWhenWondering : 0);
  }
}

void BikerPoliceBehaviour::OnEnabled() {
  if (platform::MapItem* icon = object().GetComponent<platform::MapItem>()) icon->ShowIcon(true);
}

void BikerPoliceBehaviour::OnDisabled() {
  if (platform::MapItem* icon = object().GetComponent<platform::MapItem>()) icon->ShowIcon(false);
}

// ---- riding

void BikerPoliceBehaviour::OnFrame() {
  if (agent) agent->transform().localPosition = kGuideEachFrame;
  _timer = std::max(0.0f, _timer - engine().time().deltaTime());
}

void BikerPoliceBehaviour::OnFixedStep() {
  BikerPoliceManager* tuning = Tuning();
  if (!tuning) return;
  if (agent) agent->transform().localPosition = kGuideEachStep;
  auto* decider = object().GetComponent<PoliceManOnFootDecider>();
  const bool riderOnFoot = decider && decider->isPoliceManOnFoot;
  // Placed before the switch so that the cutscene takes effect in this very step. The chase does
  // not resume by itself afterwards, since the state itself is overwritten. A rider on foot is
  // left alone.
  if (!riderOnFoot && CutSceneManager::IsCutSceneRunning()) bikerPoliceState = PoliceGenralStates::Wondering;
  platform::BikeController* bike = Bike();
  platform::NavAgent* guide = Guide();
  switch (bikerPoliceState) {
    // Repeated every step, so a push from outside cannot set the parked bike rolling for long.
    case PoliceGenralStates::ChasingOnFoot:
      SetIconDimmed(false);
      _target = GetActivePlayer();
      SetLights(false);
      StandStill();
      break;
    case PoliceGenralStates::Chasing:
      SetIconDimmed(false);
      _target = GetActivePlayer();
      if (bike) {
        bike->canDrive = true;
        bike->topSpeed = tuning->maxSpeedChase;
      }
      SetLights(true);
      // Only the destination is refreshed as the player moves; the stopping distance stays the one
      // StartChase set through HeadFor.
      if (_target && guide && guide->isActiveAndEnabled()) guide->SetDestination(_target->transform().position());
      break;
    case PoliceGenralStates::Wondering: {
      attackedByPlayer = false;
      SetIconDimmed(true);
      platform::Object* point = WanderPoint(_currentIndex);
      if (point) HeadFor(point->transform().position(), tuning->bikerPoliceStoppindDistanceWhenWondering);
      if (bike) {
        bike->canDrive = true;
        bike->topSpeed = tuning->maxSpeedMarch;
      }
      SetLights(false);
      // Arrival is measured from the guide, not the bike, so the turn toward the next point begins
      // before the bike itself gets there. The test for `_numOfNodes` also protects the modulo
      // from zero.
      if (point && agent && _numOfNodes > 0 &&
          Vector3::Distance(agent->transform().position(), point->transform().position()) <= kWanderArrival) {
        // Wraps around to close the loop: with 5 points, index 4 is followed by 0.
        _currentIndex = (_currentIndex + 1) % _numOfNodes;
        if (platform::Object* next = WanderPoint(_currentIndex))
          HeadFor(next->transform().position(), tuning->bikerPoliceStoppindDistanceWhenWondering);
      }
      break;
    }
    default:
      break;
  }
}

// ---- hits

void BikerPoliceBehaviour::OnCollisionEnter(const platform::Collision& c) {
  // With the rider off the bike, knocks against it neither count as hits nor start a chase.
  if (bikerPoliceState == PoliceGenralStates::ChasingOnFoot) return;
  if (c.relativeSpeed < kChaseHit) {
    HitByPlayer(c.relativeSpeed);
    return;
  }
  // The rider is thrown off; once he has lain his rest out, the bike goes after whoever did it.
  platform::BikeController* bike = Bike();
  // A bike that is already down must not crash again, or a second delayed call would be queued for
  // the same fall.
  if (!bike || bike->crashed()) return;
  bike->Crash();
  CallLater(kHitByPlayerAndDroped, bike->crashRestTime);
}

void BikerPoliceBehaviour::HitByPlayer(float _magnitude) {
  if (_magnitude >= kChaseHit) {
    StartChase();
    return;
  }
  // Speeds below `kCountedHit` are mere touches and leave the count alone.
  if (_magnitude < kCountedHit) return;
  BikerPoliceManager* tuning = Tuning();
  if (!tuning) return;
  _timer = tuning->timeLimitToHit;
  ++_numberOfHits;
  // The comparison is strict: with a limit of 3, the fourth counted hit starts the chase. A
  // `timeLimitToHit` of 0 switches this route off, leaving only hits of `kChaseHit` or more.
  if (tuning->timeLimitToHit != 0 && _numberOfHits > tuning->maxNumberOfHitBeforeChase) StartChase();
}

// The state changes even if no active player is found; the Chasing step looks for the target again
// each time and sets the destination once there is one.
void BikerPoliceBehaviour::StartChase() {
  bikerPoliceState = PoliceGenralStates::Chasing;
  _target = GetActivePlayer();
  BikerPoliceManager* tuning = Tuning();
  if (_target && tuning) HeadFor(_target->transform().position(), tuning->bikerPoliceStoppingDistanceWhenChasing);
}
