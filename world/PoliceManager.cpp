/*
 * Keeps the shared records of the officer pairs and answers the officers' questions about them. A
 * crime event picks one pair, resets its checked flags and passes the report on, and officers
 * later mark the point as checked through their group number. Each frame counts down the search
 * pause and derives canSearchNow from it. A starting search fills the single people queue, cut to
 * the current level's limit. Group and Officer do the bounds and null checks on which the other
 * methods rely.
 */
#include "world/PoliceManager.h"

#include <algorithm>

#include "platform/scene.h"
#include "shell/EventManager.h"
#include "shell/GameManager.h"
#include "shell/LevelManager.h"
#include "shell/ReferanceManager.h"
#include "story/CutSceneManager.h"
#include "trade/ClientManager.h"
#include "world/BikerPoliceManOnFoot.h"
#include "world/BikerPoliceManager.h"
#include "world/GenralFieldOfView.h"
#include "world/PoliceMan.h"
#include "world/PoliceManOnFootDecider.h"

namespace {
constexpr const char* kDialogShownPref = "isConfigrationDialogShown";
// The set of each district's NPC sets that holds its police on foot, and the one of the biker police.
constexpr int kBikerPoliceSet = 1;
constexpr int kPoliceOnFootSet = 2;

void SetActive(const platform::Ref<platform::Object>& o, bool active) {
  if (o) o->SetActive(active);
}
}  // namespace

void PoliceManager::OnEnabled() {
  // A preference that was never stored reads as 0, so the dialog may be shown.
  canShowConfigrationDialog = engine().prefs().GetInt(kDialogShownPref, 0) == 0;
  // Paired with the removal in OnDisabled, so a disabled dispatcher gets no crime events.
  EM_ADD(EventManager::CrimeHappen, CrimeHappens);
}

void PoliceManager::OnDisabled() { EM_REMOVE(EventManager::CrimeHappen, CrimeHappens); }

// Two independent jobs: forgetting that the player shot at the police once nobody sees him, and
// running the search pause.
void PoliceManager::OnFrame() {
  // The officers' views are examined only while the flag is set, and the first one who sees the
  // player keeps it set.
  if (isPlayerShootOnPolice) {
    bool anyoneSees = false;
    for (int g = 0; g < static_cast<int>(policeGroup.size()) && !anyoneSees; ++g)
      for (int i = 0; i < static_cast<int>(policeGroup[g].PoliceMan.size()); ++i) {
        PoliceMan* officer = Officer(g, i);
        if (officer && officer->View && officer->View->IsPlayerInView) {
          anyoneSees = true;
          break;
        }
      }
    if (!anyoneSees) isPlayerShootOnPolice = false;
  }
  // The timer is clamped to exactly 0, which makes this comparison reliable: 0.01 left with a
  // frame of 0.016 gives 0, not -0.006. Searching is still off in that frame and is decided anew
  // in the next.
  if (_timer != 0) {
    canSearchNow = false;
    _timer = std::max(0.0f, _timer - engine().time().deltaTime());
  } else {
    CutSceneManager* cs = CutSceneManager::Instance();
    // An informer cut scene does not block searching, any other one does; without a manager
    // nothing blocks it.
    canSearchNow = !cs || !cs->isCutSceneRunning || cs->isInformerCutSceneRunning;
  }
}

// ---- crimes

int PoliceManager::NearestWonderPoint(platform::Vector3 point) const {
  int city = GameManager::Instance().CityIndex;
  // The choice yields a temporary Ref, which the const reference keeps alive to the end of the
  // method. Any city other than 1 and 2 gives an empty one.
  const platform::Ref<platform::Object>& parent =
      city == 1 ? policeManWalkPointsParent : (city == 2 ? police2ManWalkPointsParent : platform::Ref<platform::Object>());
  if (!parent) return 0;
  int nearest = 0;
  float best = platform::kInfinity;
  const auto& children = parent->transform().children();
  for (int i = 0; i < static_cast<int>(children.size()); ++i) {
    float d = platform::Vector3::Distance(children[i]->position(), point);
    if (d < best) {
      best = d;
      nearest = i;
    }
  }
  return nearest;
}

