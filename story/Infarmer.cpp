/*
 * Drives an informer who walks one of three paths while carrying documents, and ends his run in
 * one of three ways. Enabling him picks a path and places him at its start; OnFrame then advances
 * him point by point and speeds him up when he sees the player, while OnAfterFrame keeps him
 * heading for his current target. Reaching the end of the path fails the mission, killing him
 * drops the documents, and touching him on foot plays the capture cut scene. _isDie and
 * _isPathComplete stop the per-frame work once a run is over.
 */
#include "story/Infarmer.h"

#include <algorithm>

#include "platform/animator.h"
#include "platform/minimap.h"
#include "platform/nav.h"
#include "platform/random.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "shell/ExtentionMethods.h"
#include "shell/LevelManager.h"
#include "shell/ReferanceManager.h"
#include "shell/SoundManager.h"
#include "shell/effects/ActionReceiver.h"
#include "story/CutSceneManager.h"
#include "story/MissionManager.h"
#include "story/QuestsManager.h"
#include "world/GenralFieldOfView.h"

using platform::Vector3;

namespace {
constexpr int kRouteChoices = 300;
constexpr float kDocumentsLift = 0.5f;
constexpr float kCaptureShiftOnRoute3 = 2;
const char* kFailedTitle = "Mission Failed";
}  // namespace

platform::MapItem* Infarmer::MapIcon() const { return object().GetComponent<platform::MapItem>(); }

// Does nothing without an agent, so callers can switch it without a check of their own.
void Infarmer::SetAgent(bool on) {
  if (_agent) _agent->SetEnabled(on);
}

void Infarmer::OnEnabled() {
  _reachedDest = false;
  _agent = object().GetComponentInChildren<platform::NavAgent>(true);
  _animator = object().GetComponentInChildren<platform::Animator>(true);
  _fov = object().GetComponentInChildren<GenralView::GenralFieldOfView>(true);
  _myTransform = &transform();
  _IndexCounter = 0;
  // The remainder by 3 selects the path: a draw of 157 gives 1 and so _path_2. The choice is kept
  // in route_ because the capture scene depends on it.
  route_ = engine().random().Range(0, kRouteChoices) % 3;
  _currentPath = route_ == 0 ? _path_1 : route_ == 1 ? _path_2 : _path_3;
  // The agent is off while he is put on the first point. It must be on again before GotoNextPoint,
  // which sends a destination only to an enabled agent.
  SetAgent(false);
  if (!_currentPath.empty() && _currentPath[0]) transform().SetPosition(_currentPath[0]->transform().position());
  SetAgent(true);
  GotoNextPoint();
  // A route of one point has already ended him.
  if (_reachedDest) return;
  _isPathComplete = false;
  if (platform::MapItem* icon = MapIcon(); icon && icon->icon()) icon->ShowIcon(true);
  informarSpeed = kWalkSpeed;
  walkingSpeedAnimator = 0;
}

// Makes the point at _IndexCounter the target, then moves the counter on, so the counter runs one
// ahead of the target. With three points the calls aim at 0, 1 and 2; the third finds the counter
// at n - 1 and ends the run, so he counts as away when he sets off for the last point.
void Infarmer::GotoNextPoint() {
  if (_currentPath.empty()) return;
  const int n = static_cast<int>(_currentPath.size());
  _target = _currentPath[_IndexCounter];
  if (_agent && _agent->isActiveAndEnabled() && _target) _agent->SetDestination(_target->transform().position());
  if (_IndexCounter != n - 1) {
    _IndexCounter = (_IndexCounter + 1) % n;
    return;
  }
  Arrived();
}

// The last point is his heading: once it is his destination he has got away.
void Infarmer::Arrived() {
  _reachedDest = true;
  if (_animator && _animator->controller()) _animator->SetBool("isWalking", false);
  _isPathComplete = true;
  LevelManager* lm = LevelManager::Instance();
  ReferanceManager* refs = ReferanceManager::Instance();
  // The missed level and the mission's failure are recorded before the save below, so that the
  // saved game includes them.
  if (lm) lm->informerMissedAtLevel = lm->levelNumber();
  if (MissionManager* missions = MissionManager::Instance()) missions->InformerMissionFailed();
  if (lm) {
    lm->saveGameInternally();
    const int icon = refs ? refs->mapIndex_informar : 0;
    lm->ConfigureNewLookDialog(
        "Failed to snatch documents from informer. You can replay the mission from <sprite=\"Map Atlas 2\" index=" +
            std::to_string(icon) + "> sign on map.",
        kFailedTitle, LevelManager::Actions{[lm] { lm->HideNewLookConfigrationPanel(); }}, std::nullopt, std::nullopt,
        true, false, false);
  }
  if (SoundManager* s = SoundManager::Instance()) s->PlayErrorSound();
  // The icon is hidden here, not removed as on death or capture, so OnEnabled can show it again.
  if (platform::MapItem* icon = MapIcon()) icon->ShowIcon(false);
  object().SetActive(false);
}

