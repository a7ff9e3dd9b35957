/*
 * Each frame the bike is either held or released. A pause from the event or a hit on the ray holds
 * it: its motion is zeroed and its body made kinematic. With neither, OnFrame hands the bike back
 * to physics.
 */
#include "world/CheckIfAgentIsInCorrectPosition.h"

#include "platform/bike.h"
#include "shell/EventManager.h"
#include "world/BikerPoliceBehaviour.h"

// The flag pairs one subscription with one removal, so a repeated enable can't add the handler
// twice.
void CheckIfAgentIsInCorrectPosition::OnEnabled() {
  if (*subscribed_) return;
  EM_ADD(EventManager::TogglePause, TogglePause);
  *subscribed_ = true;
}

void CheckIfAgentIsInCorrectPosition::OnDisabled() {
  if (!*subscribed_) return;
  EM_REMOVE(EventManager::TogglePause, TogglePause);
  *subscribed_ = false;
}

void CheckIfAgentIsInCorrectPosition::OnFrame() {
  auto* bike = object().GetComponent<platform::BikeController>();
  auto* body = object().GetComponent<platform::Rigidbody>();
  bool blocked = _isPaused;
  if (!blocked) {
    const platform::Transform& t = transform();
    // Range and zone volumes around the bike and the people are no obstacles.
    blocked = platform::Physics::Raycast(t.TransformPoint(rayOrigin), t.forward(), rayLength, mask,
                                         platform::TriggerMode::Ignore)
                  .has_value();
  }
  if (!blocked) {
    auto* behaviour = object().GetComponent<BikerPoliceBehaviour>();
    // A bike without the behaviour counts as wondering and is released; in other states a held
    // bike stays held even when the way is clear.
    const auto s = behaviour ? behaviour->bikerPoliceState : PoliceGenralStates::Wondering;
    if (s == PoliceGenralStates::Chasing || s == PoliceGenralStates::Wondering) {
      if (bike) bike->canDrive = true;
      if (body) body->isKinematic = false;
    }
    return;
  }
  if (body) {
    body->velocity = {};
    body->angularVelocity = {};
    body->isKinematic = true;
  }
  if (bike) {
    bike->SetSpeed(0);
    bike->canDrive = false;
  }
}
