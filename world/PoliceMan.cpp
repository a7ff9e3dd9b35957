/*
 * Runs one officer of a police pair: patrol, chase, search, shooting, arrest and revival. OnFrame
 * gathers what the officer sees, lets DecideState choose currentState and carries that state out;
 * OnAfterFrame then fits speed and animation to it. The pair shares its crime point, search
 * permission and alert sound through the PoliceGroup held by PoliceManager, so a change made by
 * one officer also steers its partner. Crime reports go out through EventManager, which also calls
 * the officer's handlers, and delayed steps run by name through CallLater.
 */
#include "world/PoliceMan.h"

#include <algorithm>

#include "platform/animator.h"
#include "platform/audio.h"
#include "platform/fps_body.h"
#include "platform/minimap.h"
#include "platform/nav.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "shell/AnalyticsEventManager.h"
#include "shell/EventManager.h"
#include "shell/LevelManager.h"
#include "shell/ReferanceManager.h"
#include "shell/SoundManager.h"
#include "story/CutSceneManager.h"
#include "story/MissionManager.h"
#include "story/QuestsManager.h"
#include "world/BikeManager.h"
#include "world/BikerPoliceBehaviour.h"
#include "world/BikerPoliceManager.h"
#include "world/GenralFieldOfView.h"
#include "world/InputControl.h"
#include "world/PoliceManager.h"
#include "world/PoliceShot.h"

using platform::Vector3;

namespace {
constexpr const char* kDialogShownPref = "isConfigrationDialogShown";
constexpr const char* kCopsTitle = "THE COPS";
constexpr int kBumpArrestEvent = 46;
const platform::Color kIconNormal{1, 1, 1, 1};
const platform::Color kIconDimmed{1, 1, 1, 0.4f};

bool CutSceneRunning() { return CutSceneManager::IsCutSceneRunning(); }
// Like its neighbours, this answers no while its manager is missing.
bool QuestStarted() {
  QuestsManager* q = QuestsManager::Instance();
  return q && q->isQuestStarted;
}
bool MissionStarted() {
  MissionManager* m = MissionManager::Instance();
  return m && m->isMissionStarted;
}
bool CanSearchNow() {
  PoliceManager* p = PoliceManager::Instance();
  return p && p->canSearchNow;
}
}  // namespace

// ---- small helpers

float PoliceMan::GameClock() const { return static_cast<float>(engine().time().time()); }

// Without a player the officer's own position stands in, so distances to the player come out as 0.
Vector3 PoliceMan::PlayerPosition() const {
  platform::Object* player = playerTransform.get();
  return player ? player->transform().position() : transform().position();
}

bool PoliceMan::SeesPlayer() const { return View && View->IsPlayerInView; }

// Sight is tested first, so _isPlayerInrange, which can end a search as a side effect, runs only
// while the player is out of view.
bool PoliceMan::NoticesPlayer() { return SeesPlayer() || _isPlayerInrange(); }

// Only changes reach the animator: its parameter lookups are not free, and most frames change nothing.
void PoliceMan::SetAnimatorBool(const char* name, bool value) { SetAnimatorFloat(name, value ? 1.0f : 0.0f); }

void PoliceMan::SetAnimatorFloat(const char* name, float value) {
  platform::Animator* a = anim.get();
  if (!a || !a->controller()) return;
  AnimatorValues& known = *animatorValues_;
  // The cache keeps a view of the name and no copy, so callers must pass text that outlives the
  // officer, such as a literal.
  const std::string_view key(name);
  AnimatorValue* cached = nullptr;
  // The first pass compares addresses only, which is enough when the same literal comes back. The
  // second compares characters and finds the same name held at another address.
  for (std::size_t i = 0; i < known.count && !cached; ++i)
    if (known.values[i].name.data() == name) cached = &known.values[i];
  for (std::size_t i = 0; i < known.count && !cached; ++i)
    if (known.values[i].name == key) cached = &known.values[i];
  if (cached && cached->value == value) return;
  // With the table full, a new name is still sent to the animator below; it is just not remembered
  // and so goes out on each call.
  if (cached)
    cached->value = value;
  else if (known.count < known.values.size())
    known.values[known.count++] = {key, value};
  // This one parameter is a float in the animator; the others arrive here as 0 or 1 and are sent
  // as bools.
  if (std::string_view(name) == "isPlayerHaveWeapon") a->SetFloat(name, value);
  else a->SetBool(name, value != 0);
}

// The two pistols are opposites, so the weapon is seen either in the hand or in the pocket.
void PoliceMan::ShowPistolDrawn(bool drawn) {
  if (pistolInHands) pistolInHands->SetActive(drawn);
  if (pistolInPocket) pistolInPocket->SetActive(!drawn);
}

void PoliceMan::SetIconDimmed(bool dimmed) {
  if (platform::MapItem* icon = _icon.get()) icon->color = dimmed ? kIconDimmed : kIconNormal;
}

// ---- lifecycle

void PoliceMan::Subscribe() {
  // One set of handlers per officer, whatever enables it how often.
  if (*subscribed_) return;
  EM_ADD(EventManager::TogglePause, TogglePause);
  EM_ADD(EventManager::InformCrimeToPolice, CrimeHappens);
  EM_ADD(EventManager::DrugTransactionHappens, DrugTransactionHappens);
  EM_ADD(EventManager::PlayerEnterExitFromHouse, PlayerToggleHouse);
  *subscribed_ = true;
}

