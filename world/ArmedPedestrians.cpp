/*
 * Drives armed street figures through a walk-or-shoot loop. OnFrame has DecideState ask the
 * subclass's WantsToShoot, then either steps the magazine animation or moves on to the next wander
 * node; OnAfterFrame repeats the choice on the agent and animator by way of ChangeSpeed and keeps
 * the path alive. Shots do not come from the frame loop: the shooting animation calls Attack,
 * which casts a ray and hurts the player only on a clear line. SetUp must run before all this,
 * since it finds the agent, animator and player. `_isDie` gates frames, shots and damage, and the
 * subclass's Die decides what follows death.
 */
#include "world/ArmedPedestrians.h"

#include "platform/animator.h"
#include "platform/audio.h"
#include "platform/fps_body.h"
#include "platform/log.h"
#include "platform/minimap.h"
#include "platform/nav.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "shell/EventManager.h"
#include "shell/LevelManager.h"
#include "shell/ReferanceManager.h"
#include "shell/effects/AnimateGlow.h"
#include "world/GenralFieldOfView.h"
#include "world/PoliceManager.h"
#include "world/PoliceShot.h"

using platform::Vector3;

// ---- shared helpers

bool ArmedPedestrian::Paused() const {
  LevelManager* lm = LevelManager::Instance();
  return lm && lm->isGamePaused;
}

// Without a player object this returns the figure's own position, so callers need no null check
// but then aim at themselves.
Vector3 ArmedPedestrian::PlayerPosition() const {
  platform::Object* p = playerTransform.get();
  return p ? p->transform().position() : transform().position();
}

void ArmedPedestrian::SetFloat(const char* name, float v) {
  if (platform::Animator* a = anim.get(); a && a->controller()) a->SetFloat(name, v);
}

void ArmedPedestrian::SetBool(const char* name, bool v) {
  if (platform::Animator* a = anim.get(); a && a->controller()) a->SetBool(name, v);
}

// ---- lifecycle

void ArmedPedestrian::OnEnabled() {
  // The flag makes repeated calls harmless: a second handler would apply each pause twice, and
  // OnDisabled would take out just one.
  if (*subscribed_) return;
  EM_ADD(EventManager::TogglePause, TogglePause);
  *subscribed_ = true;
}

void ArmedPedestrian::OnDisabled() {
  if (!*subscribed_) return;
  EM_REMOVE(EventManager::TogglePause, TogglePause);
  *subscribed_ = false;
}

// Starts a life, and for pedestriansAI restarts it after death, so health, the death flag and the
// walk history are reset here. ReadTuning has to come before the lines that copy `speed` to the
// animator and agent and before the damage bonus.
void ArmedPedestrian::SetUp() {
  _prevPosition = transform().position();
  health = kFullHealth;
  _isDie = false;
  agent = object().GetComponentInChildren<platform::NavAgent>(true);
  anim = object().GetComponentInChildren<platform::Animator>(true);
  myTransform = &transform();
  if (ReferanceManager* refs = ReferanceManager::Instance()) playerTransform = refs->FirstPersonPlayer;
  if (platform::NavAgent* a = agent.get(); a && a->isActiveAndEnabled()) a->isStopped = false;
  walkingObjects.Clear();
  ReadTuning();
  if (platform::Animator* a = anim.get(); a && a->controller()) {
    a->Play("Idle");
    a->SetBool("Walking", true);
    a->speed = speed;
  }
  if (platform::NavAgent* a = agent.get()) {
    a->speed = speed;
    a->SetEnabled(true);
  }
  // Added on top of what ReadTuning left. With a PoliceManager, pedestriansAI gets its base
  // assigned anew on each SetUp, so a gun damage of 10 gives 15 after every revival instead of
  // growing. AgentAI reads no tuning and runs SetUp from OnFirstRun, so its default 10 becomes 15.
  currentDamage += kExtraDamage;
  GotoNextPoint();
}

// ---- walking

void ArmedPedestrian::GotoNextPoint() {
  platform::Object* area = wonderPointParent.get();
  if (!area) return;
  // A node without neighbours keeps the current destination.
  platform::Object* pick =
      PickNextWonderNode(area->transform(), currentWonderPointIndex, walkingObjects, engine().random());
  if (!pick) return;
  // The sibling index is the starting node handed to the next PickNextWonderNode call, so it must
  // be updated together with the destination.
  currentWonderPointIndex = pick->transform().GetSiblingIndex();
  wonderPoint = pick;
  SetLocalDestination(pick->transform().position());
}

void ArmedPedestrian::SetLocalDestination(Vector3 coordinates) {
  // Remembered even when the agent cannot take it, because OnAfterFrame asks for this point again
  // and also uses it for the straight walk without a path.
  _target = coordinates;
  if (platform::NavAgent* a = agent.get(); a && a->isActiveAndEnabled()) a->SetDestination(coordinates);
}