// Records the crime, picks a pair and hands the case to it. Without any pair that has a first
// officer, only the crime points are updated.
void PoliceManager::CrimeHappens(platform::Vector3 _crimePoint) {
  // The old values move to the last-crime fields before the new ones overwrite them.
  lastCrimePoint = currentCrimePoint;
  nearestWonderPointFromLastCrimePoint = nearestWonderPointFromCurrentCrimePoint;
  currentCrimePoint = _crimePoint;
  nearestWonderPointFromCurrentCrimePoint = NearestWonderPoint(_crimePoint);
  // Hidden pairs (before their level, or in the other district) would lose the crime: the pairs on duty answer
  // first, and only when none is, the nearest of all.
  auto nearestPair = [&](bool onDutyOnly) {
    int chosen = -1;
    float best = platform::kInfinity;
    for (int g = 0; g < static_cast<int>(policeGroup.size()); ++g) {
      const auto& officers = policeGroup[g].PoliceMan;
      platform::Object* first = officers.empty() ? nullptr : officers[0].get();
      if (!first || (onDutyOnly && !first->activeInHierarchy())) continue;
      float d = platform::Vector3::Distance(first->transform().position(), _crimePoint);
      if (d < best) {
        best = d;
        chosen = g;
      }
    }
    return chosen;
  };
  // A pair on duty 50 away is chosen over a hidden one 10 away; the second call runs only if
  // nobody is on duty.
  int chosen = nearestPair(true);
  if (chosen < 0) chosen = nearestPair(false);
  if (chosen < 0) return;
  PoliceGroup& pair = policeGroup[chosen];
  // The pair's record is complete before the report goes out, so handlers that read it find the
  // new position and the cleared flags.
  pair.currentCrimePosition = _crimePoint;
  pair.isCrimePointChecked = false;
  pair.isCrimeAreaChecked = false;
  EventManager::CallInformCrimeToPolice(_crimePoint, chosen);
  // Written after the report, so it replaces a node index that a handler set during that call.
  pair.currentNodeIndex = nearestWonderPointFromCurrentCrimePoint;
}

// One officer's check settles the point for the whole pair: suspicion is lifted from each of its
// officers, whichever identity was passed.
void PoliceManager::CrimePointChecked(int _policeGroup, int _policeManIdentity) {
  PoliceGroup* pair = Group(_policeGroup);
  if (!pair) return;
  pair->isCrimePointChecked = true;
  pair->isPlayerDoneACrime = false;
  for (int i = 0; i < static_cast<int>(pair->PoliceMan.size()); ++i)
    if (PoliceMan* officer = Officer(_policeGroup, i)) officer->_isPlayerSuspecious = false;
}

// The pair shares one node index, so a change by either officer counts for both and the officer's
// index is not needed.
void PoliceManager::DestinationChanges(int _groupIndex, int _policeManIndex, int _nodeIndex) {
  if (PoliceGroup* pair = Group(_groupIndex)) pair->currentNodeIndex = _nodeIndex;
}

int PoliceManager::GetDestinationIndex(int _groupIndex) const {
  const PoliceGroup* pair = Group(_groupIndex);
  return pair ? pair->currentNodeIndex : 0;
}

// Returns the checked flag as it is: false from the crime report on, true once the point is marked
// as checked. An unknown group gives false.
bool PoliceManager::IsCrimePointActive(int _policeGroupIndex) const {
  const PoliceGroup* pair = Group(_policeGroupIndex);
  return pair && pair->isCrimePointChecked;
}

void PoliceManager::CurrenCheckingPerson(int _policeGroupIndex, int _policeManIdentity,
                                         platform::Object* _currentPerson) {
  PoliceGroup* pair = Group(_policeGroupIndex);
  if (!pair) return;
  pair->currentCeckingPerson = _currentPerson;
  // Turns identity 0 into 1 and 1 into 0. Officer returns null if the pair has no such partner.
  if (PoliceMan* partner = Officer(_policeGroupIndex, (_policeManIdentity + 1) % 2))
    partner->CurrentPersonForChecking(_currentPerson);
}