void PoliceMan::Unsubscribe() {
  if (!*subscribed_) return;
  EM_REMOVE(EventManager::TogglePause, TogglePause);
  EM_REMOVE(EventManager::InformCrimeToPolice, CrimeHappens);
  EM_REMOVE(EventManager::DrugTransactionHappens, DrugTransactionHappens);
  EM_REMOVE(EventManager::PlayerEnterExitFromHouse, PlayerToggleHouse);
  *subscribed_ = false;
}

// A mark left from before the disable would keep IsPlayerSuspecious from starting the forget
// routine again, so it is cleared before SetUp.
void PoliceMan::OnEnabled() {
  Subscribe();
  // Hiding the officer ended its routines: the forget routine and the search no longer run.
  _isMakingSuspeciousOff = false;
  _searchingProcess = {};
  SetUp();
}

void PoliceMan::OnDisabled() {
  Unsubscribe();
  if (platform::MapItem* icon = _icon.get()) icon->ShowIcon(false);
}

// Take_Damage leaves the handlers subscribed, so coming back to life needs SetUp alone.
void PoliceMan::Revive() { SetUp(); }

void PoliceMan::SetUp() {
  PoliceManager* police = PoliceManager::Instance();
  UpdatePoliceWalkPointsParent();
  _icon = object().GetComponent<platform::MapItem>();
  _prevPosition = transform().position();
  _isDie = false;
  health = kFullHealth;
  if (police) police->CrimePointChecked(policeGroupNumber, policeManIdentityNumber);
  if (police) {
    // Has to be read before ReadLevelTuning, which takes this distance as the lower bound of
    // _checkingDistance.
    supportingPersonStoppingDistance = police->supportingPersonStoppingDistance;
    if (PoliceGroup* pair = police->Group(policeGroupNumber)) {
      // ChasePlayer lowers the first flag when the player escapes by bike, PlayAlart the second
      // after its sound; an officer that starts afresh raises both for the pair.
      pair->canStartSearching = true;
      pair->canPlayAlart = true;
    }
  }
  agent = object().GetComponent<platform::NavAgent>();
  anim = object().GetComponentInChildren<platform::Animator>(true);
  myTransform = &transform();
  if (platform::NavAgent* a = agent.get(); a && a->isActiveAndEnabled()) a->isStopped = false;
  walkingObjects.Clear();
  ReadLevelTuning();
  // The animator starts afresh, so remembered values no longer count; kept, they would swallow the
  // "Walking" set just below.
  animatorValues_->count = 0;
  if (platform::Animator* a = anim.get(); a && a->controller()) {
    a->Play("Idle");
    SetAnimatorBool("Walking", true);
    a->speed = speed;
  }
  if (platform::NavAgent* a = agent.get()) a->speed = speed;
  if (ReferanceManager* refs = ReferanceManager::Instance()) {
    playerTransform = refs->FirstPersonPlayer;
    playerInput = refs->FirstPersonPlayer ? refs->FirstPersonPlayer->GetComponent<InputControl>() : nullptr;
  }
  if (police) {
    const PoliceGroup* pair = police->Group(policeGroupNumber);
    // Swaps 0 and 1. In a pair that has only officer 0, the partner index 1 is out of range and
    // the reference stays empty.
    int partner = (policeManIdentityNumber + 1) % 2;
    otherPoliceMan = pair && partner < static_cast<int>(pair->PoliceMan.size()) ? pair->PoliceMan[partner]
                                                                                 : platform::Ref<platform::Object>();
  }
  if (platform::NavAgent* a = agent.get()) a->SetEnabled(true);
  // Replaces the index drawn in UpdatePoliceWalkPointsParent; GotoNextPoint then heads for a
  // neighbour of this node.
  currentWonderPointIndex = engine().random().Range(0, 3);
  GotoNextPoint();
  if (platform::MapItem* icon = _icon.get()) icon->ShowIcon(true);
}

void PoliceMan::UpdatePoliceWalkPointsParent() {
  PoliceManager* police = PoliceManager::Instance();
  if (!police) return;
  platform::Random& random = engine().random();
  if (policeGroupNumber <= 2) {
    platform::Object* east = police->policeManWalkPointsParent.get();
    int n = east ? east->transform().childCount() : 0;
    int level = police->LevelNumber();
    int area = 0;
    // At level 3 group 0 walks area 2 and group 1 area 1, so the two keep apart, while group 2
    // draws an area. At level 1 group 0 has area 0 and group 1 draws as well.
    if (policeGroupNumber == 0) area = level <= 1 ? 0 : level - 1;
    else if (policeGroupNumber == 1 && level >= 2) area = level - 2;
    else area = random.Range(1, n);
    // The walk data is checked at load to hold an area per level; a shorter table keeps to its last area.
    area = std::clamp(area, 0, std::max(n - 1, 0));
    platform::Transform* chosen = east ? east->transform().ChildOrNull(area) : nullptr;
    wonderPointParent = chosen ? &chosen->object() : nullptr;
  } else {
    wonderPointParent = police->police2ManWalkPointsParent;
  }
  currentWonderPointIndex = random.Range(1, 3);
}

