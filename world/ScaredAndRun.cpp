/*
 * Sends a figure along the points of his path and removes him at its end. Choosing a point stores
 * it as the target; the frame step measures the distance to it and asks for the next one on
 * arrival, while the after-frame step keeps steering towards it. Enabling sets the index to 0 and
 * clears the walking flag, so the frame step waits for a call of GotoNextPoint.
 */
#include "world/ScaredAndRun.h"

#include "platform/animator.h"
#include "platform/nav.h"
#include "platform/scene.h"
#include "shell/LevelManager.h"

using platform::Vector3;

void ScaredAndRun::OnEnabled() {
  _agent = object().GetComponentInChildren<platform::NavAgent>(true);
  _animator = object().GetComponentInChildren<platform::Animator>(true);
  _myTransform = &transform();
  _IndexCounter = 0;
  _isPathComplete = false;
  _isNPCWalking = false;
  informarSpeed = 0.7f;
}

void ScaredAndRun::GotoNextPoint() {
  if (_currentPath.empty() || object().dead()) return;
  const int n = static_cast<int>(_currentPath.size());
  _IndexCounter %= n;
  _target = _currentPath[_IndexCounter];
  if (platform::NavAgent* a = _agent.get(); a && _target) a->SetDestination(_target->transform().position());
  // He is removed when the last point is chosen, not when he reaches it: with 3 points the calls
  // use indices 0, 1 and 2, and the third destroys him. A path of one point ends on the first
  // call.
  if (_IndexCounter == n - 1) {
    if (platform::Animator* an = _animator.get(); an && an->controller()) an->SetBool("isWalking", false);
    _isPathComplete = true;
    platform::Destroy(object());
    return;
  }
  _IndexCounter = (_IndexCounter + 1) % n;
  // The timed removal is set only once, so its delay counts from the first point and covers the
  // whole run.
  if (!once) {
    once = true;
    platform::Destroy(object(), kRemoveAfterRelease);
  }
  _isNPCWalking = true;
}

void ScaredAndRun::OnFrame() {
  LevelManager* lm = LevelManager::Instance();
  if (!_isNPCWalking || _isPathComplete || (lm && (lm->isGamePaused || !lm->isPlayerAlive))) return;
  if (platform::Animator* an = _animator.get(); an && an->controller()) an->SetBool("isWalking", true);
  platform::NavAgent* a = _agent.get();
  if (a) a->speed = informarSpeed;
  platform::Object* target = _target.get();
  float reach = a ? a->stoppingDistance : 0;
  // The margin of 0.001 allows for rounding; without an agent the reach is 0 and he would have to
  // stand exactly on the point.
  if (target && Vector3::Distance(transform().position(), target->transform().position()) <= reach + 1e-3f)
    GotoNextPoint();
}

void ScaredAndRun::OnAfterFrame() {
  platform::Object* target = _target.get();
  if (!target || object().dead()) return;
  const Vector3 at = target->transform().position();
  platform::NavAgent* a = _agent.get();
  if (a) a->SetDestination(at);
  // Off the walkable graph he still runs straight for his point.
  if (!a || !a->hasPath() || a->isPathStale()) {
    transform().LookAtHorizontally(at);
    transform().Translate(transform().forward() * engine().time().deltaTime());
  }
}
