/*
 * Stands each parked bike at its bought or unbought place and brings a newly bought one to the
 * player. The SetBikeOrentaion without an argument only places the bike, a short while after the
 * first run; the one with an index starts spwanBikeEffect, which takes over the controls and
 * cameras for the drop and then gives them back. GetBikePosition chooses the landing place from
 * the LevelManager's zone flags.
 */
#include "world/PlayerBikes.h"

#include "mapstore/ShopManager.h"
#include "platform/minimap.h"
#include "platform/render.h"
#include "platform/tween.h"
#include "shell/LevelManager.h"
#include "shell/ReferanceManager.h"
#include "shell/SoundManager.h"

namespace {
void Pose(platform::Transform& t, const BasicTransformData& d) {
  t.SetPosition(d.Position());
  t.SetRotation(platform::Quaternion::Euler(d.Rotation()));
}

void EnableMesh(platform::Object& bike) {
  if (auto* mesh = bike.GetComponentInChildren<platform::Renderer>(true)) mesh->SetEnabled(true);
}

// The ridden twin of a bike stays hidden while its parked twin stands.
void HideRidden(int index) {
  ReferanceManager* refs = ReferanceManager::Instance();
  if (!refs || index < 0 || index >= static_cast<int>(refs->playerBikes.size())) return;
  if (platform::Object* ridden = refs->playerBikes[static_cast<std::size_t>(index)].driveableBike.get())
    ridden->SetActive(false);
}

// Without a shop a bike counts as not bought.
bool Bought(int index) {
  ShopManager* shop = ShopManager::Instance();
  return shop && shop->isBikeBaughted(index);
}
}  // namespace

void PlayerNonDriveableBike::OnFirstRun() { CallLater("SetBikeOrentaion", 2.5f); }

void PlayerNonDriveableBike::PickUpItem() {
  if (BikeManager* bikes = BikeManager::Instance()) bikes->playerClickOnBike(BikeIndex);
}

void PlayerNonDriveableBike::ShowIcon(bool show) {
  if (auto* item = object().GetComponent<platform::MapItem>()) item->ShowIcon(show);
}

void PlayerNonDriveableBike::SetBikeOrentaion() {
  if (Bought(BikeIndex)) {
    Pose(transform(), baughtedBikeOrentation);
    ShowIcon(true);
    EnableMesh(object());
  } else {
    Pose(transform(), nonBaughtedBikeOrentation);
  }
  HideRidden(BikeIndex);
}

// The bike delivered is the component's own BikeIndex, whatever index is passed.
void PlayerNonDriveableBike::SetBikeOrentaion(int) {
  if (Bought(BikeIndex)) {
    StartRoutine(spwanBikeEffect());
    EnableMesh(object());
  }
  HideRidden(BikeIndex);
}

// The first zone flag that is set wins. With no flag set, or no spawn object for that zone, the
// bike lands at the player, unrotated; null comes back only when the player is missing too.
platform::Object* PlayerNonDriveableBike::GetBikePosition(platform::Quaternion& rotation) const {
  LevelManager* lm = LevelManager::Instance();
  BikeManager* bikes = BikeManager::Instance();
  platform::Object* spawn = nullptr;
  if (lm && bikes) {
    if (lm->isPlayerInBar) spawn = bikes->barBikeOrentation.get();
    else if (lm->isPlayerInGangster1) spawn = bikes->gangster1BikeOrentation.get();
    else if (lm->isPlayerInGangster2) spawn = bikes->gangster2BikeOrentation.get();
    else if (lm->isPlayerInHideOut) spawn = bikes->hideOutBikeOrentation.get();
    else if (lm->isPlayerInChemLab) spawn = bikes->chemlabBikeOrentation.get();
  }
  if (spawn) {
    rotation = spawn->transform().rotation();
    return spawn;
  }
  rotation = platform::Quaternion::Identity();
  ReferanceManager* refs = ReferanceManager::Instance();
  return refs ? refs->FirstPersonPlayer.get() : nullptr;
}

platform::Routine PlayerNonDriveableBike::spwanBikeEffect() {
  LevelManager* lm = LevelManager::Instance();
  // In the house there is no drop: the bike goes straight to its bought place.
  if (lm && lm->isPlayerInHouse) {
    Pose(transform(), baughtedBikeOrentation);
    co_await platform::Seconds{1};
    ShowIcon(true);
    co_return;
  }
  platform::Object* spawn = GetBikePosition(objectRotation);
  if (!spawn) co_return;
  platform::Vector3 at = spawn->transform().position();
  if (lm) lm->TogglePlayerControlUI(false, false, false, false, true);
  if (virtualCamera) {
    // Only x and z follow the spawn point, the heights are fixed: for a spawn at (10, 0, 20) the
    // camera stands at (15, 2, 20) and the bike falls from (10, 1, 20) to a height of -0.4.
    virtualCamera->transform().SetPosition({at.x + 5, 2, at.z});
    if (auto* rig = virtualCamera->GetComponent<platform::CameraRig>()) rig->lookAt = &object();
    virtualCamera->SetActive(true);
  }
  if (viewCamera) viewCamera->SetActive(true);
  bikeInEnvOrentation.position = {at.x + 3, -0.4f, at.z + 1};
  transform().SetPosition({at.x, 1, at.z});
  transform().SetRotation(objectRotation);
  platform::tween::MoveY(transform(), -0.4f, 1);
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayWooshSound();
  // The wait outlasts the 1 s fall, so the controls and the view return after the landing.
  co_await platform::Seconds{2};
  // Looked up again, as the LevelManager found before the wait may be gone by now.
  if (LevelManager* again = LevelManager::Instance()) again->TogglePlayerControlUI(true, true, true, false, false);
  if (virtualCamera) {
    // The rig lets go of this bike, or it would still aim at it when next switched on.
    if (auto* rig = virtualCamera->GetComponent<platform::CameraRig>()) rig->lookAt.reset();
    virtualCamera->SetActive(false);
  }
  if (viewCamera) viewCamera->SetActive(false);
  co_await platform::Seconds{1};
  ShowIcon(true);
}

void BikeDealer::OnFirstRun() {
  _myTransform = &object();
  if (ReferanceManager* refs = ReferanceManager::Instance()) _player = refs->FirstPersonPlayer;
}