// ---- walking

void PoliceMan::GotoNextPoint() {
  platform::Object* area = wonderPointParent.get();
  if (!area) return;
  platform::Object* pick =
      PickNextWonderNode(area->transform(), currentWonderPointIndex, walkingObjects, engine().random());
  if (!pick) return;
  currentWonderPointIndex = pick->transform().GetSiblingIndex();
  if (PoliceManager* police = PoliceManager::Instance())
    police->DestinationChanges(policeGroupNumber, policeManIdentityNumber, currentWonderPointIndex);
  wonderPoint = pick;
  // The walk back to the partner is over; left set, this flag would make OnFrame pick another node
  // on every frame.
  _forGroupWalk = false;
  // Kept beside the agent's own destination, because OnAfterFrame sends it again and walks
  // straight at it when there is no path.
  _target = pick->transform().position();
  if (platform::NavAgent* a = agent.get()) a->SetDestination(_target);
}

// ---- every frame

void PoliceMan::OnFrame() {
  if (_isDie) return;
  PoliceManager* police = PoliceManager::Instance();
  LevelManager* lm = LevelManager::Instance();
  if (!police || !lm) return;
  CutSceneManager* cs = CutSceneManager::Instance();
  const bool sees = SeesPlayer();

  // Stands above the cut-scene return further down, so it also works during one. The flag lets the
  // sound, the pause and the delayed arrest happen once, while the shooting pose is applied on
  // each frame that sees the player.
  if (cs && cs->isInformerCutSceneRunning && sees && lm->isPlayerAlive) {
    if (!_thingsDoneToArrestPlayerDuringInformerMission) {
      if (SoundManager* s = SoundManager::Instance()) s->PlayPoliceFrezeSound();
      CallLater(kArrestThePlayer, 1);
      cs->PauseInformarCutScene();
      _thingsDoneToArrestPlayerDuringInformerMission = true;
    }
    ApplyShootState();
  }

  // The flag belongs to PoliceManager, so the first officer to see the player shows the hint and
  // the others do not repeat it.
  if (police->canShowConfigrationDialog && sees && !lm->IsAnyPopUpVisible()) {
    police->canShowConfigrationDialog = false;
    engine().prefs().SetInt(kDialogShownPref, 1);
    lm->ConfigureNewLookDialog(lm->textForAvoidPolice, kCopsTitle,
                               LevelManagerShell::Actions{[lm] { lm->HideNewLookConfigrationPanel(); }}, std::nullopt,
                               std::nullopt, true, false, false);
    if (SoundManager* s = SoundManager::Instance()) s->PlayCorrectPanelSound();
  }

  if (sees) {
    // Dealing in sight is a crime and is reported below. A supplier or NPC in view is only
    // suspicious, and not during a mission, quest or cut-scene.
    if (lm->isPlayerDealingDrugs) {
      _isPlayerDoingCrime = true;
    } else if (View && (View->IsSupplierInView || View->IsNpcInView) && !MissionStarted() && !QuestStarted() &&
               !CutSceneRunning() && police->canSearchNow) {
      _isPlayerSuspecious = true;
    }
  }

  // What was noticed above is kept through the cut-scene and acted on in the first frame after it.
  if (CutSceneRunning()) return;

  // While the dealing stays in view the flag comes back each frame, so the report is renewed with
  // the player's latest position.
  if (_isPlayerDoingCrime) {
    _isPlayerDoingCrime = false;
    EventManager::CallCrimeHappen(PlayerPosition());
  }

  platform::NavAgent* a = agent.get();
  _isHeldBySearch = false;
  // An officer of the searching pair that has come near its person halts, and DecideState is
  // skipped, so currentState stays as it was until the search is complete or the person moves off.
  if (!police->isPeopleSearchComplete && police->searchingGroupNumber == policeGroupNumber) {
    platform::Object* person = personForchecking();
    if (person && Vector3::Distance(person->transform().position(), transform().position()) <
                      supportingPersonStoppingDistance) {
      _isHeldBySearch = true;
      if (a) a->isStopped = true;
      SetAnimatorBool("Walking", false);
      SetAnimatorBool("Checking", false);
      SetAnimatorBool("Running", false);
      if (platform::Animator* an = anim.get()) an->speed = 1;
      if (a) a->ResetPath();
      return;
    }
  }

  // Lifts the halt of the block above once its conditions no longer hold.
  if (a && a->isActiveAndEnabled()) a->isStopped = false;
  if (platform::Animator* an = anim.get()) an->SetEnabled(true);
  DecideState();
  PoliceGroup* pair = police->Group(policeGroupNumber);
  if (pair && !pair->isCrimeAreaChecked) ComfirmAreaChecked();

  switch (currentState) {
    case PoliceManStates::DefaultState: {
      if (isTest) {
        // Test mode: the officer holds while it shows "Idle", and the animation follows how far it moved since the
        // last frame.
        if (platform::Animator* an = anim.get(); an && a && an->controller() && an->IsInState("Idle"))
          a->isStopped = true;
        Vector3 now = transform().position();
        bool moving = Vector3::Distance(now, _prevPosition) > 1e-4f;
        SetAnimatorBool("Walking", moving);
        if (!moving)
          if (platform::Animator* an = anim.get(); an && an->controller() && !an->IsInState("Idle")) an->Play("Idle");
        _prevPosition = now;
      }
      platform::Object* partner = otherPoliceMan.get();
      // When the pair has drifted apart the follower walks to its partner and the leader keeps its
      // own way. Both raise _forGroupWalk, so each takes a new node as soon as it finds the gap
      // closed.
      if (partner && Vector3::Distance(partner->transform().position(), transform().position()) > kPairSpacing) {
        if (!isLeader) {
          _target = partner->transform().position();
          if (a) a->SetDestination(_target);
        }
        _forGroupWalk = true;
      } else if (_forGroupWalk || (a && a->hasPath() && a->remainingDistance() < kArrival)) {
        GotoNextPoint();
      }
      break;
    }
    case PoliceManStates::SearchingLocationState:
      GoForLocationSearch();
      break;
    case PoliceManStates::SearchingPeopleState:
      StartSearching();
      break;
    case PoliceManStates::ShootState:
      ApplyShootState();
      break;
    case PoliceManStates::PoliceChaseStat:
    case PoliceManStates::GoForArrest:
    case PoliceManStates::FindPlayer:
      ChasePlayer();
      break;
  }

  // This has the last word on the pistol: DecideState draws it only while searching is allowed,
  // but a shooting officer needs it either way. The remaining states keep what DecideState chose.
  if (currentState == PoliceManStates::ShootState) ShowPistolDrawn(true);
  else if (currentState == PoliceManStates::DefaultState) ShowPistolDrawn(false);
}