// ---- every frame

void ArmedPedestrian::OnFrame() {
  // A dead or paused figure keeps its last state; nothing is decided or animated until this passes
  // again.
  if (_isDie || Paused()) return;
  DecideState();
  platform::NavAgent* a = agent.get();
  switch (currentState) {
    case PoliceManStates::ShootState:
      ApplyShootState();
      break;
    case PoliceManStates::DefaultState:
      if (isTest) {
        // Test mode: the figure holds while it shows "Idle" and walks only when it moved since the last frame.
        if (platform::Animator* an = anim.get(); an && a && an->controller() && an->IsInState("Idle"))
          a->isStopped = true;
        const Vector3 now = transform().position();
        const bool moving = Vector3::Distance(now, _prevPosition) > 1e-4f;
        SetBool("Walking", moving);
        if (!moving)
          if (platform::Animator* an = anim.get(); an && an->controller()) an->Play("Idle");
        _prevPosition = now;
      } else if (a && a->isActiveAndEnabled() && a->hasPath() && a->remainingDistance() < kArrival) {
        // No pending test: the after-frame step asks for the path again each frame, so it would always read pending.
        GotoNextPoint();
      }
      break;
    default:
      platform::log::Error(kErrorText);
      break;
  }
}

// Decides from scratch every frame, with no delay or hysteresis: the frame WantsToShoot turns
// false, the figure is back in DefaultState.
void ArmedPedestrian::DecideState() {
  _lastState = currentState;
  SetFloat("isPlayerHaveWeapon", 0);
  if (WantsToShoot()) {
    SetFloat("isPlayerHaveWeapon", 1);
    currentState = PoliceManStates::ShootState;
  } else {
    currentState = PoliceManStates::DefaultState;
  }
}

void ArmedPedestrian::ApplyShootState() {
  if (platform::NavAgent* a = agent.get(); a && a->isActiveAndEnabled()) {
    // Stopping the agent holds the figure in place while it shoots. ChangeSpeed releases it once
    // the state is DefaultState again.
    a->isStopped = true;
    if (pistolInHands) pistolInHands->SetActive(true);
  }
  StepMagazineAnimation(shootCount, _timeOfRealoaing, startLoading, static_cast<float>(engine().time().time()),
                        [this](const char* name, bool v) { SetBool(name, v); });
}

// Acts on the state DecideState chose. When shooting, it holds the stance and turns to the player;
// otherwise it undoes what shooting left behind: the agent's stop, the running, loading and attack
// flags, and the walking speed.
void ArmedPedestrian::ChangeSpeed() {
  if (currentState == PoliceManStates::ShootState) {
    ApplyShootState();
    look();
    return;
  }
  platform::NavAgent* a = agent.get();
  if (a && a->isActiveAndEnabled()) a->isStopped = false;
  SetBool("Running", false);
  SetBool("Walking", true);
  SetBool("isLoading", false);
  SetBool("isAttack", false);
  if (platform::Animator* an = anim.get()) an->speed = speed;
  if (a) a->speed = speed;
}

void ArmedPedestrian::OnAfterFrame() {
  if (_isDie || Paused()) return;
  ChangeSpeed();
  platform::NavAgent* a = agent.get();
  if (!a || !a->isActiveAndEnabled()) return;
  // The path is requested again while the figure is still farther away than its stopping distance,
  // so a lost or outdated path is replaced without waiting for a new node.
  if (a->remainingDistance() > a->stoppingDistance) a->SetDestination(_target);
  // Without a usable path a walking figure heads straight for its node; one that stands to shoot stays.
  if (!a->isStopped && (!a->hasPath() || a->isPathStale())) {
    transform().LookAtHorizontally(_target);
    // Scaled by frame time, so the pace does not depend on the frame rate: speed 1.5 over a 0.02 s
    // frame is a step of 0.03.
    transform().Translate(transform().forward() * (speed * engine().time().deltaTime()));
  }
}

void ArmedPedestrian::look() {
  const Vector3 p = PlayerPosition();
  transform().LookAtHorizontally(p);
  // The first child is turned separately, so it too faces the player.
  if (platform::Transform* first = transform().ChildOrNull(0)) first->LookAtHorizontally(p);
}

// ---- the shot

std::optional<platform::RaycastHit> ArmedPedestrian::shootThePlayer(bool& hitToPlayer) {
  hitToPlayer = false;
  const Vector3 origin = bulletPoint ? bulletPoint->transform().position() : transform().position();
  const Vector3 to = PlayerPosition();
  // Trigger volumes (range spheres and zones) do not stop a bullet.
  auto hit = platform::Physics::Raycast(origin, (to - origin).Normalized(), distance, mask,
                                        platform::TriggerMode::Ignore);
  hitToPlayer = hit && hit->object().GetComponentInParent<platform::FirstPersonBody>() != nullptr;
  return hit;
}

