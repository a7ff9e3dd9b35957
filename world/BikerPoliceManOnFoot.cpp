/*
 * Plays the police rider while he is off his bike. OnFrame picks a state from the range, house,
 * arrest and cut-scene flags, then has him shoot, run after the player or walk to the get-on
 * point. _startChase opens and closes an outing: the end of the getting-off animation sets it,
 * reaching the bike clears it, and OnFrame does nothing without it. The arrest, range changes,
 * standing up and the delayed reset run as later calls by name. His bike and the decider that
 * swaps him on and off it are looked up among his parents.
 */
#include "world/BikerPoliceManOnFoot.h"

#include "platform/animator.h"
#include "platform/audio.h"
#include "platform/fps_body.h"
#include "platform/minimap.h"
#include "platform/nav.h"
#include "platform/random.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "shell/EventManager.h"
#include "shell/LevelManager.h"
#include "shell/ReferanceManager.h"
#include "shell/SoundManager.h"
#include "story/CutSceneManager.h"
#include "world/BikeManager.h"
#include "world/BikerPoliceBehaviour.h"
#include "world/PoliceManOnFootDecider.h"
#include "world/PoliceManager.h"
#include "world/PoliceShot.h"

using platform::Vector3;
using S = PoliceGenralStates;

namespace {
bool CutSceneRunning() { return CutSceneManager::IsCutSceneRunning(); }
bool MapFullScreen() {
  platform::Minimap* map = platform::Minimap::Main();
  return map && map->fullScreen;
}
// The rider's fourth child carries his body, hidden while he searches the player.
constexpr int kBodyChild = 3;
}  // namespace

// ---- parts

BikerPoliceBehaviour* BikerPoliceManOnFoot::Bike() const {
  return object().GetComponentInParent<BikerPoliceBehaviour>();
}

PoliceManOnFootDecider* BikerPoliceManOnFoot::Decider() const {
  return object().GetComponentInParent<PoliceManOnFootDecider>();
}

// Without a controller there are no parameters to set, so the write is skipped.
void BikerPoliceManOnFoot::SetBool(const char* name, bool value) {
  if (platform::Animator* a = myAnimator.get(); a && a->controller()) a->SetBool(name, value);
}

// The drawn and the holstered pistol swap, so one of them shows at a time; either may be unset.
void BikerPoliceManOnFoot::ShowPistolDrawn(bool drawn) {
  if (pistolInHands) pistolInHands->SetActive(drawn);
  if (pistolInPocket) pistolInPocket->SetActive(!drawn);
}

void BikerPoliceManOnFoot::ShowBody(bool show) {
  if (platform::Transform* body = transform().ChildOrNull(kBodyChild))
    if (auto* r = body->object().GetComponent<platform::Renderer>()) r->SetEnabled(show);
}

// Falls back on the rider's own position when no player is set, so callers need no null check.
Vector3 BikerPoliceManOnFoot::PlayerPosition() const {
  return playerTransform ? playerTransform->transform().position() : transform().position();
}

// The first child is turned after its parent, because turning the parent carries the child along
// and would spoil a direction set earlier.
void BikerPoliceManOnFoot::LookAtPlayer() {
  const Vector3 p = PlayerPosition();
  transform().LookAtHorizontally(p);
  if (platform::Transform* first = transform().ChildOrNull(0)) first->LookAtHorizontally(p);
}

// ---- lifecycle

void BikerPoliceManOnFoot::OnEnabled() {
  // One handler per rider, however often he gets off.
  if (!*subscribed_) {
    EM_ADD(EventManager::TogglePause, TogglePause);
    *subscribed_ = true;
  }
  SetUp();
}

void BikerPoliceManOnFoot::OnDisabled() {
  // The flag pairs each removal with an earlier subscription; clearing it lets the next enabling
  // subscribe again.
  if (!*subscribed_) return;
  EM_REMOVE(EventManager::TogglePause, TogglePause);
  *subscribed_ = false;
}

// Serves both enabling and Revive. Health and _isDie are reset in either case, and myState tells
// the two apart: a rider still marked Dead gets his agent back, idles and keeps his chase flags,
// so OnFrame carries on with the outing he fell in. Any other rider starts with the chase off and
// waits for the getting-off animation to end.
void BikerPoliceManOnFoot::SetUp() {
  PoliceManager* police = PoliceManager::Instance();
  // Without a police manager this makes 10 + 5 = 15.
  currentDamage = (police ? police->PoliceGunDamage() : 10) + kExtraDamage;
  if (pistolInHands) pistolInHands->SetActive(false);
  _isDie = false;
  health = kFullHealth;
  if (ReferanceManager* refs = ReferanceManager::Instance()) playerTransform = refs->FirstPersonPlayer;
  agent = object().GetComponent<platform::NavAgent>();
  if (!myAnimator) myAnimator = object().GetComponent<platform::Animator>();
  if (myState == S::Dead) {
    if (platform::NavAgent* a = agent.get()) a->SetEnabled(true);
    SetBool("isAttack", false);
    SetBool("Idle", true);
    return;
  }
  _startChase = false;
  _arrested = false;
  _chaseAfterGettingOnBike = true;
}