// Causes are tried by rank: a weapon in the player's hand, then suspicion, then an open crime
// point, else patrol. While canSearchNow is false a choice made here falls back to DefaultState,
// except for shooting.
void PoliceMan::DecideState() {
  PoliceManager* police = PoliceManager::Instance();
  LevelManager* lm = LevelManager::Instance();
  if (!police || !lm) return;
  const bool canSearch = police->canSearchNow;
  float weapon = 0;
  SetAnimatorFloat("isPlayerHaveWeapon", 0);
  PoliceGroup* pair = police->Group(policeGroupNumber);
  // A running quest switches the weapon rule off, and the officer is then judged by the lower
  // causes.
  if (NoticesPlayer() && lm->isPlayerHoldWeapon && !QuestStarted()) {
    if (canSearch) {
      weapon = 1;
      SetAnimatorFloat("isPlayerHaveWeapon", 1);
    }
    currentState = police->isPlayerShootOnPolice ? PoliceManStates::ShootState
                   : canSearch                  ? PoliceManStates::GoForArrest
                                                : PoliceManStates::DefaultState;
  } else if (IsPlayerSuspecious()) {
    // Beyond the checking distance the officer has to close in first. Within it, if
    // canStartPeopleSearch refuses, no state is set and the previous one goes on.
    if (Vector3::Distance(PlayerPosition(), transform().position()) > _checkingDistance) {
      if (canSearch) {
        currentState = PoliceManStates::PoliceChaseStat;
        PlayAlart();
      } else {
        currentState = PoliceManStates::DefaultState;
      }
    } else if (canStartPeopleSearch()) {
      currentState = canSearch ? PoliceManStates::SearchingPeopleState : PoliceManStates::DefaultState;
    }
  } else if (pair && !(pair->currentCrimePosition == pair->checkedPlayerCrimePoint)) {
    // An unchecked point is visited at once. A checked one is visited again only after
    // nextPlaceVisitTime and with place searching enabled: a visit ended at 100 s with an interval
    // of 30 allows the next after 130 s.
    if (pair->isCrimePointChecked)
      currentState = GameClock() > pair->nextPlaceVisitTime && _canStartSearchingPlace && canSearch
                         ? PoliceManStates::SearchingLocationState
                         : PoliceManStates::DefaultState;
    else
      currentState = canSearch ? PoliceManStates::SearchingLocationState : PoliceManStates::DefaultState;
  } else {
    currentState = PoliceManStates::DefaultState;
  }
  ShowPistolDrawn(weapon != 0);
}

// Not a plain query: it can mark the player and start the forget routine, so an extra call changes
// the officer's behaviour.
bool PoliceMan::IsPlayerSuspecious() {
  PoliceManager* police = PoliceManager::Instance();
  PoliceGroup* pair = police ? police->Group(policeGroupNumber) : nullptr;
  if (!pair) return _isPlayerSuspecious;
  const bool canSearch = police->canSearchNow;
  if (pair->canStartSearching && NoticesPlayer()) {
    if (!_isPlayerInvolveInCrime) {
      bool sprinting = playerInput && playerInput->sprintHold;
      bool near = Vector3::Distance(PlayerPosition(), pair->currentCrimePosition) < kSuspicionRadius;
      // A noticed player becomes a suspect while a crime point is open, by sprinting or by being
      // near that point. Once involved, being noticed again is enough.
      if (!(pair->currentCrimePosition == pair->checkedPlayerCrimePoint) && (sprinting || near) && canSearch) {
        _isPlayerSuspecious = true;
        _isPlayerInvolveInCrime = true;
      }
    } else if (canSearch) {
      _isPlayerSuspecious = true;
    }
  }
  // The mark stands for a running forget routine and keeps a second one from being started beside
  // it.
  if (_isPlayerInvolveInCrime && !_isMakingSuspeciousOff) {
    _isMakingSuspeciousOff = true;
    StartRoutine(MakingPlayerNormal());
  }
  return _isPlayerSuspecious;
}