platform::Object* PoliceManager::GetCurrenCheckingPerson(int _policeGroupIndex, int _policeManIdentity) const {
  const PoliceGroup* pair = Group(_policeGroupIndex);
  if (!pair) return nullptr;
  // The fallback gives an officer something to refer to before a person is chosen; the result is
  // null if the partner is missing too.
  if (pair->currentCeckingPerson) return pair->currentCeckingPerson.get();
  int partner = (_policeManIdentity + 1) % 2;
  return partner < static_cast<int>(pair->PoliceMan.size()) ? pair->PoliceMan[partner].get() : nullptr;
}

// Replaces the queue completely, so nothing of an earlier search remains. An empty view leaves it
// empty.
void PoliceManager::UpdatePeopleForSearch(const std::vector<platform::Ref<platform::Object>>& _people) {
  peopleFroSearch.clear();
  ReferanceManager* refs = ReferanceManager::Instance();
  platform::Object* player = refs ? refs->FirstPersonPlayer.get() : nullptr;
  // The level's limit applies to every entry, so a limit of 0 keeps the queue empty.
  const int most = PoliceToSearch();
  auto queue = [&](platform::Object* person) {
    if (static_cast<int>(peopleFroSearch.size()) < most) peopleFroSearch.emplace_back(person);
  };
  // A single visible person is queued whoever it is, without asking whether it is the player.
  if (_people.size() == 1) {
    queue(_people[0].get());
    return;
  }
  if (_people.empty()) return;
  auto at = std::find_if(_people.begin(), _people.end(), [&](const auto& p) { return player && p.get() == player; });
  // Also taken when there is no player object; the empty entry queued then is skipped by the
  // officer's search loop.
  if (at == _people.end()) {
    // Several people but not the player: the player alone is searched.
    queue(player);
    return;
  }
  // The player swaps places with the first entry.
  std::size_t k = static_cast<std::size_t>(at - _people.begin());
  for (std::size_t i = 0; i < _people.size(); ++i) {
    // For A, B, player, C the order becomes player, B, A, C. With a limit of 3, C is left out,
    // while the player is in for any limit from 1.
    std::size_t from = i == 0 ? k : (i == k ? 0 : i);
    queue(_people[from].get());
  }
}

// ---- the police sets

void PoliceManager::TogglePolice(bool _isActive) {
  ReferanceManager* refs = ReferanceManager::Instance();
  // The size is checked first, because a district may list fewer NPC sets.
  if (refs && static_cast<int>(refs->EasternNPCs.size()) > kPoliceOnFootSet)
    SetActive(refs->EasternNPCs[kPoliceOnFootSet], _isActive);
  ClientManager* cm = ClientManager::Instance();
  // The first two pairs join only from level 3 and the third delivery of the level.
  bool earlyPairs = cm && cm->currentCompleteOrders >= 3 && LevelNumber() >= 3;
  // Pairs 0 and 1 follow the progress test alone, later pairs the argument. At level 2 a call with
  // true hides the first two pairs and shows the rest.
  for (int g = 0; g < static_cast<int>(policeGroup.size()); ++g)
    for (auto& officer : policeGroup[g].PoliceMan) SetActive(officer, g < 2 ? earlyPairs : _isActive);
}

void PoliceManager::ToggleBikerPolice(bool _isActive) {
  ReferanceManager* refs = ReferanceManager::Instance();
  if (refs && static_cast<int>(refs->EasternNPCs.size()) > kBikerPoliceSet)
    SetActive(refs->EasternNPCs[kBikerPoliceSet], _isActive);
  if (BikerPoliceManager* bikers = BikerPoliceManager::Instance())
    for (auto& bike : bikers->BikerPolice) SetActive(bike, _isActive);
}

// Only sets the timer; canSearchNow follows at the next OnFrame.
void PoliceManager::StartTimerToResumeStartChecking() { _timer = timeToRestAfterChecking; }

