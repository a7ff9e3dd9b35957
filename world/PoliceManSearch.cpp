// The officer's people search: its start, its routine, the end of the search pose, the re-permission after the
// cool-down and the lift of the cool-down when drugs change hands.
#include "platform/nav.h"
#include "platform/scene.h"
#include "shell/AnalyticsEventManager.h"
#include "shell/LevelManager.h"
#include "shell/ReferanceManager.h"
#include "story/CutSceneManager.h"
#include "trade/ClientModel.h"
#include "world/BikeManager.h"
#include "world/GenralFieldOfView.h"
#include "world/PoliceMan.h"
#include "world/PoliceManager.h"

namespace {

// Seconds between the start of a search and the second look at whether the player is still
// suspicious.
constexpr float kSearchStartWait = 0.5f;
constexpr float kPanelPoll = 0.1f;
constexpr float kBeforeCutScene = 1;
constexpr float kReleaseAfter = 10;
constexpr float kPoseSeconds = 3;
constexpr float kPosePoll = 0.3f;
constexpr float kBetweenPeople = 1;
// Used twice by EndSearch's bookkeeping: as the stamp on the pair and as the length of the wait
// that lifts it.
constexpr float kSearchCoolDown = 90;
// A strict limit: at 5 the player rides away, at exactly 4 he is made to get off.
constexpr float kPutOffBikeSpeed = 4;
constexpr int kSearchLostEvent = 41;
constexpr int kLetGoEvent = 42;

bool CutSceneRunning() { return CutSceneManager::IsCutSceneRunning(); }

void SendEvent(int index) {
  if (AnalyticsEventManager* a = AnalyticsEventManager::Instance()) a->SendEvent(index);
}

// A box, the dark web or a reward count-up is open: the search waits for it to close.
bool PlayerBusyWithAPanel() {
  LevelManager* lm = LevelManager::Instance();
  return lm && (lm->isSupplierDeliverPanelOpen || lm->isClientDeliverPanelOpen || lm->isDarkWebPanelOpen ||
                lm->_isRespectAnimationRunning);
}

}  // namespace

// Checks the permission, claims the search in the shared dispatcher and fills its queue before the
// routine starts. Each refusal comes before the first write, so a refused call changes nothing.
void PoliceMan::StartSearching() {
  // The chase and the people-search state ask every frame: one search at a time.
  if (IsRoutineRunning(_searchingProcess) || CutSceneRunning()) return;
  PoliceManager* police = PoliceManager::Instance();
  LevelManager* lm = LevelManager::Instance();
  PoliceGroup* pair = police ? police->Group(policeGroupNumber) : nullptr;
  if (!pair || !lm) return;
  // A pair in its cool-down may still search when the player holds a weapon.
  if (!pair->canStartSearching && !lm->isPlayerHoldWeapon) return;
  _isSearchingSomeOne = true;
  police->cantartPeopleSearching = false;
  police->isPeopleSearchComplete = false;
  police->searchingGroupNumber = policeGroupNumber;
  police->searchingPersonNumber = policeManIdentityNumber;
  // The queue is a snapshot of what the officer sees now; people who enter his view later are not
  // added.
  police->UpdatePeopleForSearch(View ? View->visibleTargets : std::vector<platform::Ref<platform::Object>>{});
  _searchingProcess = StartRoutine(SearchingProcess());
}

