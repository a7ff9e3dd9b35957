// The targets, hostages and pick-ups of the gangster jobs, and the scenery that waits for a gangster's defeat.
#include <cmath>
#include <cstdio>

#include "platform/animator.h"
#include "platform/audio.h"
#include "platform/fps_body.h"
#include "platform/minimap.h"
#include "platform/physics.h"
#include "shell/LevelManager.h"
#include "shell/ReferanceManager.h"
#include "shell/SoundManager.h"
#include "shell/Widgets.h"
#include "story/Destroyable.h"
#include "story/GangsterAlertZone.h"
#include "story/GangsterMissionCheck.h"
#include "story/GangsterNpc.h"
#include "story/GangstersManager.h"
#include "story/Hostage.h"
#include "story/InstructionManager.h"
#include "story/Pickable.h"
#include "story/Quest4.h"
#include "story/QuestsManager.h"
#include "story/WeaponHits.h"
#include "world/BikeManager.h"

namespace {

using platform::Object;

// Seconds handed to waitForEnd once a barrel or the bomb has gone off.
constexpr float kBarrelWait = 5, kBombWait = 3;
constexpr float kBombResetSeconds = 15;
// An index counted from 0, so Quests must hold at least four rows before it is read.
constexpr int kQuestWithDrops = 3;

void RemoveMapItem(Object& o, bool atEndOfFrame) {
  if (auto* item = o.GetComponent<platform::MapItem>()) {
    if (atEndOfFrame)
      item->RemoveAtEndOfFrame();
    else
      item->Remove();
  }
}

void ExplosionSound() {
  if (SoundManager* s = SoundManager::Instance()) s->PlayExplosionSound();
}

// Null when the manager, the player or the body component is missing, so callers must test the
// result.
platform::FirstPersonBody* PlayerBody() {
  ReferanceManager* refs = ReferanceManager::Instance();
  return refs && refs->FirstPersonPlayer ? refs->FirstPersonPlayer->GetComponent<platform::FirstPersonBody>() : nullptr;
}

}  // namespace

// ---- the guards of the kit

void GangsterNpc::Die() {
  // Destruction is not immediate, so a second hit in the same frame could otherwise count one
  // guard twice toward the job.
  if (dead) return;
  dead = true;
  if (GangstersManager* g = GangstersManager::Instance()) g->NpcKilled(object());
  platform::Destroy(object());
}

// ---- destroyable targets

void Destroyable::Take_Damage(float current_damage) {
  // With the default 100 and hits of 40, the value goes 60, 20, -20, and the third hit starts the
  // explosion.
  if (exploded_) return;
  totalDamageValue -= current_damage;
  if (totalDamageValue <= 0) StartExplosion();
}

void Destroyable::StartExplosion() {
  if (exploded_) return;
  // Set before anything else runs, so a repeated call during the effects or the frame before
  // removal does nothing.
  exploded_ = true;
  GangstersManager* g = GangstersManager::Instance();
  // A camera reports to the job just while the Goagi mission runs, and its tag and map item are
  // dealt with before that check. A car, or a camera outside that mission, goes straight to the
  // effects.
  if (DestroyableThing == ObejctType::SecuirtyCam && g && g->isGoagiMissionRunning) {
    object().tag = "Untagged";
    RemoveMapItem(object(), false);
    g->CheckRemainingGuard();
  } else if (DestroyableThing == ObejctType::Barrel) {
    RemoveMapItem(object(), false);
    if (g) g->waitForEnd(kBarrelWait);
  }
  if (explosion_particles)
    for (auto& point : explode_points) {
      if (!point) continue;
      Object& fx = engine().Instantiate(*explosion_particles);
      fx.transform().SetPosition(point->transform().position());
      fx.transform().SetRotation(point->transform().rotation());
      fx.SetActive(true);
    }
  // The list starts with two empty slots, so a target with no wreck assigned leaves nothing
  // behind.
  for (auto& wreck : wrecks) {
    if (!wreck) continue;
    Object& w = engine().Instantiate(*wreck);
    w.transform().SetPosition(transform().position());
    w.transform().SetRotation(transform().rotation());
    w.SetActive(true);
  }
  if (isNearestobject) NeighboursExplode();
  // The sound and the removal come one frame later, after the effects and wrecks are in place.
  StartRoutine(RemoveNextFrame());
}

platform::Routine Destroyable::RemoveNextFrame() {
  co_await platform::NextFrame{};
  ExplosionSound();
  platform::Destroy(object());
}

void Destroyable::NeighboursExplode() {
  for (auto& n : nearestExplodeObjects)
    if (n) n->SendMessage("ShowExplosionEffect");
}