void PoliceManager::UpdatePolice() {
  for (int g = 0; g < static_cast<int>(policeGroup.size()); ++g)
    for (int i = 0; i < static_cast<int>(policeGroup[g].PoliceMan.size()); ++i)
      if (PoliceMan* officer = Officer(g, i)) officer->UpdatePoliceCharacteristics();
}

void PoliceManager::MakePolicesNormal() {
  if (BikerPoliceManager* bikers = BikerPoliceManager::Instance())
    for (auto& bike : bikers->BikerPolice) {
      // The on-foot component sits on the rider's own object, reached through the bike's decider.
      // Any missing link skips that bike.
      auto* decider = bike ? bike->GetComponent<PoliceManOnFootDecider>() : nullptr;
      platform::Object* rider = decider ? decider->PoliceManOnFoot.get() : nullptr;
      if (auto* onFoot = rider ? rider->GetComponent<BikerPoliceManOnFoot>() : nullptr) onFoot->SetPoliceNormal();
    }
  // Switched off here as well, so no search can pass in the time before the next OnFrame.
  canSearchNow = false;
  _timer = timeToRestAfterChecking;
  for (int g = 0; g < static_cast<int>(policeGroup.size()); ++g)
    for (int i = 0; i < static_cast<int>(policeGroup[g].PoliceMan.size()); ++i)
      if (PoliceMan* officer = Officer(g, i)) officer->_isPlayerSuspecious = false;
}

// ---- tuning

int PoliceManager::LevelNumber() const {
  LevelManager* lm = LevelManager::Instance();
  return lm ? lm->levelNumber() : 1;
}

// Returns a reference into the table, or to a static row of default values when the table is
// empty, so callers need no null check. With six rows, level 9 reads row 5.
const LevelsData& PoliceManager::Level() const {
  static const LevelsData kDefaults;
  if (levels.empty()) return kDefaults;
  // The table is checked at load to hold a row per level; a level beyond it takes the last row.
  int row = std::clamp(LevelNumber(), 0, static_cast<int>(levels.size()) - 1);
  return levels[row];
}

bool PoliceManager::checkForPolice(int _policeGroup) const {
  const PoliceGroup* pair = Group(_policeGroup);
  if (!pair) return false;
  for (int i = 0; i < static_cast<int>(pair->PoliceMan.size()); ++i)
    if (PoliceMan* officer = Officer(_policeGroup, i); officer && officer->_isPlayerSuspecious) return true;
  return false;
}

// Waits in steps of ten seconds while the alert is used up, the crime point is unchecked and an
// officer still suspects the player. As soon as one of these no longer holds, the alert is armed.
// The pair is looked up again after each wait.
platform::Routine PoliceManager::startCheckingForAlart(int _policeGroup) {
  while (true) {
    PoliceGroup* pair = Group(_policeGroup);
    if (!pair) co_return;
    if (!pair->canPlayAlart && !pair->isCrimePointChecked && checkForPolice(_policeGroup)) {
      co_await platform::Seconds{10};
      continue;
    }
    pair->canPlayAlart = true;
    co_return;
  }
}

// ---- lookups

PoliceGroup* PoliceManager::Group(int _policeGroup) {
  return _policeGroup >= 0 && _policeGroup < static_cast<int>(policeGroup.size()) ? &policeGroup[_policeGroup]
                                                                                  : nullptr;
}

const PoliceGroup* PoliceManager::Group(int _policeGroup) const {
  // The cast only reuses the bounds check above; that overload changes nothing, and the result is
  // const again for the caller.
  return const_cast<PoliceManager*>(this)->Group(_policeGroup);
}

// Looks the component up on each call and tolerates any index, so loops and partner lookups need
// only test the result for null.
PoliceMan* PoliceManager::Officer(int _policeGroup, int _policeManIdentity) const {
  const PoliceGroup* pair = Group(_policeGroup);
  if (!pair || _policeManIdentity < 0 || _policeManIdentity >= static_cast<int>(pair->PoliceMan.size()))
    return nullptr;
  platform::Object* o = pair->PoliceMan[_policeManIdentity].get();
  return o ? o->GetComponent<PoliceMan>() : nullptr;
}