void ArmedPedestrian::Attack() {
  if (_isDie) return;
  LevelManager* lm = LevelManager::Instance();
  if (lm && lm->IsMapZoomed()) return;
  bool hitToPlayer = false;
  auto hit = shootThePlayer(hitToPlayer);
  // A blocked ray fires nothing and leaves the magazine as it is.
  if (!hitToPlayer) return;
  SetBool("isLoading", false);
  if (spark) spark->SetActive(false);
  if (muzellflash) {
    muzellflash->SetActive(true);
    // Called by name, so FalseMazel has to stay in the PLATFORM_METHODS list of both subclasses;
    // otherwise the flash would not be switched off.
    CallLater(kFalseMazel, kMuzzleFlashSeconds);
  }
  ++shootCount;
  if (platform::AudioSource* s = pistalSound.get(); s && s->isActiveAndEnabled()) s->Play();
  // Both dereferences rely on `hitToPlayer`: it is true only if there was a hit and this same
  // parent search found a body.
  auto* body = hit->object().GetComponentInParent<platform::FirstPersonBody>();
  if (body->hitPoints() >= 1) body->ApplyDamage(currentDamage);
}

void ArmedPedestrian::FalseMazel() {
  if (muzellflash) muzellflash->SetActive(false);
}

// ---- damage and pause

void ArmedPedestrian::Take_Damage(Vector3 point, int damage) {
  // Ignoring hits on a dead figure keeps Die from running twice, which would schedule a second
  // revival or drop the briefcase again. From 100 health, hits of 40 leave 60, 20 and -20, so the
  // third one kills.
  if (_isDie) return;
  health -= damage;
  transform().LookAtHorizontally(PlayerPosition());
  if (health > 0) return;
  _isDie = true;
  FallDead(engine(), agent.get(), anim.get());
  Die();
}

// Resuming clears the agent's stop even for a figure that was shooting; ApplyShootState stops it
// again on its next frame in ShootState.
void ArmedPedestrian::TogglePause(bool isPaused) {
  if (platform::NavAgent* a = agent.get(); a && a->isActiveAndEnabled()) a->isStopped = isPaused;
  if (platform::Animator* an = anim.get()) an->SetEnabled(!isPaused);
}

// ---- pedestriansAI

void pedestriansAI::OnEnabled() {
  ArmedPedestrian::OnEnabled();
  SetUp();
}

void pedestriansAI::ReadTuning() {
  PoliceManager* police = PoliceManager::Instance();
  if (!police) return;
  speed = police->PoliceManWalkingSpeed();
  currentDamage = police->PoliceGunDamage();
}

// Needs a weapon in the player's hands plus either sight or range. Sight works even when the
// player is in the house, while range alone does not: in range, unseen and indoors gives false.
bool pedestriansAI::WantsToShoot() {
  LevelManager* lm = LevelManager::Instance();
  if (!lm) return false;
  const bool inView = View && View->IsPlayerInView;
  if (!inView && !_isPlayerInRange) return false;
  if (!inView && lm->isPlayerInHouse) return false;
  return lm->isPlayerHoldWeapon;
}

void pedestriansAI::Die() {
  // Initialization runs SetUp again after 30 seconds, which restores health and clears `_isDie`.
  // Until then the figure takes no damage and does not act.
  CallLater(kInitialization, kComeBackSeconds);
  if (platform::NavAgent* a = agent.get()) a->SetEnabled(true);
}

// ---- AgentAI

void AgentAI::ReadTuning() {}

bool AgentAI::WantsToShoot() {
  LevelManager* lm = LevelManager::Instance();
  // Range and being outdoors are enough; whether the player holds a weapon is not asked. Without a
  // LevelManager, range alone decides.
  return _isPlayerInRange && !(lm && lm->isPlayerInHouse);
}

void AgentAI::Die() {
  if (auto* icon = object().GetComponent<platform::MapItem>()) icon->Remove();
  if (platform::Object* bag = Briefcase.get()) {
    bag->tag = kUsableTag;
    // Detached first, so the bag is no longer part of the body that is destroyed 10 seconds later.
    // Turning off kinematic mode and turning on gravity then lets it fall.
    bag->transform().SetParent(nullptr);
    if (auto* body = bag->GetComponent<platform::Rigidbody>()) {
      body->isKinematic = false;
      body->useGravity = true;
    }
    if (platform::Transform* glow = bag->transform().ChildOrNull(0)) AnimateGlow::SetOn(glow->object(), true);
    if (auto* icon = bag->GetComponent<platform::MapItem>()) icon->SetEnabled(true);
  }
  if (auto* capsule = object().GetComponent<platform::CapsuleCollider>()) capsule->SetEnabled(false);
  platform::Destroy(object(), kRemoveSeconds);
}
