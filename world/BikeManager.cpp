/*
 * Switches the player between walking and riding by activating one twin of a bike and deactivating
 * the other. StartBikeDriving copies the parked pose to the ridden twin, hides the player, hangs
 * him on the bike and turns cameras, minimap and controls over to it. PlayerGetoutFromBike runs
 * the same exchange backwards and records the final pose. `isPlayeronBike` keeps the two calls
 * strictly alternating, and `CurrentDrivenBike` with its index carries the chosen pair from one to
 * the other.
 */
#include "world/BikeManager.h"

#include "mapstore/ShopManager.h"
#include "platform/bike.h"
#include "platform/minimap.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "shell/LevelManager.h"
#include "world/PlayerBikes.h"
#include "world/WeaponManager.h"

namespace {
// Far clip distances for WalkingView: 0.23 cuts off everything but what is right in front of the
// lens, 80 is the walking range.
constexpr float kRidingFarClip = 0.23f;
constexpr float kWalkingFarClip = 80;

// The minimap follows whoever moves: the walking player or the ridden bike.
void MinimapFollows(platform::Object* target) {
  platform::Engine* e = platform::Engine::Current();
  if (!e || !target) return;
  if (auto* map = e->FindFirst<platform::Minimap>()) map->target = target;
}

void ShowMapIcon(platform::Object* bike, bool show) {
  if (!bike) return;
  if (auto* item = bike->GetComponent<platform::MapItem>()) item->ShowIcon(show);
}

// The walking view's near camera sees only the hands while riding.
void WalkingView(ReferanceManager& refs, bool walking) {
  // The camera changed is the one on the first child of PlayerCamera, so the order of its children
  // matters.
  if (!refs.PlayerCamera || refs.PlayerCamera->transform().childCount() == 0) return;
  if (auto* camera = refs.PlayerCamera->transform().GetChild(0).object().GetComponent<platform::Camera>()) {
    camera->farClip = walking ? kWalkingFarClip : kRidingFarClip;
    camera->clearFlags = walking ? platform::CameraClear::Skybox : platform::CameraClear::Nothing;
  }
}
}  // namespace

void BikeManager::OnFirstRun() { CallLater("setBikesData", 1); }

void BikeManager::setBikesData() {
  ReferanceManager* refs = ReferanceManager::Instance();
  if (!refs) return;
  // Stops at the shorter of the two lists, so a bike without a recorded pose keeps the one it has.
  for (std::size_t i = 0; i < refs->playerBikes.size() && i < baughtedBikeOrentation.size(); ++i)
    if (platform::Object* parked = refs->playerBikes[i].nonDriveableBike.get())
      if (auto* bike = parked->GetComponent<PlayerNonDriveableBike>()) bike->baughtedBikeOrentation = baughtedBikeOrentation[i];
}

// The purchase check lives here alone; StartBikeDriving does not repeat it. Without a ShopManager
// the click does nothing.
void BikeManager::playerClickOnBike(int index) {
  ShopManager* shop = ShopManager::Instance();
  if (shop && shop->isBikeBaughted(index)) StartBikeDriving(index);
}

void BikeManager::StartBikeDriving(int index) {
  ReferanceManager* refs = ReferanceManager::Instance();
  LevelManager* lm = LevelManager::Instance();
  // Everything that can refuse the ride is tested before the first change, so a refused call
  // leaves neither the weapon hidden nor a bike half swapped.
  if (!refs || !lm || isPlayeronBike || index < 0 || index >= static_cast<int>(refs->playerBikes.size())) return;
  PlayerBike bike = refs->playerBikes[static_cast<std::size_t>(index)];
  if (!bike.driveableBike || !bike.nonDriveableBike || !refs->FirstPersonPlayer) return;
  if (lm->isPlayerHoldWeapon)
    if (WeaponManager* weapons = WeaponManager::Instance()) weapons->HideWeapon();
  currentDrivenBikeIndex = index;
  CurrentDrivenBike = bike;
  platform::Object& ridden = *bike.driveableBike;
  platform::Object& parked = *bike.nonDriveableBike;
  if (refs->bikeCamera) {
    if (auto* rig = refs->bikeCamera->GetComponent<platform::CameraRig>()) rig->follow = rig->lookAt = &ridden;
    if (auto* follow = refs->bikeCamera->GetComponent<platform::BikeFollowCamera>())
      follow->Follow(ridden.GetComponent<platform::BikeController>());
  }
  // The pose is taken over before the ridden twin is activated, so it appears exactly where the
  // parked one stood.
  ridden.transform().SetPosition(parked.transform().position());
  ridden.transform().SetRotation(parked.transform().rotation());
  if (auto* controller = ridden.GetComponent<platform::BikeController>()) controller->active = true;
  ShowMapIcon(&parked, false);
  ridden.SetActive(true);
  parked.SetActive(false);
  MinimapFollows(&ridden);

  if (refs->bikeCamera) refs->bikeCamera->SetActive(true);
  platform::Object& player = *refs->FirstPersonPlayer;
  player.SetActive(false);
  if (refs->PlayerWeaponCamera) refs->PlayerWeaponCamera->SetActive(false);
  WalkingView(*refs, false);
  // The player rides one metre from the bike's origin, on the side where he stood.
  player.transform().SetParent(&ridden.transform(), true);
  platform::Vector3 offset = player.transform().localPosition;
  // Dividing by the length keeps the direction and makes the distance 1: an offset of (3, 0, 4)
  // has length 5 and becomes (0.6, 0, 0.8). A zero offset has no direction and would divide by
  // zero, so it becomes (1, 0, 0).
  player.transform().localPosition = offset.Length() > 0 ? offset / offset.Length() : platform::Vector3{1, 0, 0};

  lm->TogglePlayerControlUI(true, false, false, false, false);
  if (refs->bikeControles) refs->bikeControles->SetActive(true);
  isPlayeronBike = true;
  if (refs->instructionButton) refs->instructionButton->SetActive(true);
}