// ---- every frame

void BikerPoliceManOnFoot::OnFrame() {
  LevelManager* lm = LevelManager::Instance();
  BikerPoliceBehaviour* bike = Bike();
  if (_isDie || !lm || lm->isGamePaused || !_startChase || !bike) return;

  // The checks run from weakest to strongest, each overriding the one before: range, house,
  // arrest, cut-scene. A player in range but inside a house therefore sends the rider back to his
  // bike.
  if (_playerInRange) {
    // Shooting needs all three: the player has attacked, holds a weapon and is not on a bike.
    // Otherwise a player in range is chased on foot.
    const bool armedAttacker = bike->attackedByPlayer && lm->isPlayerHoldWeapon && !lm->IsPlayerOnBike();
    myState = armedAttacker ? S::Attacking : S::ChasingOnFoot;
  } else {
    myState = S::Wondering;
    // The flag is handed to the decider once he is back on the bike: true when the player got away
    // or is in a house, false after a search or in a cut-scene.
    _chaseAfterGettingOnBike = true;
  }
  if (lm->isPlayerInHouse) {
    myState = S::Wondering;
    _chaseAfterGettingOnBike = true;
  }
  if (_arrested) {
    myState = S::Wondering;
    _chaseAfterGettingOnBike = false;
  }
  // Returns before the switch, so neither shooting nor a new arrest can start during a cut-scene.
  if (CutSceneRunning()) {
    myState = S::Wondering;
    _chaseAfterGettingOnBike = false;
    ReturnToBike();
    return;
  }

  platform::NavAgent* a = agent.get();
  switch (myState) {
    case S::Attacking:
      ShowPistolDrawn(true);
      LookAtPlayer();
      ApplyShootState();
      return;
    case S::ChasingOnFoot: {
      // The switch to running is made once, on leaving the shooting stance, and not in every frame
      // of the chase.
      if (platform::Animator* an = myAnimator.get(); an && an->controller() && an->GetBool("isAttack")) {
        an->SetBool("isAttack", false);
        an->SetBool("Running", true);
      }
      if (a && a->isActiveAndEnabled()) {
        // ApplyShootState stops the agent, so a chase that follows shooting has to release it.
        a->isStopped = false;
        a->stoppingDistance = 0;
      }
      ShowPistolDrawn(false);
      // Asked again each frame, since the player may get on or off a bike during the chase.
      _target = bike->GetActivePlayer();
      platform::Object* target = _target.get();
      if (target && a && a->isActiveAndEnabled()) a->SetDestination(target->transform().position());
      // An arrest is asked for within 3 m, but ArrestPlayer measures again 1.5 s later with the
      // tighter 2 m. A player who has moved off by then is not searched, and the chase can ask
      // again.
      PoliceManager* police = PoliceManager::Instance();
      // One arrest at a time: it is asked for once, not in every frame the player stays near.
      if (target && police && police->canSearchNow &&
          Vector3::Distance(target->transform().position(), transform().position()) < kArrestReach &&
          !IsCallPending(kArrestPlayer))
        CallLater(kArrestPlayer, kArrestDelay);
      return;
    }
    // Only Wondering gets here, as the checks above leave one of three states.
    default:
      ReturnToBike();
      return;
  }
}

// Does nothing while the agent is off, so a caller that needs him to walk must switch the agent on
// first.
void BikerPoliceManOnFoot::HeadForBike() {
  platform::NavAgent* a = agent.get();
  if (!a || !a->isActiveAndEnabled()) return;
  a->isStopped = false;
  a->stoppingDistance = 0;
  if (myBikePoint) a->SetDestination(myBikePoint->transform().position());
}

// Runs each frame until he is within 1 m of the get-on point; without such a point he never counts
// as arrived.
void BikerPoliceManOnFoot::ReturnToBike() {
  ShowPistolDrawn(false);
  SetBool("isAttack", false);
  SetBool("Running", true);
  HeadForBike();
  if (!myBikePoint || Vector3::Distance(myBikePoint->transform().position(), transform().position()) > kGetOnReach)
    return;
  // The agent and the capsule stay off while he rides; GettingOffTheBikeAnimCompleted switches
  // both on again.
  if (platform::NavAgent* a = agent.get()) a->SetEnabled(false);
  if (auto* capsule = object().GetComponent<platform::CapsuleCollider>()) capsule->SetEnabled(false);
  GetOnBike();
}