void Infarmer::OnFrame() {
  LevelManager* lm = LevelManager::Instance();
  if (!lm || lm->isGamePaused || !lm->isPlayerAlive || _isPathComplete || _isDie) {
    SetAgent(false);
    return;
  }
  SetAgent(true);
  platform::NavAgent* agent = _agent.get();
  if (_isNPCWalking) {
    if (_animator && _animator->controller()) {
      _animator->SetBool("isWalking", true);
      _animator->SetFloat("speed", walkingSpeedAnimator);
    }
    if (agent) agent->speed = informarSpeed;
  }
  // The counter is one ahead, so the point he is walking to is at _IndexCounter - 1; the bounds
  // keep that index inside the path.
  if (_IndexCounter >= 1 && _IndexCounter <= static_cast<int>(_currentPath.size())) {
    const ObjRef& heading = _currentPath[_IndexCounter - 1];
    const float reach = agent ? agent->stoppingDistance : 0;
    // The small margin absorbs rounding; with a reach of 0 an exact match of positions might not
    // come about.
    if (heading && Vector3::Distance(transform().position(), heading->transform().position()) <= reach + 1e-3f)
      GotoNextPoint();
    // GotoNextPoint may just have ended the run and switched him off, so the sight test must not
    // follow.
    if (_isPathComplete) return;
  }
  // A drawn weapon makes him run at once. Otherwise the animation value climbs from 0 to 1 over
  // kRunAnimationRate seconds in view, and once it reaches 1 the speed stops rising too. Out of
  // view both values hold and do not fall back.
  if (_fov && _fov->IsPlayerInView && walkingSpeedAnimator < 1) {
    if (lm->isPlayerHoldWeapon) {
      informarSpeed = kRunSpeed;
      walkingSpeedAnimator = 1;
    } else {
      const float dt = static_cast<float>(engine().time().deltaTime());
      walkingSpeedAnimator += dt / kRunAnimationRate;
      informarSpeed = std::min(kRunSpeed, informarSpeed + dt / kSpeedRate);
    }
  }
}

void Infarmer::OnAfterFrame() {
  LevelManager* lm = LevelManager::Instance();
  if (!lm || lm->isGamePaused || _isDie) {
    SetAgent(false);
    return;
  }
  SetAgent(true);
  platform::Object* target = _target.get();
  if (!target) return;
  const Vector3 at = target->transform().position();
  platform::NavAgent* agent = _agent.get();
  if (agent && agent->isActiveAndEnabled()) agent->SetDestination(at);
  // Off the walkable graph he still walks straight for his point.
  if (!agent || !agent->isActiveAndEnabled() || !agent->hasPath() || agent->isPathStale()) {
    transform().LookAtHorizontally(at);
    // Scaled by the frame time, so his pace does not depend on the frame rate.
    transform().Translate(transform().forward() * static_cast<float>(engine().time().deltaTime()) * informarSpeed);
  }
}

void Infarmer::Take_Damage(Vector3, int damage) {
  // Hits after death are ignored; a second pass would drop the documents and report the kill
  // again.
  if (_isDie) return;
  health -= damage;
  if (health > 0) return;
  SetAgent(false);
  _isDie = true;
  if (platform::MapItem* icon = MapIcon()) icon->RemoveAtEndOfFrame();
  if (auto* capsule = object().GetComponent<platform::CapsuleCollider>()) capsule->SetEnabled(false);
  if (_animator && _animator->controller())
    _animator->SetTrigger("Death_" + std::to_string(engine().random().Range(1, 3)));
  if (MissionManager* missions = MissionManager::Instance()) missions->InfromarKilled();
  if (documents) {
    // The documents are placed under his parent, not under him, so they stay visible when his body
    // is hidden below.
    platform::Object& dropped = engine().Instantiate(*documents, transform().parent());
    dropped.transform().SetPosition(transform().position() + Vector3{0, kDocumentsLift, 0});
    dropped.transform().SetRotation(platform::Quaternion::Identity());
    dropped.SetActive(true);
    actualDocuments = &dropped;
    platform::Transform* relay = dropped.transform().ChildOrNull(0);
    if (auto* receiver = relay ? relay->object().GetComponent<ActionReceiver>() : nullptr)
      receiver->Event.AddListener([] {
        if (MissionManager* missions = MissionManager::Instance()) missions->DocumentsPicked();
      });
  }
  ExtentionMethods::Hide(object(), kBodyShownFor);
}

// On foot is tested first. If neither the walking player nor a bike is active, _isPlayerOnBike
// keeps its previous value.
void Infarmer::GetActivePlayer() {
  ReferanceManager* refs = ReferanceManager::Instance();
  if (!refs) return;
  if (refs->FirstPersonPlayer && refs->FirstPersonPlayer->activeInHierarchy()) {
    _isPlayerOnBike = false;
    return;
  }
  for (const PlayerBike& bike : refs->playerBikes)
    if (bike.driveableBike && bike.driveableBike->activeInHierarchy()) {
      _isPlayerOnBike = true;
      return;
    }
}

void Infarmer::OnTriggerEnter(platform::Collider& other) {
  GetActivePlayer();
  if (!other.object().CompareTag("Player") || _reachedDest) return;
  MissionManager* missions = MissionManager::Instance();
  LevelManager* lm = LevelManager::Instance();
  QuestsManager* quests = QuestsManager::Instance();
  if ((missions && missions->isInformarKilled) || _isPlayerOnBike || (lm && lm->IsMapZoomed()) ||
      (quests && quests->isQuestStarted))
    return;
  CutSceneManager* cs = CutSceneManager::Instance();
  // route_ 2 is the third path. The scene has to be shifted before it is played below.
  if (cs && cs->informerCutScene && route_ == 2) {
    platform::Transform& scene = cs->informerCutScene->transform();
    scene.SetPosition(scene.position() + Vector3{kCaptureShiftOnRoute3, 0, 0});
  }
  if (platform::MapItem* icon = MapIcon()) icon->RemoveAtEndOfFrame();
  if (cs) cs->PlayInformerCutScene();
  object().SetActive(false);
}
