/*
 * Moves a police rider between his bike and his feet by showing one of two objects and writing the
 * bike's state. The per-frame check or the get-off range starts a dismount, which leaves the body
 * still and plays an animation, and GotOff confirms the result when that ends. The way back is
 * split the same way: GobackToBikeForWondering starts the animation and GotOn completes it. The
 * flag isPoliceManOnFoot spans both animations and blocks a second dismount. The range relays only
 * store flags and react at once where the current state allows it.
 */
#include "world/PoliceManOnFootDecider.h"

#include "platform/animator.h"
#include "platform/bike.h"
#include "platform/physics.h"
#include "shell/LevelManager.h"
#include "world/BikerPoliceBehaviour.h"
#include "world/BikerPoliceManOnFoot.h"

using S = PoliceGenralStates;

BikerPoliceBehaviour* PoliceManOnFootDecider::Bike() const { return object().GetComponent<BikerPoliceBehaviour>(); }

// A bike without a controller counts as not crashed, so it can still be dismounted.
bool PoliceManOnFootDecider::Crashed() const {
  auto* controller = object().GetComponent<platform::BikeController>();
  return controller && controller->crashed();
}

// A bike its rider has left stands as a still body; ridden, it moves under gravity again.
void PoliceManOnFootDecider::SetBikeBody(bool standing) {
  if (auto* body = object().GetComponent<platform::Rigidbody>()) {
    body->isKinematic = standing;
    body->useGravity = !standing;
  }
}

// Asks every frame, but acts once per ride: GetOffTheBike sets isPoliceManOnFoot, and the check
// stays shut until GotOn clears it.
void PoliceManOnFootDecider::OnFrame() {
  BikerPoliceBehaviour* bike = Bike();
  if (!bike || isPoliceManOnFoot || Crashed()) return;
  const S s = bike->bikerPoliceState;
  // ChasingOnFoot and Attacking put the rider on foot at any distance, while Chasing also needs
  // the player inside the get-off range.
  if (s == S::ChasingOnFoot || s == S::Attacking || ((s == S::Chasing || s == S::Attacking) && canGetOffBikeNow))
    GetOffTheBike();
}

// State, body and flag are set before the rider is looked up, so a bike with no rider object still
// stops and counts as dismounted.
void PoliceManOnFootDecider::GetOffTheBike() {
  if (BikerPoliceBehaviour* bike = Bike()) bike->bikerPoliceState = S::ChasingOnFoot;
  SetBikeBody(true);
  isPoliceManOnFoot = true;
  if (PoliceManOnBike) PoliceManOnBike->SetActive(false);
  if (!PoliceManOnFoot) return;
  PoliceManOnFoot->SetActive(true);
  // GobackToBikeForWondering hides these meshes, so a second dismount has to show them again.
  if (auto* rider = PoliceManOnFoot->GetComponent<BikerPoliceManOnFoot>()) rider->MeshesOnOFF(true);
  if (auto* anim = PoliceManOnFoot->GetComponent<platform::Animator>(); anim && anim->controller()) {
    anim->applyRootMotion = true;
    anim->Play(BikerPoliceManOnFoot::kGetOffBikeState);
  }
}

// Repeats the objects, flag and state that GetOffTheBike set, so the outcome is the same if
// something changed them during the animation. The bike's body is left as it is.
void PoliceManOnFootDecider::GotOff() {
  if (PoliceManOnBike) PoliceManOnBike->SetActive(false);
  if (PoliceManOnFoot) PoliceManOnFoot->SetActive(true);
  isPoliceManOnFoot = true;
  if (BikerPoliceBehaviour* bike = Bike()) bike->bikerPoliceState = S::ChasingOnFoot;
}

// Starts the return only. isPoliceManOnFoot stays true until GotOn, which keeps OnFrame from
// starting a new dismount while the rider is still climbing on.
void PoliceManOnFootDecider::GobackToBikeForWondering() {
  if (platform::Object* rider = PoliceManOnFoot.get()) {
    if (myBikePoint) {
      platform::Vector3 at = myBikePoint->transform().position();
      // Only x and z come from the bike point: with the point at (4, 2, 7) and the rider at height
      // 0.5 he is placed at (4, 0.5, 7).
      at.y = rider->transform().position().y;
      rider->transform().SetPosition(at);
    }
    rider->transform().localRotation = platform::Quaternion::Identity();
    if (auto* anim = rider->GetComponent<platform::Animator>(); anim && anim->controller()) {
      anim->applyRootMotion = true;
      anim->Play(BikerPoliceManOnFoot::kGetOnBikeState);
    }
    // Only his look goes now: a hidden rider's animator would never end the get-on animation.
    if (auto* onFoot = rider->GetComponent<BikerPoliceManOnFoot>()) onFoot->MeshesOnOFF(false);
  }
  SetBikeBody(false);
  if (PoliceManOnBike) PoliceManOnBike->SetActive(true);
  if (BikerPoliceBehaviour* bike = Bike()) bike->bikerPoliceState = S::Wondering;
}

// The chase resumes only if the caller asks for it and the player is still in the chase range;
// either one false gives Wondering.
void PoliceManOnFootDecider::GotOn(bool chaseAfterGettingOn) {
  if (PoliceManOnFoot) PoliceManOnFoot->SetActive(false);
  if (PoliceManOnBike) PoliceManOnBike->SetActive(true);
  isPoliceManOnFoot = false;
  if (BikerPoliceBehaviour* bike = Bike())
    bike->bikerPoliceState = playerInRange && chaseAfterGettingOn ? S::Chasing : S::Wondering;
}

// Despite the name, true means that the player is inside the range.
void PoliceManOnFootDecider::TogglePlayerOutRange(bool _value) {
  playerInRange = _value;
  BikerPoliceBehaviour* bike = Bike();
  // The chase is not dropped at once: the delayed call looks again after a second, so a player who
  // comes back within it is still chased.
  if (bike && bike->bikerPoliceState == S::Chasing && !_value) CallLater(kChangeStateToWandering, kOutOfRangeSeconds);
}

void PoliceManOnFootDecider::ChangeStateToWandering() {
  BikerPoliceBehaviour* bike = Bike();
  // A rider who has got off meanwhile is not left behind.
  if (bike && !playerInRange && bike->bikerPoliceState == S::Chasing) bike->bikerPoliceState = S::Wondering;
}

void PoliceManOnFootDecider::ToggleCanGetOffBikeRange(bool _value) {
  canGetOffBikeNow = _value;
  BikerPoliceBehaviour* bike = Bike();
  if (bike && bike->bikerPoliceState == S::Chasing) {
    if (!_value) return;
    if (!Crashed()) GetOffTheBike();
  }
  // A bike that was chasing gains nothing from here on, since playerSuspecious acts only on
  // Wondering. The weapon check is for a wandering bike whose get-off range the player enters.
  LevelManager* lm = LevelManager::Instance();
  if (canGetOffBikeNow && lm && lm->isPlayerHoldWeapon) playerSuspecious();
}

void PoliceManOnFootDecider::playerSuspecious() {
  BikerPoliceBehaviour* bike = Bike();
  if (!bike || bike->bikerPoliceState != S::Wondering) return;
  bike->StartChase();
  bike->attackedByPlayer = true;
}

void PoliceManOnFootDecider::Take_Damage(platform::Vector3, int) { playerSuspecious(); }