void Destroyable::ShowTimer(float seconds, bool visible) {
  ReferanceManager* refs = ReferanceManager::Instance();
  Object* timer = refs ? refs->bombTimer.get() : nullptr;
  // Without a timer on screen the countdown still runs, just unseen.
  if (!timer) return;
  char text[16];
  // The cast drops any fraction: 5 reads "00:05" and 4.5 reads "00:04".
  std::snprintf(text, sizeof text, "00:%02d", static_cast<int>(seconds));
  widgets::SetText(widgets::Child(timer, 1), text);
  timer->SetActive(visible);
}

void Destroyable::ActivateBomb() {
  if (auto* audio = object().GetComponent<platform::AudioSource>()) audio->Play();
  StartRoutine(Countdown());
}

platform::Routine Destroyable::Countdown() {
  // Starting at 5, the display shows 00:04 after one second and 00:00 after five, and the blast
  // follows at about six.
  co_await platform::RealSeconds{1};
  while (bombTimer > 0) {
    LevelManager* lm = LevelManager::Instance();
    // Real seconds pass even at time scale 0, so a paused game has to be tested for here or the
    // bomb would tick on behind the menu.
    if (!lm || !lm->isGamePaused) bombTimer -= 1;
    ShowTimer(bombTimer, true);
    co_await platform::RealSeconds{1};
  }
  ExplosionSound();
  // A player in the blast loses all his hit points and the bomb is made ready for another try, so
  // this branch neither ends the job nor removes the bomb.
  if (playerInRange) {
    platform::FirstPersonBody* body = PlayerBody();
    // Read before the damage is applied, so the effect appears where the player was hit. Without a
    // body it appears at the bomb.
    platform::Vector3 at = body ? body->position() : transform().position();
    if (body) body->ApplyDamage(body->hitPoints());
    DectivateBomb();
    if (explosion_particles) {
      Object& fx = engine().Instantiate(*explosion_particles);
      fx.transform().SetPosition(at);
      fx.SetActive(true);
    }
    co_return;
  }
  // With the player out of range the blast counts: neighbours are set off, the job's end is
  // scheduled and the bomb is removed.
  RemoveMapItem(object(), false);
  if (isNearestobject) NeighboursExplode();
  if (GangstersManager* g = GangstersManager::Instance()) g->waitForEnd(kBombWait);
  ShowTimer(0, false);
  platform::Destroy(object());
}

void Destroyable::DectivateBomb() {
  // The next try runs from 15 seconds, whatever the first countdown began with.
  bombTimer = kBombResetSeconds;
  ShowTimer(bombTimer, false);
  if (auto* audio = object().GetComponent<platform::AudioSource>()) audio->Stop();
  // A revive keeps the job going, so the bomb must be usable again or its sub-mission could never be finished.
  object().tag = "Usable";
}

// ---- hostages

void Hostage::OnFirstRun() {
  _isPathComplete = false;
  _isWalking = false;
  if (!_animator) _animator = object().GetComponent<platform::Animator>();
  if (!_audioSource) _audioSource = object().GetComponent<platform::AudioSource>();
}

void Hostage::StartAction() {
  if (_animator) _animator->SetBool("isReleased", true);
}

void Hostage::EndAction() {
  // The tag works as a one-time latch: the first call changes it, so a repeated call cannot free
  // the same hostage twice.
  if (object().tag != "Hostage") return;
  object().tag = "Untagged";
  RemoveMapItem(object(), true);
  // Must come before Walk starts, since it picks the first target and sets _isWalking, which
  // Walk's loop tests. With an empty path neither is set here.
  GotoNextPoint();
  if (GangstersManager* g = GangstersManager::Instance()) g->CheckRemainingGuard();
  StartRoutine(Walk());
}

void Hostage::PlaySound() {
  if (_audioSource) _audioSource->Play();
}

void Hostage::GotoNextPoint() {
  if (_currentPath.empty()) return;
  int n = static_cast<int>(_currentPath.size());
  _target = _currentPath[_IndexCounter % n];
  // Choosing the last point ends the walk, so she vanishes on reaching the one before it. With
  // three points and the counter at 0 she walks to points 0 and 1 and is removed when point 2
  // comes up; a single-point path removes her at once.
  if (_IndexCounter % n == n - 1) {
    if (_animator) _animator->SetBool("isWalking", false);
    _isWalking = false;
    _isPathComplete = true;
    platform::Destroy(object());
    return;
  }
  _IndexCounter = (_IndexCounter + 1) % n;
  _isWalking = true;
}