// Forgets the player after enough checks in a row without sight, one per second. Were
// kForgetChecks 3, a player not seen from the start would be forgotten at the third check (1, 2,
// 3); a sighting resets the count to 0, so four unseen checks must then follow.
platform::Routine PoliceMan::MakingPlayerNormal() {
  co_await platform::NextFrame{};
  int unseen = 1;
  while (true) {
    // Taken before the wait, so a glimpse between two checks does not count.
    bool saw = SeesPlayer();
    if (saw) unseen = 0;
    co_await platform::Seconds{1};
    if (saw) continue;
    if (unseen < kForgetChecks) {
      ++unseen;
      continue;
    }
    break;
  }
  // Replaces the chase's destination with a patrol node, or the officer would still walk to where
  // it last sent itself.
  GotoNextPoint();
  _isPlayerSuspecious = false;
  _isPlayerInvolveInCrime = false;
  _isMakingSuspeciousOff = false;
}

void PoliceMan::ComfirmAreaChecked() {
  PoliceManager* police = PoliceManager::Instance();
  PoliceGroup* pair = police ? police->Group(policeGroupNumber) : nullptr;
  if (!pair) return;
  // Farther than about 3.16 m, not within: this is what the chase and the place search are tuned on.
  if ((transform().position() - pair->currentCrimePosition).SqrLength() > kAreaCheckedSqrDistance)
    police->CrimePointChecked(policeGroupNumber, policeManIdentityNumber);
}

void PoliceMan::GoForLocationSearch() {
  PoliceManager* police = PoliceManager::Instance();
  PoliceGroup* pair = police ? police->Group(policeGroupNumber) : nullptr;
  if (!pair) return;
  _target = pair->currentCrimePosition;
  platform::NavAgent* a = agent.get();
  if (a) a->SetDestination(_target);
  // While the officer suspects the player, arriving does not close the point. Otherwise the
  // arrival marks it checked and sets the earliest next visit, on the same clock DecideState
  // compares with.
  if (!_isPlayerSuspecious && a && a->hasPath() && a->remainingDistance() < kArrival) {
    police->CrimePointChecked(policeGroupNumber, policeManIdentityNumber);
    pair->nextPlaceVisitTime = GameClock() + searchingPlaceInterval;
  }
}

void PoliceMan::ChasePlayer() {
  _target = PlayerPosition();
  platform::NavAgent* a = agent.get();
  if (a) a->SetDestination(_target);
  LevelManager* lm = LevelManager::Instance();
  BikeManager* bikes = BikeManager::Instance();
  // A fast bike ends the chase on foot: the nearest police biker takes over and this officer drops
  // its suspicion. With canStartSearching off, seeing the player does not make IsPlayerSuspecious
  // mark him again.
  if (lm && lm->IsPlayerOnBike() && bikes && bikes->CurrentDrivenBikeSpeed() >= kBikeEscapeSpeed) {
    CallNearestBikerPoliceForChase();
    MakePlayerFunctional();
    PoliceManager* police = PoliceManager::Instance();
    if (PoliceGroup* pair = police ? police->Group(policeGroupNumber) : nullptr) pair->canStartSearching = false;
    return;
  }
  // The length of the path counts here, not the straight line, so a player behind a wall can be
  // near and still not be searched.
  if (a && a->hasPath() && a->remainingDistance() < kChaseToSearch) StartSearching();
}

void PoliceMan::applyGoArrestState() { ChasePlayer(); }
void PoliceMan::ApplySearchPlayer() { ChasePlayer(); }

// Starts from infinity and keeps the smallest distance, the first one on a tie. Missing bikes and
// those without the behaviour are passed over, and with none left nobody is sent.
void PoliceMan::CallNearestBikerPoliceForChase() {
  BikerPoliceManager* bikers = BikerPoliceManager::Instance();
  if (!bikers) return;
  BikerPoliceBehaviour* nearest = nullptr;
  float best = platform::kInfinity;
  for (auto& bike : bikers->BikerPolice) {
    auto* behaviour = bike ? bike->GetComponent<BikerPoliceBehaviour>() : nullptr;
    if (!behaviour) continue;
    float d = Vector3::Distance(bike->transform().position(), transform().position());
    if (d < best) {
      best = d;
      nearest = behaviour;
    }
  }
  if (nearest) nearest->bikerPoliceState = PoliceGenralStates::Chasing;
}

void PoliceMan::MakePlayerFunctional() {
  if (platform::NavAgent* a = agent.get(); a && a->isActiveAndEnabled()) a->isStopped = true;
  ChangeSpeed();
  if (PoliceManager* police = PoliceManager::Instance())
    police->CrimePointChecked(policeGroupNumber, policeManIdentityNumber);
  LevelManager* lm = LevelManager::Instance();
  // After a game over the controls and the officer's flags stay as they are. During a cut-scene
  // only the controls are left alone and the flags are still cleared.
  if (!lm || lm->isGameOver) return;
  if (!CutSceneRunning()) lm->TogglePlayerControlUI(true, true, true, false, false);
  _isPlayerSuspecious = false;
  _isSearchingSomeOne = false;
}

