/*
 * Moves unarmed people through the city and switches them between walking, knocked down and dead.
 * Initialization is the one way into the walking state: it runs on enable and again by name after
 * a fall or a death, so it has to undo whatever those changed. OnFrame then picks a new node on
 * arrival and eases the pace by the player's nearness, while _isDie, set by a bike hit or by
 * damage, holds it off until the timed restart. MoveBetweenPoints works apart from this and
 * alternates a timed stop with a walk to the next point.
 */
#include "world/Pedestrians.h"

#include <algorithm>

#include "platform/animator.h"
#include "platform/bike.h"
#include "platform/nav.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "shell/EventManager.h"
#include "shell/LevelManager.h"

using platform::Vector3;

// ---- RagDollToggle

void RagDollToggle::Collect() {
  if (Rigidbodys.empty())
    for (platform::Rigidbody* b : object().GetComponentsInChildren<platform::Rigidbody>(true)) Rigidbodys.emplace_back(b);
  if (Colliders.empty())
    for (platform::Collider* c : object().GetComponentsInChildren<platform::Collider>(true)) Colliders.emplace_back(c);
}

// Kinematic limbs follow the animation and ignore forces, so going physical frees them and turns
// their colliders on in one call. The animator is left to the caller, as in KillOnBike.
void RagDollToggle::ToggleRagdoll(bool active) {
  Collect();
  // A limb removed since the lists were taken is passed over.
  for (auto& b : Rigidbodys)
    if (b) b->isKinematic = !active;
  for (auto& c : Colliders)
    if (c) c->SetEnabled(active);
}

// ---- pedestrians

void pedestrians::OnEnabled() {
  if (!*subscribed_) {
    EM_ADD(EventManager::TogglePause, TogglePause);
    *subscribed_ = true;
  }
  Initialization();
}

void pedestrians::OnDisabled() {
  if (!*subscribed_) return;
  EM_REMOVE(EventManager::TogglePause, TogglePause);
  *subscribed_ = false;
}

void pedestrians::Initialization() {
  _agent = object().GetComponentInChildren<platform::NavAgent>(true);
  // The agent stays off while the figure may be moved to its node, and must be on again before
  // GotoNextPoint, which gives a destination only to an active agent.
  if (platform::NavAgent* a = _agent.get()) a->SetEnabled(false);
  platform::Transform* model = transform().ChildOrNull(0);
  _animator = model ? model->object().GetComponent<platform::Animator>() : nullptr;
  walkingObjects.Clear();
  // KillOnBike turned this collider off; left off, the returned figure could not be hit again.
  if (auto* own = object().GetComponent<platform::Collider>()) own->SetEnabled(true);
  if (platform::Animator* an = _animator.get(); an && an->controller()) {
    an->SetBool("isWalking", true);
    an->Play("Idle");
  }
  // Only the very first start places the figure on its graph; a figure coming back stays where it lies.
  if (!once) {
    once = true;
    platform::Object* area = wonderPointParent.get();
    int n = area ? area->transform().childCount() : 0;
    if (n > 0) {
      // Half the node count is added to the starting index and the sum is wrapped into the graph,
      // a negative one too: with 10 nodes, 7 gives 12 % 10 = 2, and -8 gives -3 + 10 = 7.
      currentWonderPointIndex = ((currentWonderPointIndex + n / 2) % n + n) % n;
      transform().SetPosition(area->transform().GetChild(currentWonderPointIndex).position());
    }
  }
  _isDie = false;
  health = kFullHealth;
  _informarSpeed = _speed;
  _walkingSpeedAnimator = 0;
  if (platform::NavAgent* a = _agent.get()) a->SetEnabled(true);
  if (platform::Animator* an = _animator.get()) an->SetEnabled(true);
  GotoNextPoint();
  ragDollToggle = model ? model->object().GetComponent<RagDollToggle>() : nullptr;
  if (!ragDollToggle) {
    object().SetActive(false);
    return;
  }
  ragDollToggle->ToggleRagdoll(false);
}

void pedestrians::GotoNextPoint() {
  platform::Object* area = wonderPointParent.get();
  if (!area) return;
  // A node without neighbours (or an index off the graph) keeps the current destination.
  platform::Object* pick =
      PickNextWonderNode(area->transform(), currentWonderPointIndex, walkingObjects, engine().random());
  if (!pick) return;
  // The node's place among its siblings is its index, the same numbering Initialization uses with
  // GetChild.
  currentWonderPointIndex = pick->transform().GetSiblingIndex();
  wonderPoint = pick;
  if (platform::NavAgent* a = _agent.get(); a && a->isActiveAndEnabled()) a->SetDestination(pick->transform().position());
}

void pedestrians::SetWalkingAnimation(float speed) {
  if (platform::Animator* an = _animator.get(); an && an->controller()) an->SetFloat("speed", speed);
}