void BikerPoliceManOnFoot::GetOnBike() {
  // He acts again only once he gets off next time.
  _startChase = false;
  if (PoliceManOnFootDecider* decider = Decider()) decider->GobackToBikeForWondering();
}

// ---- getting off and on

void BikerPoliceManOnFoot::GettingOffTheBikeAnimCompleted() {
  if (PoliceManOnFootDecider* decider = Decider()) decider->GotOff();
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayPoliceAlartSound();
  if (platform::NavAgent* a = agent.get()) {
    a->SetEnabled(true);
    PoliceManager* police = PoliceManager::Instance();
    // Twice the level's running speed, or 2 * 4 = 8 without a police manager.
    a->speed = 2 * (police ? police->PoliceManRunningSpeed() : 4);
  }
  if (auto* capsule = object().GetComponent<platform::CapsuleCollider>()) capsule->SetEnabled(true);
  // With root motion off the clips no longer move him, which leaves his position to the agent.
  if (platform::Animator* an = myAnimator.get()) an->applyRootMotion = false;
  SetBool("Running", true);
  // From here on OnFrame acts for him.
  _startChase = true;
}

void BikerPoliceManOnFoot::GettingOnTheBikeAnimCompleted() {
  if (platform::Animator* an = myAnimator.get()) an->applyRootMotion = false;
  if (PoliceManOnFootDecider* decider = Decider()) decider->GotOn(_chaseAfterGettingOnBike);
}

// ---- shooting

void BikerPoliceManOnFoot::ApplyShootState() {
  // This only holds him in place and steps the fire and reload animation; the shots come from
  // Attack, an animation event, which also counts them in shootCount.
  if (CutSceneRunning()) return;
  if (platform::NavAgent* a = agent.get(); a && a->isActiveAndEnabled()) a->isStopped = true;
  StepMagazineAnimation(shootCount, _timeOfRealoaing, startLoading, static_cast<float>(engine().time().time()),
                        [this](const char* name, bool v) { SetBool(name, v); });
}

void BikerPoliceManOnFoot::Attack() {
  if (_isDie || MapFullScreen() || CutSceneRunning()) return;
  SetBool("isLoading", false);
  ++shootCount;
  platform::FirstPersonBody* body =
      FireOfficerShot(*this, {spark.get(), muzellflash.get(), bulletPoint.get(), pistalSound.get(), hitSound.get(),
                              distance, mask},
                      PlayerPosition(), currentDamage, kFalseMazel);
  // No body hit, or a player with hit points left, keeps him shooting.
  if (!body || body->hitPoints() > 0) return;
  // The player is down: the rider puts his pistol away and goes back to his bike.
  SetBool("Running", true);
  if (pistolInHands) pistolInHands->SetActive(false);
  // Must come before HeadForBike, which ignores a disabled agent.
  if (platform::NavAgent* a = agent.get()) a->SetEnabled(true);
  HeadForBike();
}

void BikerPoliceManOnFoot::FalseMazel() {
  if (muzellflash) muzellflash->SetActive(false);
}

// ---- the arrest

void BikerPoliceManOnFoot::ArrestPlayer() {
  platform::Object* target = _target.get();
  if (_isDie || !target || Vector3::Distance(target->transform().position(), transform().position()) > kSearchReach)
    return;
  LevelManager* lm = LevelManager::Instance();
  // A paused game plays no search; he tries again once play goes on.
  if (!lm || lm->isGamePaused) return;
  CancelCall(kArrestPlayer);
  // Holds OnFrame still during the search; MakePlayerFunctional sets the flag again when the scene
  // ends.
  _startChase = false;
  _arrested = false;
  ShowBody(false);
  if (pistolInHands) pistolInHands->SetActive(false);
  if (pistolInPocket) pistolInPocket->SetActive(false);
  if (platform::NavAgent* a = agent.get(); a && a->isActiveAndEnabled()) a->isStopped = true;
  SetBool("Running", false);
  if (CutSceneRunning() || MapFullScreen()) {
    lm->TogglePlayerControlUI(false, false, false, false, true);
    ReferanceManager* refs = ReferanceManager::Instance();
    if (refs && refs->PlayerCamera) {
      platform::Transform& camera = refs->PlayerCamera->transform();
      // Aiming at the camera's own height turns it towards the rider without tilting it up or
      // down.
      Vector3 me = transform().position();
      camera.LookAt({me.x, camera.position().y, me.z});
    }
    return;
  }
  // Read before the player is taken off his bike, so the scene is placed where he was stopped.
  const Vector3 at = target->transform().position();
  const Vector3 facing = target->transform().eulerAngles();
  if (lm->IsPlayerOnBike())
    if (BikeManager* bikes = BikeManager::Instance()) bikes->PlayerGetoutFromBike();
  MeshesOnOFF(false);
  if (CutSceneManager* cs = CutSceneManager::Instance()) {
    // The scene may outlast the rider; the reference is tested at its end instead of a bare
    // pointer being used.
    platform::Ref<BikerPoliceManOnFoot> self = this;
    cs->PlayDealerCheckingDrugsCutScene(at, facing, [self] {
      if (self) self->MakePlayerFunctional();
    });
  }
}