// ---- speed and animation by state, after every frame

namespace {
// What each state sets in the speed step: the dispatcher's two flags, the minimap look, the animator's walk and run
// flags (-1 leaves "Running" as it is), the animator's speed and the agent's speed.
enum class Pace { Walk, HalfRun, Run, Keep };
struct SpeedRow {
  bool chasing, searching, dimmed, walking;
  int running;
  bool animatorAtWalk;  // else 1
  Pace agent;
};
SpeedRow SpeedOf(PoliceManStates s) {
  using S = PoliceManStates;
  switch (s) {
    case S::DefaultState: return {false, false, true, true, 0, true, Pace::Walk};
    case S::SearchingLocationState: return {false, false, false, false, 1, false, Pace::HalfRun};
    case S::SearchingPeopleState: return {false, true, false, true, -1, true, Pace::Walk};
    case S::PoliceChaseStat: return {true, false, false, false, 1, false, Pace::Run};
    // These states share the row below, which leaves the agent's speed as it is. ChangeSpeed
    // handles ShootState itself and returns before it asks for a row.
    case S::GoForArrest:
    case S::FindPlayer:
    case S::ShootState: break;
  }
  return {false, false, false, true, 0, true, Pace::Keep};
}
}  // namespace

void PoliceMan::ChangeSpeed() {
  PoliceManager* police = PoliceManager::Instance();
  if (!police) return;
  // Shooting has to leave early: ApplyShootState stops the agent, and the common path below would
  // release it again.
  if (currentState == PoliceManStates::ShootState) {
    police->isPoliceChasing = false;
    police->isPoliceSearching = false;
    SetIconDimmed(false);
    ApplyShootState();
    look();
    return;
  }
  platform::NavAgent* a = agent.get();
  if (a && a->isActiveAndEnabled()) a->isStopped = false;
  const SpeedRow row = SpeedOf(currentState);
  police->isPoliceChasing = row.chasing;
  police->isPoliceSearching = row.searching;
  SetIconDimmed(row.dimmed);
  SetAnimatorBool("Walking", row.walking);
  if (row.running >= 0) SetAnimatorBool("Running", row.running == 1);
  SetAnimatorBool("Checking", false);
  SetAnimatorBool("isLoading", false);
  SetAnimatorBool("isAttack", false);
  if (platform::Animator* an = anim.get()) an->speed = row.animatorAtWalk ? speed : 1;
  const float running = police->PoliceManRunningSpeed();
  // Going to a crime point uses the mean of the two speeds: walking at 1 and running at 4 give
  // 2.5.
  if (a && row.agent != Pace::Keep)
    a->speed = row.agent == Pace::Walk ? speed : (row.agent == Pace::Run ? running : (running + speed) / 2);
}

// Works on the state OnFrame chose, so the pace belongs to the current decision. A dead officer, a
// cut-scene or a pause leaves speed and animation untouched.
void PoliceMan::OnAfterFrame() {
  if (_isDie || CutSceneRunning()) return;
  LevelManager* lm = LevelManager::Instance();
  if (lm && lm->isGamePaused) return;
  ChangeSpeed();
  platform::NavAgent* a = agent.get();
  if (!a || !a->isActiveAndEnabled()) return;
  // The target is sent again only while there is way left, so an officer within its stopping
  // distance is not set off anew.
  if (a->remainingDistance() > a->stoppingDistance) a->SetDestination(_target);
  // Without a usable path a walking officer still heads straight for where it was sent; one held beside its pair's
  // search has no path on purpose and stays.
  if (!_isHeldBySearch && !a->isStopped && (a->isPathStale() || !a->hasPath())) {
    transform().LookAtHorizontally(_target);
    // Scaled by the frame time: at speed 1.5 a frame of 0.02 s moves the officer 0.03.
    transform().Translate(transform().forward() * (engine().time().deltaTime() * speed));
  }
}

// ---- shooting

void PoliceMan::ApplyShootState() {
  if (platform::NavAgent* a = agent.get(); a && a->isActiveAndEnabled()) {
    a->isStopped = true;
    ShowPistolDrawn(true);
  }
  // The step gets a setter instead of the animator, so its changes go through the value cache as
  // well. It works with the shootCount that Attack raises.
  StepMagazineAnimation(shootCount, _timeOfRealoaing, startLoading, GameClock(),
                        [this](const char* name, bool v) { SetAnimatorBool(name, v); });
}

void PoliceMan::Attack() {
  if (_isDie) return;
  platform::Minimap* map = platform::Minimap::Main();
  // The officer holds fire while the map fills the screen, and the shot is not counted either.
  if (map && map->fullScreen) return;
  SetAnimatorBool("isLoading", false);
  ++shootCount;
  FireOfficerShot(*this, {spark.get(), muzellflash.get(), bulletPoint.get(), pistalSound.get(), hitSound.get(), distance, mask},
                  PlayerPosition(), currentDamage, kFalseMazel);
}

// Puts out the muzzle flash after a shot; Attack hands kFalseMazel along for this.
void PoliceMan::FalseMazel() {
  if (muzellflash) muzellflash->SetActive(false);
}

