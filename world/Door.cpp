/*
 * A use goes through PickUpItem, which starts either the timed unlock or a turn. A turn sets
 * playDoorAnimation, OnFrame then moves the rotation towards Target, and OffAnimation ends it
 * after 1.5 s and flips isOpen. During the turn isOpen therefore still holds the old state, which
 * is how Target knows the direction. For a locked door StartOpenDoor sets a deadline; OnFrame
 * watches it, drops the lock and calls PickUpItem again.
 */
#include "world/Door.h"

#include <cmath>

#include "platform/animator.h"
#include "platform/audio.h"
#include "platform/render.h"
#include "platform/routine.h"
#include "shell/LevelManager.h"
#include "shell/SoundManager.h"
#include "story/QuestsManager.h"
#include "world/ScaredAndRun.h"

using platform::Quaternion;
using platform::Vector3;

namespace {
constexpr float kTurnSeconds = 1.5f;

// Normalised linear interpolation, the shorter way round.
Quaternion Nlerp(const Quaternion& a, Quaternion b, float t) {
  // A quaternion and its negative are the same rotation; with a negative dot product the blend
  // would take the long way, so one end is negated.
  float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  if (dot < 0) b = {-b.x, -b.y, -b.z, -b.w};
  Quaternion q{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
  float len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  return len > 0 ? Quaternion{q.x / len, q.y / len, q.z / len, q.w / len} : a;
}

platform::Object* FirstChild(platform::Object& o) {
  platform::Transform* t = o.transform().ChildOrNull(0);
  return t ? &t->object() : nullptr;
}

// The child camera that shows the lock while it opens.
platform::Camera* LockCamera(platform::Object& door) { return door.GetComponentInChildren<platform::Camera>(true); }
}  // namespace

void Door::OnFirstRun() {
  isLocked = initialyLocked;
  // Target takes the axes it doesn't turn from this starting rotation.
  _currentRot = transform().localEulerAngles();
  if (platform::Object* first = FirstChild(object()))
    if (platform::Transform* knob = first->transform().ChildOrNull(1)) Knob = &knob->object();
  CallLater("AddComponents", 2);
}

void Door::AddComponents() {
  if (doorTyp == DoorType::HomeDoor)
    if (auto* audio = object().GetComponent<platform::AudioSource>()) {
      audio->playOnEnable = false;
      audio->spatialBlend = 1;
      audio->maxDistance = 50;
    }
  if (isDefultOpen && !isOpen) PickUpItem();
}

void Door::PickUpItem() {
  // A use during a turn is dropped, since a second OffAnimation would flip isOpen back.
  if (playDoorAnimation) return;
  if (isLocked) {
    if (platform::Camera* camera = LockCamera(object())) {
      camera->clearFlags = platform::CameraClear::Nothing;
      camera->SetEnabled(true);
    }
    StartOpenDoor();
    return;
  }
  platform::Prefs& prefs = engine().prefs();
  const std::string& root = transform().root().object().name;
  if (prefs.GetInt("IsInstructionShown", 0) == 0 && !isOpen && root != "car" && root != "Kitchen Cabinet NEW")
    prefs.SetInt("IsInstructionShown", 1);
  Turn(true);
}

void Door::OpenDoor(bool value) {
  if (playDoorAnimation || value == isOpen) return;
  // A door told to move in the middle of its unlock loses the lock at once, and ending the unlock
  // keeps OnFrame from firing the deadline later.
  if (canStartUnlock) {
    isLocked = false;
    EndOpenDoor();
  }
  playDoorAnimation = true;
  CallLater("OffAnimation", kTurnSeconds);
}

void Door::Turn(bool playSounds) {
  playDoorAnimation = true;
  isDoorOpnedFirstTime = true;
  if (!isOpen) {
    SoundManager* sound = SoundManager::Instance();
    if (sound && playSounds) {
      if (doorTyp == DoorType::HomeDoor) sound->PlayDoorOpenSound(object().GetComponent<platform::AudioSource>());
      if (doorTyp == DoorType::CarDoor) sound->PlayCarDoorOpenSound(object().GetComponent<platform::AudioSource>());
    }
    if (isGangsters) {
      StopRoutine(release_);
      release_ = StartRoutine(ReleaseGangsterFriends());
    }
  }
  CallLater("OffAnimation", kTurnSeconds);
}

platform::Routine Door::ReleaseGangsterFriends() {
  // Turns last 1.5 s, so the runners start about half a second after the door has stopped.
  co_await platform::Seconds{2};
  for (auto& friendObject : gangsterFriend)
    if (friendObject)
      if (auto* runner = friendObject->GetComponent<ScaredAndRun>()) runner->GotoNextPoint();
}

void Door::OffAnimation() {
  playDoorAnimation = false;
  isOpen = !isOpen;
  // The opening sound was started in Turn; only a finished closing has one here.
  if (isOpen) return;
  SoundManager* sound = SoundManager::Instance();
  if (!sound) return;
  if (doorTyp == DoorType::CarDoor) sound->PlayCarDoorCloseSound(object().GetComponent<platform::AudioSource>());
  if (doorTyp == DoorType::HomeDoor) sound->PlayDoorCloseSound(object().GetComponent<platform::AudioSource>());
}

void Door::StartOpenDoor() {
  // Using the door again while it unlocks must not push the deadline back.
  if (canStartUnlock) return;
  canStartUnlock = true;
  LevelManager* lm = LevelManager::Instance();
  if (lm) {
    lm->TogglePlayerControlUI(false, false, false, false, false);
    lm->isMiniMapHide = true;
  }
  if (SoundManager* sound = SoundManager::Instance(); sound && sound->OpenLockSound) sound->OpenLockSound->Play();
  if (platform::Object* first = FirstChild(object()))
    if (auto* animator = first->GetComponent<platform::Animator>()) animator->SetBool("Open", true);
  if (Knob) KnobstartRotation = Knob->transform().localRotation;
  // With the default 5 s, an unlock begun at 20 s ends at 25 s.
  StartUnlocktime = static_cast<float>(engine().time().time()) + unLockTime;
}

void Door::EndOpenDoor() {
  canStartUnlock = false;
  if (LevelManager* lm = LevelManager::Instance()) {
    lm->TogglePlayerControlUI(true, true, true, false, false);
    lm->isMiniMapHide = false;
  }
  if (SoundManager* sound = SoundManager::Instance(); sound && sound->OpenLockSound) sound->OpenLockSound->Stop();
  if (platform::Camera* camera = LockCamera(object())) camera->SetEnabled(false);
  if (platform::Object* first = FirstChild(object()))
    if (auto* animator = first->GetComponent<platform::Animator>()) animator->SetBool("Open", false);
  if (Knob) Knob->transform().localRotation = KnobstartRotation;
}

// Gives the end of the current turn: with the defaults a closed hinged door heads for yaw 90 and
// an open one for -12. A doorDiraction of -1 mirrors these to -90 and 12.
Quaternion Door::Target() const {
  float d = doorDiraction;
  const Vector3& r = _currentRot;
  if (isCar) return Quaternion::Euler({(isOpen ? -14.0f : 100.0f) * d, r.y, r.z});
  if (isSafe) return Quaternion::Euler({r.x, r.y, (isOpen ? -14.0f : 100.0f) * d});
  return Quaternion::Euler({r.x, (isOpen ? doorFinalYClosePos : doorFinalYOpenPos) * d, r.z});
}

void Door::OnFrame() {
  if (canStartUnlock && engine().time().time() >= StartUnlocktime) {
    // The lock must go first, or PickUpItem would take its locked branch again. EndOpenDoor then
    // clears canStartUnlock, so this block runs once per unlock.
    isLocked = false;
    PickUpItem();
    EndOpenDoor();
  }
  // Each frame covers a deltaTime share of the remaining way, so the door starts fast and slows
  // down. From 0 towards 90 degrees it has covered roughly 70 when the 1.5 s are over.
  if (playDoorAnimation)
    transform().localRotation = Nlerp(transform().localRotation, Target(), engine().time().deltaTime());
  if (isQuestDepended) {
    QuestsManager* quests = QuestsManager::Instance();
    object().tag = quests && quests->isQuestStarted ? "Usable" : "Untagged";
  }
}