void pedestrians::OnFrame() {
  LevelManager* lm = LevelManager::Instance();
  if (_isDie || (lm && lm->isGamePaused)) return;
  platform::NavAgent* a = _agent.get();
  const bool agentActive = a && a->isActiveAndEnabled();
  // Stopped at its node (an agent halts at its stopping distance, so reaching it counts as below).
  if (agentActive && !a->pathPending() && a->arrived()) GotoNextPoint();
  const float dt = engine().time().deltaTime();
  if (!_isPlayerInRange) {
    // Out of range the pace loses 1 in 20 s, but the clamp acts at once: a hurried 3 drops to 2 on
    // the first frame.
    _informarSpeed = std::clamp(_informarSpeed - dt / 20, 1.0f, 2.0f);
    // The walk eases back to its calm pace at the rate it quickened.
    _walkingSpeedAnimator = std::clamp(_walkingSpeedAnimator - dt / 40, 0.0f, 1.0f);
  } else if (_walkingSpeedAnimator < 1) {
    // A weapon in hand skips the 40 s build-up. With the animator's value at 1 this branch is not
    // entered again until the value has fallen below 1; the agent gets the new values on the next
    // frame, as this one returns.
    if (lm && lm->isPlayerHoldWeapon) {
      _informarSpeed = _speed;
      _walkingSpeedAnimator = 1;
      return;
    }
    _walkingSpeedAnimator = std::clamp(_walkingSpeedAnimator + dt / 40, 0.0f, 1.0f);
    // The lower bound lifts a calm pace of 1 to 1.5 on the first frame near the player; from there
    // it gains 1 in 20 s, up to 3.
    _informarSpeed = std::clamp(_informarSpeed + dt / 20, 1.5f, 3.0f);
  }
  if (agentActive) {
    SetWalkingAnimation(_walkingSpeedAnimator);
    a->speed = _informarSpeed;
  }
}

void pedestrians::TogglePause(bool p) {
  isPaused = p;
  if (platform::NavAgent* a = _agent.get(); a && a->isActiveAndEnabled()) a->isStopped = p;
  if (platform::Animator* an = _animator.get()) an->SetEnabled(!p);
}

void pedestrians::OnCollisionEnter(const platform::Collision& c) {
  // A body already down does not react again (it gets up on its own timer).
  if (_isDie || !c.collider) return;
  // The collider may sit on a part of the bike, so the controller is looked for up through its
  // parents.
  auto* bike = c.object().GetComponentInParent<platform::BikeController>();
  LevelManager* lm = LevelManager::Instance();
  // Any bike counts while the player rides one, a police bike too.
  if (!bike || !lm || !lm->IsPlayerOnBike()) return;
  // A plain threshold: above it the body falls, at or below it the figure only plays a reaction
  // and walks on.
  if (bike->speed() > bikeHurtSpeedDivider) {
    KillOnBike();
  } else if (platform::Animator* an = _animator.get(); an && an->controller()) {
    an->SetTrigger("HitOnBack");
  }
}

// Agent and animator go off before the limbs turn physical, since both would keep writing a pose
// that physics now owns. Initialization reverses each step when the body gets up.
void pedestrians::KillOnBike() {
  if (platform::NavAgent* a = _agent.get()) a->SetEnabled(false);
  _isDie = true;
  if (platform::Animator* an = _animator.get()) an->SetEnabled(false);
  if (auto* own = object().GetComponent<platform::Collider>()) own->SetEnabled(false);
  if (RagDollToggle* r = ragDollToggle.get()) r->ToggleRagdoll(true);
  CallLater(kInitialization, kKnockedDownSeconds);
}

// Damage adds up over hits: from 100, three hits of 40 leave 60, 20 and -20, and the third kills.
// The animator stays on here, because this death is an animation and not a rag-doll.
void pedestrians::Take_Damage(Vector3 point, int damage) {
  if (_isDie) return;
  health -= damage;
  if (health > 0) return;
  if (platform::NavAgent* a = _agent.get()) a->SetEnabled(false);
  _isDie = true;
  if (platform::Animator* an = _animator.get(); an && an->controller())
    an->SetTrigger(engine().random().Range(1, 3) == 1 ? "Death_1" : "Death_2");
  CallLater(kInitialization, kDeadSeconds);
}

// ---- MoveBetweenPoints

void MoveBetweenPoints::OnFirstRun() {
  agent = object().GetComponentInChildren<platform::NavAgent>(true);
  animator = object().GetComponentInChildren<platform::Animator>(true);
  GotoNextPoint();
}

// Begins a stop, not a walk: the destination is set while the agent is held and the figure turns
// towards it, and isStaing releases it when the stay is over.
void MoveBetweenPoints::GotoNextPoint() {
  if (points.empty()) return;
  // Wraps a starting index beyond the list: with 3 points, 4 becomes 1. The index moves on before
  // the null test below, so a removed point is not asked for again by the next call.
  destPoint %= static_cast<int>(points.size());
  platform::Object* point = points[destPoint].get();
  destPoint = (destPoint + 1) % static_cast<int>(points.size());
  if (!point) return;
  const Vector3 at = point->transform().position();
  platform::NavAgent* a = agent.get();
  if (a) {
    a->SetDestination(at);
    if (a->isActiveAndEnabled()) a->isStopped = true;
  }
  isStay = true;
  if (platform::Animator* an = animator.get(); an && an->controller()) an->SetBool("isWalking", false);
  transform().LookAtHorizontally(at);
  CallLater(kIsStaing, kStaySeconds);
}

void MoveBetweenPoints::isStaing() {
  isStay = false;
  if (platform::NavAgent* a = agent.get(); a && a->isActiveAndEnabled()) a->isStopped = false;
  if (platform::Animator* an = animator.get(); an && an->controller()) an->SetBool("isWalking", true);
}

void MoveBetweenPoints::OnFrame() {
  platform::NavAgent* a = agent.get();
  if (isStay || !a || !a->isActiveAndEnabled()) return;
  // A distance read while the path is pending or missing does not measure the way to the point, so
  // arrival is judged only with a path ready.
  if (!a->pathPending() && a->hasPath() && a->remainingDistance() < kArrival) GotoNextPoint();
}