platform::Routine Hostage::Walk() {
  while (_isWalking) {
    co_await platform::RealSeconds{0.1f};
    // The state is tested again because it may have changed during the wait.
    if (!_isWalking || !_target) co_return;
    if (_animator) _animator->SetBool("isWalking", true);
    platform::Vector3 to = _target->transform().position(), at = transform().position();
    // Height is left out, so a point above or below her still counts as reached; the step below
    // keeps her own height too.
    float dx = to.x - at.x, dz = to.z - at.z;
    if (std::sqrt(dx * dx + dz * dz) <= kArrival) GotoNextPoint();
    // GotoNextPoint may just have changed the target or ended the walk, so both are read afresh.
    if (_isWalking && _target) {
      // No animation carries her here, so each step moves her: speed times a frame's real seconds.
      platform::Vector3 next = _target->transform().position();
      transform().SetPosition(platform::Vector3::MoveTowards(at, {next.x, at.y, next.z},
                                                             speed * engine().time().unscaledDeltaTime()));
      // Yaw is measured from the z axis and turned from radians into degrees: a target straight
      // along +x gives 90, one along +z gives 0.
      transform().SetEulerAngles({0, std::atan2(next.x - at.x, next.z - at.z) * 57.29578f, 0});
    }
  }
}

// ---- pick-ups

void Pickable::OnFirstRun() {
  if (isbomb && !bombObj) bombObj = object().GetComponent<Destroyable>();
  ReferanceManager* refs = ReferanceManager::Instance();
  auto* mine = object().GetComponent<platform::Collider>();
  auto* player = refs && refs->FirstPersonPlayer ? refs->FirstPersonPlayer->GetComponent<platform::CapsuleCollider>() : nullptr;
  // Lets the player pass through the item instead of being blocked by it.
  if (mine && player) platform::Physics::IgnoreCollision(*mine, *player);
}

void Pickable::PickUpItem() {
  if (!pickupSound.empty()) platform::AudioSource::PlayClipAtPoint(pickupSound, transform().position(), 0.75f);
  GangstersManager* g = GangstersManager::Instance();
  QuestsManager* quests = QuestsManager::Instance();
  if (g && g->IsMissionRunning()) {
    if (isbomb) {
      // Refuses a second use while the countdown runs, as two countdowns would both lower the same
      // bombTimer. DectivateBomb gives the tag back.
      if (object().tag != "Usable") return;
      // Used in the frame it is shown, before its first run.
      if (!bombObj) bombObj = object().GetComponent<Destroyable>();
      if (bombObj) {
        if (ReferanceManager* refs = ReferanceManager::Instance()) widgets::Show(refs->bombTimer.get(), true);
        bombObj->ActivateBomb();
      }
      object().tag = "Untagged";
    } else {
      RemoveMapItem(object(), false);
      g->PickupSuite();
      object().SetActive(false);
    }
  } else if (quests && quests->isQuestStarted && kQuestWithDrops < static_cast<int>(quests->Quests.size()) &&
             quests->Quests[kQuestWithDrops].questStatus.isStarted) {
    // Outside a gangster job the item counts as a drop of the running quest; if neither is under
    // way, it stays where it is.
    RemoveMapItem(object(), true);
    if (Quest4* quest = Quest4::Instance()) quest->checkRemainingAgent();
    object().SetActive(false);
    platform::Destroy(object());
  }
}

// ---- scenery

void GangsterMissionCheck::Check() {
  GangstersManager* g = GangstersManager::Instance();
  Gangster* row = g ? g->Row(checkForGangster) : nullptr;
  // This hides and never shows again. Since the check also runs on enabling, scenery switched back
  // on after the defeat is hidden once more.
  if (row && row->gangsterStatus.isCompleted) object().SetActive(false);
}

// ---- the yard's alert

void GangsterAlertZone::OnTriggerEnter(platform::Collider& other) {
  GangstersManager* g = GangstersManager::Instance();
  BikeManager* bikes = BikeManager::Instance();
  if (!g || !g->isGoagiMissionRunning || !bikes || !bikes->isPlayeronBike) return;
  Object* ridden = bikes->CurrentDrivenBike.driveableBike.get();
  platform::Rigidbody* body = other.attachedRigidbody();
  // The collider may sit on the bike itself or on a part that belongs to the bike's rigidbody.
  // Anything else entering while the player rides is ignored.
  if (!ridden || (&other.object() != ridden && !(body && &body->object() == ridden))) return;
  if (InstructionManager* im = InstructionManager::Instance()) im->ShowInstruction(kGetOffBikeText, 0, false);
}

// ---- weapon hits

bool GangsterWeaponHit(Object& hit, float damage) {
  // One hit kills a guard whatever the damage. The result tells the caller whether the hit
  // counted, so a dead guard or an exploded target gives false.
  if (auto* npc = hit.GetComponent<GangsterNpc>()) {
    if (npc->dead) return false;
    npc->Die();
    return true;
  }
  // Just these two tags take weapon damage, so a bomb tagged "Usable" is not worn down here
  // although it is a Destroyable.
  if (hit.tag != "SecurityCam" && hit.tag != "Barrel_explode") return false;
  auto* target = hit.GetComponent<Destroyable>();
  if (!target || target->exploded()) return false;
  target->Take_Damage(damage);
  return true;
}