// The point looked at is raised or lowered to the looker's own height, so the body turns without
// tilting. The first child does the same at its own height.
void PoliceMan::look() {
  Vector3 p = PlayerPosition();
  transform().LookAt({p.x, transform().position().y, p.z});
  if (platform::Transform* first = transform().ChildOrNull(0)) first->LookAt({p.x, first->position().y, p.z});
}

// ---- bumps, arrest and damage

void PoliceMan::OnCollisionEnter(const platform::Collision& c) {
  // Raised by a counted bump and lowered by MakeTheCollisionOff after kBumpIgnoreSeconds, so one
  // jostle is not counted several times.
  if (_isCollisionEntered) return;
  PoliceManager* police = PoliceManager::Instance();
  PoliceGroup* pair = police ? police->Group(policeGroupNumber) : nullptr;
  // A search brings the two close together, so touches near the checked crime point are excused.
  if (_isSearchingSomeOne && pair &&
      Vector3::Distance(PlayerPosition(), pair->checkedPlayerCrimePoint) < kSearchBumpExemption)
    return;
  if (c.collider && c.object().CompareTag("Player") && CanSearchNow()) TakeActionPlayerMovedWrong();
}

void PoliceMan::TakeActionPlayerMovedWrong() {
  if (_isSearchingSomeOne || CutSceneRunning()) return;
  // Scheduled before the gap test, so a bump that comes too soon to count is still reported.
  CallLater(kCallCrimeHappen, 3);
  const float now = GameClock();
  // _lastPlayerHitTime holds the end of the gap, not the hit itself: with a gap of 2, a bump
  // counted at 10 s blocks others up to and including 12 s.
  if (now <= _lastPlayerHitTime) return;
  _isCollisionEntered = true;
  CallLater(kMakeTheCollisionOff, kBumpIgnoreSeconds);
  _isPlayerInvolveInCrime = true;
  ++_policeManHitCount;
  _lastPlayerHitTime = now + kBumpGap;
  // Only the first bump starts the reset, so the count covers a fixed span from that bump and
  // later ones do not stretch it.
  if (!IsCallPending(kReduceHitCount)) {
    _isReduceHitCountRunning = true;
    CallLater(kReduceHitCount, kBumpResetSeconds);
  }
  // The arrest needs one bump more than the constant: were it 3, the fourth within the span.
  if (_policeManHitCount > kBumpsBeforeArrest) {
    ArrestThePlayer();
    if (AnalyticsEventManager* analytics = AnalyticsEventManager::Instance()) analytics->SendEvent(kBumpArrestEvent);
  }
}

void PoliceMan::ReduceHitCount() {
  _policeManHitCount = 0;
  _isReduceHitCountRunning = false;
}

void PoliceMan::MakeTheCollisionOff() { _isCollisionEntered = false; }

// The shared point is reopened first, so DecideState treats it as unchecked and does not wait for
// nextPlaceVisitTime. The place reported is the officer's own, while OnFrame reports the player's.
void PoliceMan::CallCrimeHappen() {
  PoliceManager* police = PoliceManager::Instance();
  if (PoliceGroup* pair = police ? police->Group(policeGroupNumber) : nullptr) pair->isCrimePointChecked = false;
  EventManager::CallCrimeHappen(transform().position());
}

// The pause goes out before the game over, which is told whether the arrest fell into the
// informer's cut-scene.
void PoliceMan::ArrestThePlayer() {
  transform().LookAtHorizontally(PlayerPosition());
  EventManager::CallTogglePause(true);
  CutSceneManager* cs = CutSceneManager::Instance();
  if (LevelManager* lm = LevelManager::Instance()) lm->GameOver(cs && cs->isInformerCutSceneRunning);
}

void PoliceMan::Take_Damage(Vector3 point, int damage) {
  if (_isDie) return;
  health -= damage;
  // Held by PoliceManager, so a hit on one officer lets the others choose ShootState too when they
  // notice an armed player.
  if (PoliceManager* police = PoliceManager::Instance()) police->isPlayerShootOnPolice = true;
  transform().LookAtHorizontally(PlayerPosition());
  if (health > 0) return;
  // From here on frames, shots and further damage are ignored until SetUp clears the flag, so the
  // revival is scheduled once per death.
  _isDie = true;
  FallDead(engine(), agent.get(), anim.get());
  CallLater(kRevive, kRevivalSeconds);
}

// ---- handlers and properties

void PoliceMan::TogglePause(bool isPaused) {
  if (platform::NavAgent* a = agent.get(); a && a->isActiveAndEnabled()) a->isStopped = isPaused;
  if (platform::Animator* an = anim.get()) an->SetEnabled(!isPaused);
}

// Reports for other pairs are ignored. The permission is read when a crime is reported and stored,
// and DecideState uses that stored value later.
void PoliceMan::CrimeHappens(Vector3 crimePoint, int _groupIndex) {
  if (_groupIndex != policeGroupNumber) return;
  if (PoliceManager* police = PoliceManager::Instance()) _canStartSearchingPlace = police->IsSearchingPlaceEnabled();
}

void PoliceMan::PlayerToggleHouse(bool _value) {}

void PoliceMan::TogglePlayerInrange(bool _value) {
  _isPlayerInRange = _value;
  // With the search dropped, TakeActionPlayerMovedWrong counts bumps again.
  if (!_value) _isSearchingSomeOne = false;
}

