/*
 * Handles a shooter's pistol and his fall: the magazine step decides between firing and reloading,
 * the shot casts a ray and applies its result, and the fall ends his movement. The code keeps no
 * state of its own; the magazine counters belong to the caller, who also has to count each shot.
 */
#include "world/PoliceShot.h"

#include "platform/animator.h"
#include "platform/audio.h"
#include "platform/fps_body.h"
#include "platform/nav.h"
#include "platform/random.h"
#include "platform/scene.h"

MagazineStep StepMagazine(int& shootCount, float& timeOfReloading, bool& startLoading, float now) {
  // Counting from 1, six shots bring the count to 7, and 7 % 7 is 0, so the magazine is empty. The
  // count is back at 1 as soon as the reload starts, so during the 5 s only the time test holds
  // the fire.
  if (shootCount % (kMagazineShots + 1) != 0 && timeOfReloading < now) {
    startLoading = false;
    return MagazineStep::Fire;
  }
  // Without this test each step of the wait would push the end of the reload further off.
  if (startLoading) return MagazineStep::Reloading;
  shootCount = 1;
  startLoading = true;
  timeOfReloading = now + kReloadSeconds;
  return MagazineStep::StartReload;
}

platform::FirstPersonBody* FireOfficerShot(platform::Component& shooter, const PistolParts& pistol, platform::Vector3 at,
                                           int damage, const char* flashOff) {
  // The last impact's spark goes out first, so a shot that hits the player or nothing shows none.
  if (pistol.spark) pistol.spark->SetActive(false);
  if (pistol.muzellflash) {
    pistol.muzellflash->SetActive(true);
    shooter.CallLater(flashOff, kMuzzleFlashSeconds);
  }
  if (pistol.pistalSound && pistol.pistalSound->isActiveAndEnabled()) pistol.pistalSound->Play();
  platform::Vector3 origin = pistol.bulletPoint ? pistol.bulletPoint->transform().position() : shooter.transform().position();
  auto hit = platform::Physics::Raycast(origin, (at - origin).Normalized(), pistol.distance, pistol.mask,
                                        platform::TriggerMode::Ignore);
  if (!hit) return nullptr;
  if (platform::FirstPersonBody* body = hit->object().GetComponent<platform::FirstPersonBody>()) {
    if (body->hitPoints() >= 1) body->ApplyDamage(damage);
    return body;
  }
  if (pistol.spark) {
    pistol.spark->transform().SetPosition(hit->point);
    pistol.spark->SetActive(true);
  }
  if (pistol.hitSound && pistol.hitSound->isActiveAndEnabled()) pistol.hitSound->Play();
  return nullptr;
}

void FallDead(platform::Engine& engine, platform::NavAgent* agent, platform::Animator* anim) {
  if (agent) {
    // The stop comes before the agent is switched off, because only an active agent is given it.
    if (agent->isActiveAndEnabled()) agent->isStopped = true;
    agent->SetEnabled(false);
  }
  if (anim && anim->controller()) {
    anim->speed = 1;
    anim->SetTrigger(engine.random().Range(1, 3) == 1 ? "Death_1" : "Death_2");
  }
}