// Takes people off the queue one at a time, holds each for the search pose and then decides on
// arrest or release. Managers are fetched again after waits, because they may be gone by the time
// the routine resumes.
platform::Routine PoliceMan::SearchingProcess() {
  co_await platform::Seconds{kSearchStartWait};
  {
    LevelManager* lm = LevelManager::Instance();
    // The reason for the search may have passed during the wait. It still finishes through
    // EndSearch, so the pair takes its cool-down as after a full search.
    if (!IsPlayerSuspecious() && !(lm && lm->isPlayerHoldWeapon)) {
      EndSearch();
      co_return;
    }
  }
  // Stays set for the whole search; EndSearch starts the wait that clears it.
  _isCollisionEntered = true;
  while (true) {
    PoliceManager* police = PoliceManager::Instance();
    if (!police) co_return;
    platform::Ref<platform::Object> person;
    // People who have vanished since the snapshot are dropped: a queue of one gone person and one
    // client gives the client. Only when nobody is left does the search end.
    while (!person && !police->peopleFroSearch.empty()) {
      person = police->peopleFroSearch.front();
      police->peopleFroSearch.pop_front();
    }
    if (!person) break;
    police->CurrenCheckingPerson(policeGroupNumber, policeManIdentityNumber, person.get());
    const bool isPlayer = person->CompareTag("Player");
    bool escaped = false;
    if (isPlayer) {
      // Scheduled before the branches below, so MakePlayerFunctional is called after ten seconds
      // even if the cut scene's callback does not come.
      CallLater(kMakePlayerFunctional, kReleaseAfter);
      LevelManager* lm = LevelManager::Instance();
      // While the dispatcher's search pause runs, canSearchNow is false, so the player gets the
      // plain variant below: controls switched and camera turned, without a cut scene.
      if (lm && !CutSceneRunning() && !lm->IsMapZoomed() && police->canSearchNow) {
        while (PlayerBusyWithAPanel()) co_await platform::Seconds{kPanelPoll};
        co_await platform::Seconds{kBeforeCutScene};
        lm = LevelManager::Instance();
        police = PoliceManager::Instance();
        if (!lm || !police) co_return;
        BikeManager* bikes = BikeManager::Instance();
        if (lm->IsPlayerOnBike() && bikes) {
          if (bikes->CurrentDrivenBikeSpeed() > kPutOffBikeSpeed) {
            CallNearestBikerPoliceForChase();
            MakePlayerFunctional();
            // Takes the permission from the pair; ToggleSearching gives it back after the
            // cool-down.
            if (PoliceGroup* pair = police->Group(policeGroupNumber)) pair->canStartSearching = false;
            escaped = true;
          } else {
            bikes->PlayerGetoutFromBike();
          }
        }
        if (!escaped) {
          // The callback can outlive the officer, so it holds a Ref and tests it before the call.
          platform::Ref<PoliceMan> self = this;
          if (CutSceneManager* cs = CutSceneManager::Instance())
            cs->PlayDealerCheckingDrugsCutScene(person->transform().position(), person->transform().eulerAngles(),
                                                [self] {
                                                  if (self) self->MakePlayerFunctional();
                                                });
          if (PoliceGroup* pair = police->Group(policeGroupNumber)) pair->canStartSearching = false;
        }
      } else if (lm) {
        lm->TogglePlayerControlUI(false, false, false, false, true);
        if (ReferanceManager* refs = ReferanceManager::Instance(); refs && refs->PlayerCamera) {
          platform::Transform& camera = refs->PlayerCamera->transform();
          platform::Vector3 at = transform().position();
          // The target takes the camera's own height, so the camera turns towards the officer
          // without tilting up or down.
          at.y = camera.position().y;
          camera.LookAt(at);
        }
      }
    } else if (auto* client = person->GetComponent<ClientModel>()) {
      client->PoliceManSearching();
    }

    // A player who rode away is no longer this officer's to search.
    if (!escaped && person) {
      ChangeSpeed();
      // Halts his walking for the pose; an agent that is missing or disabled is left alone.
      if (platform::NavAgent* a = agent.get(); a && a->isActiveAndEnabled()) a->isStopped = true;
      transform().LookAt(person->transform().position());
      // Must be set before the wait below, which ends only after PersonSearched clears it. The
      // pose thus lasts at least three seconds, plus the rest of a poll, and longer while a cut
      // scene runs.
      _isSearchingAnimationRunning = true;
      CallLater(kPersonSearched, kPoseSeconds);
      while (_isSearchingAnimationRunning || CutSceneRunning()) co_await platform::Seconds{kPosePoll};
      ChangeSpeed();
      // The person may have disappeared during the pose; then there is nobody to judge and the
      // queue goes on.
      if (person) {
        LevelManager* lm = LevelManager::Instance();
        police = PoliceManager::Instance();
        if (!lm || !police) co_return;
        if (isPlayer && lm->IsPlayerHaveAnyThingWrong() && !lm->isPoliceBribed) {
          ArrestThePlayer();
          // The search is over for every officer; its end is kept, so that after a continue the pair searches again
          // once its cool-down is over (and not at once, while it still stands by the player).
          StopAllRoutines();
          _isMakingSuspeciousOff = false;
          if (PoliceGroup* pair = police->Group(policeGroupNumber)) pair->canStartSearching = false;
          // Has to follow StopAllRoutines: EndSearch starts the two cool-down routines, and in the
          // other order they would be stopped with the rest.
          EndSearch();
          SendEvent(kSearchLostEvent);
          co_return;
        }
        if (isPlayer) {
          // Notes the crime position for which the player has now been checked.
          if (PoliceGroup* pair = police->Group(policeGroupNumber))
            pair->checkedPlayerCrimePoint = pair->currentCrimePosition;
          _isPlayerSuspecious = false;
          _isPlayerInvolveInCrime = false;
          // During a cut scene the controls stay as they are.
          if (!CutSceneRunning()) lm->TogglePlayerControlUI(true, true, true, false, false);
          SendEvent(kLetGoEvent);
        } else if (auto* client = person->GetComponent<ClientModel>()) {
          client->PoliceManSearchingDone();
        }
      }
    }
    // This pause also follows an escape and the last person, so EndSearch comes a second after the
    // last result.
    co_await platform::Seconds{kBetweenPeople};
  }
  EndSearch();
}