// The relay keeps its stay flag up for any body that stays, so the call counts only with the player in range.
void PoliceMan::PlayerStayForSpecificTime() {
  if (_isPlayerInRange && CanSearchNow()) TakeActionPlayerMovedWrong();
}

// A player in the house counts as out of reach even with the range flag up, and a search under way
// is dropped by this very test.
bool PoliceMan::_isPlayerInrange() {
  LevelManager* lm = LevelManager::Instance();
  bool inHouse = lm && lm->isPlayerInHouse;
  if (_isPlayerInRange && inHouse) _isSearchingSomeOne = false;
  return _isPlayerInRange && !inHouse;
}

// This and the next properties forward to the shared PoliceGroup, so a value written through one
// officer is read by both. Without a group reads give zero and writes are lost.
Vector3 PoliceMan::crimePoint() const {
  PoliceManager* police = PoliceManager::Instance();
  const PoliceGroup* pair = police ? police->Group(policeGroupNumber) : nullptr;
  return pair ? pair->currentCrimePosition : Vector3{};
}

Vector3 PoliceMan::checkedPlayerCrimePoint() const {
  PoliceManager* police = PoliceManager::Instance();
  const PoliceGroup* pair = police ? police->Group(policeGroupNumber) : nullptr;
  return pair ? pair->checkedPlayerCrimePoint : Vector3{};
}

void PoliceMan::checkedPlayerCrimePoint(Vector3 p) {
  PoliceManager* police = PoliceManager::Instance();
  if (PoliceGroup* pair = police ? police->Group(policeGroupNumber) : nullptr) pair->checkedPlayerCrimePoint = p;
}

float PoliceMan::nextPlaceVisitTime() const {
  PoliceManager* police = PoliceManager::Instance();
  const PoliceGroup* pair = police ? police->Group(policeGroupNumber) : nullptr;
  return pair ? pair->nextPlaceVisitTime : 0;
}

void PoliceMan::nextPlaceVisitTime(float t) {
  PoliceManager* police = PoliceManager::Instance();
  if (PoliceGroup* pair = police ? police->Group(policeGroupNumber) : nullptr) pair->nextPlaceVisitTime = t;
}

// Measures from the officer to the crime point, not to the player, and needs the game clock to
// have passed lastSearchTime. Despite its spelling, cantartPeopleSearching must be true for a
// search to start.
bool PoliceMan::canStartPeopleSearch() const {
  PoliceManager* police = PoliceManager::Instance();
  const PoliceGroup* pair = police ? police->Group(policeGroupNumber) : nullptr;
  if (!pair || !police->cantartPeopleSearching) return false;
  float radius = View ? View->viewRadius : police->PoliceViewRadious();
  return Vector3::Distance(transform().position(), pair->currentCrimePosition) < radius &&
         pair->lastSearchTime < GameClock();
}

// A person once found is kept; the manager is asked again only while the reference is empty.
platform::Object* PoliceMan::personForchecking() {
  if (_personForChecking) return _personForChecking.get();
  if (PoliceManager* police = PoliceManager::Instance())
    _personForChecking = police->GetCurrenCheckingPerson(policeGroupNumber, policeManIdentityNumber);
  return _personForChecking.get();
}

// One alert serves the pair, as the flag is shared. It is used up even when no SoundManager is
// there to play the sound.
void PoliceMan::PlayAlart() {
  PoliceManager* police = PoliceManager::Instance();
  PoliceGroup* pair = police ? police->Group(policeGroupNumber) : nullptr;
  if (!pair || !pair->canPlayAlart) return;
  if (SoundManager* s = SoundManager::Instance()) s->PlayPoliceAlartSound();
  pair->canPlayAlart = false;
}

// Passing null clears the person, and personForchecking then asks the manager again.
void PoliceMan::CurrentPersonForChecking(platform::Object* person) {
  _personForChecking = person;
  if (person) transform().LookAtHorizontally(person->transform().position());
}

void PoliceMan::ReadLevelTuning() {
  PoliceManager* police = PoliceManager::Instance();
  if (!police) return;
  searchingPlaceInterval = police->SearchingPlaceInterval();
  speed = police->PoliceManWalkingSpeed();
  const float viewRadius = police->PoliceViewRadious();
  // Clamped to [the supporting distance, the view radius], the lower bound first.
  float d = police->checkingDistance;
  // With bounds 2 and 10, a distance of 1 becomes 2 and 12 becomes 10. Written out because
  // std::clamp needs its bounds in order, which nothing here ensures.
  _checkingDistance =
      d < supportingPersonStoppingDistance ? supportingPersonStoppingDistance : (d > viewRadius ? viewRadius : d);
  if (View) {
    View->viewRadius = viewRadius;
    View->viewAngle = police->PoliceViewAngle();
  }
  currentDamage = police->PoliceGunDamage();
}

// The current walk is not cut short: the new area is used from the next GotoNextPoint on, and
// ChangeSpeed brings the new speed to the agent.
void PoliceMan::UpdatePoliceCharacteristics() {
  ReadLevelTuning();
  UpdatePoliceWalkPointsParent();
}

// Only the suspicion goes; _isPlayerInvolveInCrime stays, so a player noticed again can become a
// suspect without a new offence.
void PoliceMan::MakePoliceManNormal() { _isPlayerSuspecious = false; }