void BikeManager::PlayerGetoutFromBike() {
  if (!isPlayeronBike) return;
  // Cleared before the remaining work, so another call during or after the dismount returns at
  // once.
  isPlayeronBike = false;
  ReferanceManager* refs = ReferanceManager::Instance();
  LevelManager* lm = LevelManager::Instance();
  if (!refs) return;
  platform::Object* ridden = CurrentDrivenBike.driveableBike.get();
  platform::Object* parked = CurrentDrivenBike.nonDriveableBike.get();
  ShowMapIcon(parked, true);
  if (ridden) {
    ridden->SetActive(false);
    if (auto* controller = ridden->GetComponent<platform::BikeController>()) controller->active = false;
    // The bike is left where it stopped, upright.
    platform::Vector3 p = ridden->transform().position();
    // Pitch and heading are kept and the roll is dropped, both in the record and on the parked
    // twin: angles of (5, 90, 20) become (5, 90, 0).
    platform::Vector3 r = ridden->transform().eulerAngles();
    platform::Vector3 s = ridden->transform().localScale;
    // The index may lie outside the recorded poses; the parked twin is still moved below, only the
    // record is skipped.
    if (currentDrivenBikeIndex >= 0 && currentDrivenBikeIndex < static_cast<int>(baughtedBikeOrentation.size()))
      baughtedBikeOrentation[static_cast<std::size_t>(currentDrivenBikeIndex)] = {{p.x, p.y, p.z}, {r.x, r.y, 0}, {s.x, s.y, s.z}};
    if (parked) {
      parked->transform().SetPosition(p);
      parked->transform().SetRotation(platform::Quaternion::Euler({r.x, r.y, 0}));
      parked->SetActive(true);
    }
  }
  if (refs->FirstPersonPlayer) {
    platform::Object& player = *refs->FirstPersonPlayer;
    MinimapFollows(&player);
    // Detached with his world position kept, so the player stays beside the bike instead of
    // jumping when the parent goes. He is unparented before activation because the ridden twin
    // above him is already inactive.
    player.transform().SetParent(nullptr, true);
    player.SetActive(true);
  }
  if (refs->PlayerWeaponCamera) refs->PlayerWeaponCamera->SetActive(true);
  WalkingView(*refs, true);
  if (refs->bikeCamera) refs->bikeCamera->SetActive(false);
  if (lm) lm->TogglePlayerControlUI(true, true, true, false, false);
  if (refs->bikeControles) refs->bikeControles->SetActive(false);
  // Lifts the player one metre above where he rode, for example from a height of 0.4 to 1.4, so he
  // comes down onto the ground.
  if (refs->FirstPersonPlayer)
    refs->FirstPersonPlayer->transform().SetPosition(refs->FirstPersonPlayer->transform().position() +
                                                     platform::Vector3{0, 1, 0});
}

float BikeManager::CurrentDrivenBikeSpeed() const {
  platform::Object* bike = CurrentDrivenBike.driveableBike.get();
  platform::Rigidbody* body = bike ? bike->GetComponent<platform::Rigidbody>() : nullptr;
  // The length of the velocity vector, so it has no sign and includes vertical motion: (3, 0, 4)
  // gives 5, and reversing reads as positive too.
  return body ? body->velocity.Length() : 0;
}