// Common end of a search, whether it ran through, was called off early or led to an arrest. It
// reports completion to the dispatcher, stamps the pair and restarts both delayed resets.
void PoliceMan::EndSearch() {
  PoliceManager* police = PoliceManager::Instance();
  if (!police) return;
  police->isPeopleSearchComplete = true;
  _isSearchingSomeOne = false;
  // An older wait is stopped first; otherwise it could clear the flag before this search's own
  // delay is over.
  StopRoutine(_makeCollisionOff);
  _makeCollisionOff = StartRoutine(BumpsCountAgainLater());
  if (PoliceGroup* pair = police->Group(policeGroupNumber)) {
    // The stamp is the end of the cool-down, not the time of the search: a search ending at 200
    // stores 290.
    pair->lastSearchTime = static_cast<float>(engine().time().time()) + kSearchCoolDown;
    pair->isCrimeAreaChecked = true;
    pair->isCrimePointChecked = true;
  }
  police->cantartPeopleSearching = true;
  StopRoutine(_toggleSearching);
  _toggleSearching = StartRoutine(SearchAgainLater());
}

platform::Routine PoliceMan::BumpsCountAgainLater() {
  co_await platform::Seconds{kBumpIgnoreSeconds};
  _isCollisionEntered = false;
}

// The rest ends exactly when the wait does, and the permission needs the clock past it: one more frame if need be.
platform::Routine PoliceMan::SearchAgainLater() {
  co_await platform::Seconds{kSearchCoolDown};
  while (true) {
    PoliceManager* police = PoliceManager::Instance();
    PoliceGroup* pair = police ? police->Group(policeGroupNumber) : nullptr;
    // With a stamp of 290 and the clock at exactly 290 the test fails and another frame is
    // awaited. A missing pair also ends the loop, and ToggleSearching then does nothing.
    if (!pair || pair->lastSearchTime < static_cast<float>(engine().time().time())) break;
    co_await platform::NextFrame{};
  }
  ToggleSearching();
}

// Called after the pose time; clearing the flag lets SearchingProcess leave its polling loop.
void PoliceMan::PersonSearched() { _isSearchingAnimationRunning = false; }

// Only grants the permission, and only once the clock is past the stamp. A call made too early
// changes nothing, so it can be repeated freely.
void PoliceMan::ToggleSearching() {
  PoliceManager* police = PoliceManager::Instance();
  PoliceGroup* pair = police ? police->Group(policeGroupNumber) : nullptr;
  if (pair && pair->lastSearchTime < static_cast<float>(engine().time().time())) pair->canStartSearching = true;
}

// Does at once what the two cool-down waits would do later. The zero stamp has to be written
// before ToggleSearching, which compares it with the clock, and the waits are stopped because
// their work is done here.
void PoliceMan::DrugTransactionHappens() {
  PoliceManager* police = PoliceManager::Instance();
  if (PoliceGroup* pair = police ? police->Group(policeGroupNumber) : nullptr) pair->lastSearchTime = 0;
  StopRoutine(_toggleSearching);
  StopRoutine(_makeCollisionOff);
  ToggleSearching();
  _isCollisionEntered = false;
}
