#include "world/CityDoor.h"

#include <cmath>

#include "platform/fps_body.h"
#include "platform/physics.h"
#include "platform/tween.h"
#include "shell/LevelManager.h"
#include "shell/ReferanceManager.h"
#include "story/GangstersManager.h"
#include "story/InstructionManager.h"

namespace {
constexpr float kSwingSeconds = 1.5f;

void Swing(platform::Object* wing, float yaw) {
  if (!wing) return;
  platform::Vector3 e = wing->transform().localEulerAngles();
  platform::tween::Rotate(wing->transform(), {e.x, yaw, e.z}, kSwingSeconds);
}

// The ridden twin of the bike in use: the last one shown.
platform::Object* RiddenBike(ReferanceManager& refs) {
  platform::Object* found = nullptr;
  for (auto& bike : refs.playerBikes)
    if (bike.driveableBike && bike.driveableBike->activeInHierarchy()) found = bike.driveableBike.get();
  return found;
}
}  // namespace

bool CityDoor::YawReached(const platform::Object& wing, float yaw) {
  float now = wing.transform().localEulerAngles().y;
  float diff = std::fmod(std::fabs(now - yaw), 360.0f);
  return std::fmin(diff, 360.0f - diff) < 0.5f;
}

void CityDoor::OnTriggerEnter(platform::Collider& other) {
  if (other.object().tag != "Player") return;
  ReferanceManager* refs = ReferanceManager::Instance();
  if (!refs) return;
  if (refs->FirstPersonPlayer && refs->FirstPersonPlayer->activeInHierarchy())
    _player = refs->FirstPersonPlayer;
  else
    _player = RiddenBike(*refs);
  // Something else tagged as the player, with neither the player nor a bike about: nobody to carry.
  if (!_player) return;
  PickUpItem();
}

void CityDoor::PickUpItem() {
  StopRoutine(routine_);
  routine_ = StartRoutine(OpenDoor());
}

platform::Routine CityDoor::OpenDoor() {
  LevelManager* lm = LevelManager::Instance();
  ReferanceManager* refs = ReferanceManager::Instance();
  if (lm) lm->LoadCityRoutines();
  bool fromEast = refs && refs->Patch_1 && refs->Patch_1->activeSelf();
  // From the east the left wing swings back and the right one forward; the mirror image from the west.
  float leftYaw = fromEast ? -rotaionOpen : rotaionOpen;
  Swing(leftDoor.get(), leftYaw);
  Swing(rightDoor.get(), -leftYaw);
  if (_player) _player->SetActive(false);
  // The wing that swings to +rotaionOpen says when the way is open.
  platform::Object* watched = fromEast ? rightDoor.get() : leftDoor.get();
  while (watched && !YawReached(*watched, rotaionOpen)) co_await platform::Seconds{0.5f};
  platform::Ref<platform::Object> exit = fromEast ? PlayerPositionPatch2 : PlayerPositionPatch1;
  if (_player) {
    // Carried through, the player ends any walk he was on.
    if (auto* body = _player->GetComponent<platform::FirstPersonBody>()) body->StopWalking();
    if (exit) _player->transform().SetPosition(exit->transform().position());
    _player->SetActive(true);
  }
  Swing(leftDoor.get(), rotaionClosed);
  Swing(rightDoor.get(), rotaionClosed);
  GangstersManager* gangsters = GangstersManager::Instance();
  if (fromEast && gangsters && gangsters->isGoagiMissionRunning)
    if (InstructionManager* objectives = InstructionManager::Instance()) objectives->ShowInstruction(48, 0, false);
}