void BikerPoliceManOnFoot::MakePlayerFunctional() {
  LevelManager* lm = LevelManager::Instance();
  // After a game over nothing is given back: controls and meshes stay as they are.
  if (!lm || lm->isGameOver) return;
  MeshesOnOFF(true);
  if (!CutSceneRunning()) lm->TogglePlayerControlUI(true, true, true, false, false);
  // Both flags together mean walk back: the first lets OnFrame run, the second forces Wondering
  // there, so he does not chase the player he has just searched.
  _startChase = true;
  _arrested = true;
  ShowBody(true);
  ShowPistolDrawn(false);
  SetBool("Running", true);
  HeadForBike();
}

// ---- range, damage, pause

void BikerPoliceManOnFoot::TogglePlayerInRange(bool _value) {
  CallLater(_value ? kPlayerInRangeTrue : kPlayerInRangeFalse, kRangeDelay);
}

void BikerPoliceManOnFoot::PlayerInRangeFalse() {
  _playerInRange = false;
  // A killed rider stands up only after the player has left his range: 0.5 s until the change
  // counts, then 5 s more.
  if (_isDie) CallLater(kRevive, kStandUpSeconds);
}

void BikerPoliceManOnFoot::Take_Damage(Vector3, int damage) {
  if (_isDie) return;
  myState = S::Attacking;
  // Even a hit he survives marks the bike as attacked, which is what lets OnFrame choose shooting
  // over chasing.
  if (BikerPoliceBehaviour* bike = Bike()) bike->attackedByPlayer = true;
  health -= damage;
  if (PoliceManager* police = PoliceManager::Instance()) police->isPlayerShootOnPolice = true;
  LookAtPlayer();
  if (health > 0) return;
  // A fallen rider must not glide on along his path; SetUp switches the agent on again when he
  // stands up.
  if (platform::NavAgent* a = agent.get()) a->SetEnabled(false);
  _isDie = true;
  if (platform::Animator* an = myAnimator.get(); an && an->controller()) {
    an->speed = 1;
    an->SetTrigger(engine().random().Range(1, 3) == 1 ? "Death_1" : "Death_2");
  }
  // SetUp reads this state to tell standing up from a fresh start.
  myState = S::Dead;
}

void BikerPoliceManOnFoot::TogglePause(bool isPaused) {
  // Resuming also releases a rider who was shooting; ApplyShootState stops him again in the next
  // frame.
  if (platform::NavAgent* a = agent.get(); a && a->isActiveAndEnabled()) a->isStopped = isPaused;
  if (platform::Animator* an = myAnimator.get()) an->SetEnabled(!isPaused);
}

void BikerPoliceManOnFoot::SetPoliceNormal() {
  // A rider on his bike is hidden, and his calls with him: he is set back at once.
  if (!isActiveAndEnabled()) {
    MakeNormal();
    return;
  }
  CallLater(kMakeNormal, kNormalDelay);
}

void BikerPoliceManOnFoot::MakeNormal() {
  myState = S::Wondering;
  _playerInRange = false;
  _startChase = false;
  _arrested = false;
  _chaseAfterGettingOnBike = false;
  // A rider left standing off his bike would stand there for good, and his bike with him: he walks back to it.
  PoliceManOnFootDecider* decider = Decider();
  // Uses the same pair of flags as the end of a search. A dead rider is left lying.
  if (isActiveAndEnabled() && !_isDie && decider && decider->isPoliceManOnFoot) {
    _startChase = true;
    _arrested = true;
  }
}

void BikerPoliceManOnFoot::MeshesOnOFF(bool flag) {
  for (platform::Renderer* r : object().GetComponentsInChildren<platform::Renderer>(true)) r->SetEnabled(flag);
}
