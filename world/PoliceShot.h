#pragma once
// The pistol of everyone in the city who shoots at the player: the magazine rule of six shots and a 5 s reload, and
// the officers' shot (the police on foot and the biker police rider).
#include "platform/math.h"
#include "platform/object.h"
#include "platform/physics.h"

namespace platform {
class Animator;
class NavAgent;
class AudioSource;
class FirstPersonBody;
}  // namespace platform

constexpr int kMagazineShots = 6;
constexpr float kReloadSeconds = 5;
constexpr float kMuzzleFlashSeconds = 0.1f;

enum class MagazineStep {
  Fire,         // a shot is in the magazine: the attack animation runs and fires
  StartReload,  // the magazine is empty: the reload starts now
  Reloading,
};

// One step of the magazine of a figure that stands to shoot. `shootCount` starts at 1 and grows by one per shot, so a
// magazine holds six; the empty magazine reloads until `timeOfReloading` and starts again from 1.
MagazineStep StepMagazine(int& shootCount, float& timeOfReloading, bool& startLoading, float now);

// The magazine step told to the shooter's animator through `setBool(name, value)`: the attack runs while a shot is in
// the magazine, the reload starts once it is empty.
template <class SetBool>
void StepMagazineAnimation(int& shootCount, float& timeOfReloading, bool& startLoading, float now, SetBool setBool) {
  switch (StepMagazine(shootCount, timeOfReloading, startLoading, now)) {
    case MagazineStep::Fire:
      setBool("isLoading", false);
      setBool("isAttack", true);
      break;
    case MagazineStep::StartReload:
      setBool("isLoading", true);
      break;
    case MagazineStep::Reloading:
      break;
  }
}

struct PistolParts {
  platform::Object* spark = nullptr;
  platform::Object* muzellflash = nullptr;
  platform::Object* bulletPoint = nullptr;
  platform::AudioSource* pistalSound = nullptr;
  platform::AudioSource* hitSound = nullptr;
  float distance = 1000;
  platform::LayerMask mask = platform::kAllLayers;
};

// The officers' shot at a point: the muzzle flash (put out 0.1 s later by the shooter's by-name `flashOff`), the
// pistol's sound and a ray that passes through trigger volumes. The player body it meets takes the damage while it
// has hit points; anything else shows the spark and sounds the impact. Returns the body that was hit, or none.
platform::FirstPersonBody* FireOfficerShot(platform::Component& shooter, const PistolParts& pistol, platform::Vector3 at,
                                           int damage, const char* flashOff);

// A shooter who falls: his agent stops and is switched off, and one of the two death animations plays at normal speed.
void FallDead(platform::Engine& engine, platform::NavAgent* agent, platform::Animator* anim);
