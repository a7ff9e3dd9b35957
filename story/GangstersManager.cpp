/*
 * Runs the gangster jobs from unlock to completion or failure, together with their map icons and
 * the unlock announcement. CheckForMissions derives the unlocked and ready flags from story
 * progress and the wallet; StartGangsterMission opens a stage and spawns its targets, and a kill
 * during the job schedules a test that can close the stage and open the next or start the
 * completion routine. The spawn and kill counters describe the current stage, while a per-job
 * running flag keeps the objective routine alive. Routines here span many frames, so they look up
 * managers and rows again after a wait instead of keeping old pointers.
 */
#include "story/GangstersManager.h"

#include <algorithm>
#include <cmath>

#include "mapstore/ShopManager.h"
#include "platform/fps_body.h"
#include "platform/minimap.h"
#include "platform/tween.h"
#include "shell/AnalyticsEventManager.h"
#include "shell/EventManager.h"
#include "shell/GameManager.h"
#include "shell/LevelManager.h"
#include "shell/ProgressManager.h"
#include "shell/ReferanceManager.h"
#include "shell/SoundManager.h"
#include "shell/Widgets.h"
#include "story/GangsterNpc.h"
#include "story/Hostage.h"
#include "story/InstructionManager.h"
#include "story/MissionCompleteBanner.h"
#include "story/MissionManager.h"
#include "story/MissionStartPanel.h"
#include "story/QuestsManager.h"
#include "story/TutorialManager.h"
#include "trade/ClientManager.h"
#include "world/BikeManager.h"

namespace {

using platform::Object;
using widgets::Child;
using widgets::Show;
namespace tween = platform::tween;

// Analytics events come in two sets, one for jobs started from the map and one for jobs started
// from home; LevelManager's isMissionFromHome picks the set when the job ends.
constexpr int kStartedMap = 140, kCompletedMap = 141, kFailedMap = 142;
constexpr int kStartedHome = 143, kCompletedHome = 144, kFailedHome = 145;
// The comparison is strict: at 20 RP the unlock pass still returns early, at 21 it runs.
constexpr int kUnlockRp = 20;
constexpr float kJobLookLimit = -45, kPlayLookLimit = -17;
constexpr int kStoryMissionForPrerequisites = 1;
// Entry s is the objective text of sub-mission s, so these tables must stay in the order of
// Sub_Missions, and MissionChecking's counts of 3 and 5 must match their lengths.
constexpr int kGoagiTexts[] = {31, 32, 33};
constexpr int kGoagiWesternText = 48;
constexpr int kPetieTexts[] = {35, 36, 37, 38, 39};
const platform::Color kDefeated{0, 1, 0, 1}, kHeld{1, 0, 0, 1};

struct Wallet {
  int money = 0, gems = 0, rp = 0;
};
// Without a ProgressManager the wallet reads as all zeros, which makes CheckForMissions return
// before it touches a row.
Wallet WalletNow() {
  ProgressManager* pm = ProgressManager::Instance();
  return pm ? Wallet{pm->totalPlayerMoney, pm->totalPlayerGems, pm->totalPlayerRP} : Wallet{};
}

bool GunOwned() {
  ShopManager* shop = ShopManager::Instance();
  return shop && shop->isWeaponItemBaughted();
}

// The limit stays on the player's body until it is set again, so a job's start is paired with a
// reset to kPlayLookLimit on both the completion and the failure path.
void SetLookLimit(float degrees) {
  ReferanceManager* refs = ReferanceManager::Instance();
  if (auto* body = refs && refs->FirstPersonPlayer ? refs->FirstPersonPlayer->GetComponent<platform::FirstPersonBody>()
                                                   : nullptr)
    body->minimumLookAngle = degrees;
}

void Analytics(int event, int number) {
  if (AnalyticsEventManager* a = AnalyticsEventManager::Instance()) a->SendEvent(event, number);
}

void Clients(bool shown) {
  if (ClientManager* clients = ClientManager::Instance()) {
    if (shown)
      clients->GetClientActivate();
    else
      clients->GetClientDeActivate();
  }
}

platform::MapItem* ItemOf(const platform::Ref<Object>& o) { return o ? o->GetComponent<platform::MapItem>() : nullptr; }
bool Shown(const Object* o) { return o && o->activeSelf(); }

bool PanelShowing() {
  InstructionManager* im = InstructionManager::Instance();
  return im && im->isInstctionisShowing;
}

bool Contains(const std::vector<int>& list, int index) {
  return std::find(list.begin(), list.end(), index) != list.end();
}

}  // namespace

// Returns null for an index outside the list, which callers use as their range check. The pointer
// goes into the vector, so it should not be kept across a wait or a change to Gangsters.
Gangster* GangstersManager::Row(int index) {
  if (index < 0 || index >= static_cast<int>(Gangsters.size())) return nullptr;
  return &Gangsters[index];
}

void GangstersManager::OnFirstRun() {
  CheckForMissions();
  ToggleGangsterPointOnMap(false);
}

// ---- unlocking

void GangstersManager::CheckForMissions() {
  if (WalletNow().rp <= kUnlockRp) return;
  Mission* story = MissionManager::Row(kStoryMissionForPrerequisites);
  // One unfinished or missing prerequisite turns this false for good in this pass. If the story
  // row itself is missing, the loop is skipped and the value stays true.
  bool prerequisites = true;
  if (story)
    for (int p : story->prerequisiteMissionIndexs) {
      Mission* m = MissionManager::Row(p);
      prerequisites = prerequisites && m && m->missionStatus.isMissionCompleted;
    }
  bool storyOneDone = story && story->missionStatus.isMissionCompleted;
  for (int i = 0; i < static_cast<int>(Gangsters.size()); ++i) {
    Gangster& g = Gangsters[i];
    // Rows are left alone while a job runs, because this pass clears isStarted and would otherwise
    // wipe the mark of the running job.
    if (!g.gangsterStatus.isCompleted && !isMissionStarted) {
      g.gangsterStatus.isUnLocked = prerequisites;
      g.gangsterStatus.isStarted = false;
    }
    if (platform::MapItem* item = ItemOf(g.IconObjectOnMap)) {
      // The markers follow the order of play: Goagi's lights up once story mission 1 is done,
      // Petie's once Goagi is completed.
      bool highlight = (i == kGoagi && storyOneDone) || (i == kPetie && Gangsters[kGoagi].gangsterStatus.isCompleted);
      if (highlight) Show(Child(item->icon(), 0), true);
    }
    if (!g.gangsterStatus.isCompleted) g.gangsterStatus.isReadyToStart = CheckRequirments(i);
  }
  SyncGangsterIcons();
}

// Child i of the icon parent belongs to row i, so the scene order must match Gangsters. Call this
// after a change to isUnLocked or isCompleted, since the icons do not update by themselves.
void GangstersManager::SyncGangsterIcons() {
  ReferanceManager* refs = ReferanceManager::Instance();
  Object* icons = refs ? refs->gangsterIconsOnMap.get() : nullptr;
  for (int i = 0; icons && i < static_cast<int>(Gangsters.size()); ++i) {
    const GangsterStatus& s = Gangsters[i].gangsterStatus;
    Show(Child(icons, i), s.isUnLocked && !s.isCompleted && !TutorialManager::IsFullTutorialRunning());
  }
}

// The gem price is tested before the requirement list. An RP entry can only refuse, while a Gun
// entry settles the answer by ownership and ends the loop.
bool GangstersManager::CheckRequirments(int index) const {
  if (index < 0 || index >= static_cast<int>(Gangsters.size())) return false;
  const Gangster& g = Gangsters[index];
  const Wallet w = WalletNow();
  if (w.gems < g.GemPrice()) return false;
  for (const GangsterRequirement& r : g.RequirementForAttack) {
    if (r.requirementType == RequirementType::RP && r.RequirdItemQuanitity > w.rp) return false;
    if (r.requirementType == RequirementType::Gun) return GunOwned();
  }
  return false;
}

// ---- a job

void GangstersManager::StartGangsterMission(int index) {
  if (!Row(index)) return;
  SetLookLimit(kJobLookLimit);
  activeMissionIndex = 0;
  if (SoundManager* s = SoundManager::Instance()) s->PlayGangsterMissionMusic();
  // The job of the row asked for: both rows unlock together, so which one is unfinished does not say which runs.
  if (index == kGoagi)
    StartGoagiMission();
  else
    StartPetieMission();
  activeMissionIndex = index;
  // Set after the job is started; from here on kills are counted, remaining-target tests take
  // effect and the unlock pass leaves the rows' flags alone.
  isMissionStarted = true;
  Clients(false);
}

void GangstersManager::StartGoagiMission() { StartJob(kGoagi, isGoagiMissionRunning, 3); }
void GangstersManager::StartPetieMission() { StartJob(kPetie, isPetieMissionRunning, 4); }

// Shared start of both jobs. The running flag is passed by reference and must be true before
// MissionChecking gets going, because that routine ends as soon as it reads false.
void GangstersManager::StartJob(int row, bool& runningFlag, int number) {
  if (LevelManager* lm = LevelManager::Instance()) {
    // The value has to be read before it is overwritten below: 0 is what marks a start from home,
    // and isMissionFromHome is used again for the end events and the map zoom.
    if (lm->missionQuestIndex == 0) {
      lm->isMissionFromHome = true;
      Analytics(kStartedHome, number);
    } else {
      Analytics(kStartedMap, number);
    }
    lm->missionQuestIndex = 50;
  }
  runningFlag = true;
  if (Gangster* g = Row(row)) g->gangsterStatus.isStarted = true;
  GangsterSubMissionsActive(row);
  StartRoutine(MissionChecking(row));
}

// Opens at most one new stage per call: the first inactive one whose index does not exceed
// SubMissionCompleteCount. With one stage finished the count is 1, so index 1 may open but index 2
// may not. The stage's objects are switched before its guards are spawned.
void GangstersManager::GangsterSubMissionsActive(int missionIndex) {
  Gangster* g = Row(missionIndex);
  if (!g) return;
  int k = 0;
  for (int s = 0; s < static_cast<int>(g->Sub_Missions.size()); ++s)
    if (!g->Sub_Missions[s].isActive && s <= g->SubMissionCompleteCount) {
      g->Sub_Missions[s].isActive = true;
      k = s;
      break;
    }
  if (k < static_cast<int>(g->Sub_Missions.size())) {
    Gangster_Sub_Mission& sub = g->Sub_Missions[k];
    // Disabling comes first, so an object named in both lists ends up enabled.
    for (auto& o : sub.ObjectsToDisable)
      if (o) o->SetActive(false);
    for (auto& o : sub.ObjectsToEnable)
      if (o) o->SetActive(true);
  }
  GangsterSpawning(missionIndex);
}

void GangstersManager::GangsterSpawning(int index) {
  // Both counters restart with each stage; kills carried over from the last one would close the
  // new stage too early.
  GuardKillCount = 0;
  GuardSpawnCount = 0;
  Gangster* g = Row(index);
  if (!g) return;
  auto spawn = [this](const std::vector<platform::Ref<Object>>& templates,
                      const std::vector<platform::Ref<Object>>& groups) {
    for (std::size_t j = 0; j < templates.size(); ++j) {
      // An empty template is skipped without being counted, otherwise the kill count could not
      // catch up with the spawn count.
      if (!templates[j]) continue;
      Object& npc = engine().Instantiate(*templates[j]);
      npc.SetActive(true);
      // Template j is paired with waypoint group j by index. A template without a group is still
      // spawned and counted, but is not moved and gets no patrol group.
      if (j < groups.size() && groups[j]) {
        npc.transform().SetPosition(groups[j]->transform().position());
        if (auto* kit = npc.GetComponent<GangsterNpc>()) kit->patrolGroup = groups[j];
      }
      ++GuardSpawnCount;
    }
  };
  for (const Gangster_Sub_Mission& s : g->Sub_Missions)
    if (s.isActive && !s.isCompleted && !s.GangsterGuard.empty()) spawn(s.GangsterGuard, s.GuardWaypoints);
  for (const Gangster_Sub_Mission& s : g->Sub_Missions)
    if (s.isActive && !s.isCompleted && !s.GangsterBoss.empty()) spawn(s.GangsterBoss, s.BossWaypoints);
}

// Decides whether the current stage is over. It runs after each delayed kill test and also through
// PickupSuite, and does nothing while the player is dead or no job is started.
void GangstersManager::CheckRemainingGuard() {
  LevelManager* lm = LevelManager::Instance();
  if (!isMissionStarted || !lm || !lm->isPlayerAlive) return;
  std::vector<Object*> hostages = engine().FindAllWithTag("Hostage");
  // Hostages are set going before the stage is judged. As long as one of them is still active the
  // stage stays open, so a later call has to close it.
  for (Object* h : hostages)
    if (h->activeInHierarchy())
      if (auto* hostage = h->GetComponent<Hostage>()) hostage->StartAction();
  auto anyActive = [](const std::vector<Object*>& list) {
    return std::any_of(list.begin(), list.end(), [](Object* o) { return o->activeInHierarchy(); });
  };
  // A stage that spawned nobody passes the first test as 0 >= 0, leaving cameras and hostages to
  // decide. With four spawned and three killed, 3 >= 4 fails and the stage goes on.
  if (GuardKillCount >= GuardSpawnCount && !anyActive(engine().FindAllWithTag("SecurityCam")) && !anyActive(hostages))
    CompleteSubMission(activeMissionIndex);
}

void GangstersManager::waitForEnd(float wait) {
  // The callback holds a Ref and tests it, since the manager may be gone by the time the delay has
  // run out.
  platform::Ref<GangstersManager> self(this);
  engine().CallDelayed(platform::Ref<Object>(&object()), wait, [self] {
    if (self) self->CheckRemainingGuard();
  }, true);
}

void GangstersManager::NpcKilled(Object& npc) {
  if (!isMissionStarted) return;
  // The kill is counted at once but judged 1.5 seconds later. When two last guards die close
  // together, both tests wait; the first closes the stage, and if the next one spawns four, the
  // second sees 0 >= 4 and does nothing.
  ++GuardKillCount;
  if (platform::MapItem* item = npc.GetComponent<platform::MapItem>()) item->Remove();
  waitForEnd(1.5f);
}

void GangstersManager::CompleteSubMission(int index) {
  Gangster* g = Row(index);
  if (!g || g->Sub_Missions.empty()) return;
  // The inner division is on integers, so the step is a whole number: three sub-missions give 100
  // / 3 = 33 each, 99 in total.
  float step = std::round(static_cast<float>(100 / static_cast<int>(g->Sub_Missions.size())) * 100) / 100;
  for (Gangster_Sub_Mission& s : g->Sub_Missions)
    if (s.isActive && !s.isCompleted) {
      s.isCompleted = true;
      break;
    }
  // Must be raised before the call below, which uses it to decide which stage may open.
  ++g->SubMissionCompleteCount;
  GangsterSubMissionsActive(index);
  g->influence -= step;
  if (!g->AllSubMissionsDone()) {
    subMissionOpenFromMap = false;
    if (LevelManager* lm = LevelManager::Instance()) lm->FillGangsterSubMission(index);
  } else {
    if (SoundManager* s = SoundManager::Instance()) s->PlayGameMusic();
    StartRoutine(EffectMissionComplete(index));
  }
}

void GangstersManager::CallGangsterMissionComplete(int missionIndex) { StartRoutine(EffectMissionComplete(missionIndex)); }

platform::Routine GangstersManager::EffectMissionComplete(int missionIndex) {
  // Asks again every half second until the player is off the bike, so the banner does not start
  // while he is riding.
  for (BikeManager* bikes = BikeManager::Instance(); bikes && bikes->isPlayeronBike; bikes = BikeManager::Instance()) {
    bikes->PlayerGetoutFromBike();
    co_await platform::Seconds{0.5f};
  }
  LevelManager* lm = LevelManager::Instance();
  ReferanceManager* refs = ReferanceManager::Instance();
  if (!lm || !refs) co_return;
  if (!lm->IsMapZoomed() && !lm->isMissionFromHome) lm->ApplyMapZoom();
  lm->ToggleMapButtonHandle(false);
  co_await kMissionCompleteBanner.Play();
  // The banner takes time to play, so both managers and the row are fetched again before use.
  lm = LevelManager::Instance();
  refs = ReferanceManager::Instance();
  Gangster* g = Row(missionIndex);
  if (!lm || !refs || !g) co_return;
  // The routine can be started more than once for a row, also through CallGangsterMissionComplete;
  // the isCompleted test keeps the event, the save and the healing to a single time.
  if (g->AllSubMissionsDone() && !g->gangsterStatus.isCompleted) {
    Analytics(lm->isMissionFromHome ? kCompletedHome : kCompletedMap, missionIndex == kGoagi ? 3 : 4);
    g->gangsterStatus.isCompleted = true;
    g->gangsterStatus.isEndEffectShown = true;
    // Clearing the flags lets MissionChecking end at its next wake-up, within about a second.
    isGoagiMissionRunning = isPetieMissionRunning = false;
    // Saved after the completion flags are set, so that the job counts as done in the saved state;
    // the icon pass below reads the same flags.
    lm->saveGameInternally();
    SyncGangsterIcons();
    if (refs->FirstPersonPlayer)
      if (auto* body = refs->FirstPersonPlayer->GetComponent<platform::FirstPersonBody>()) body->SetHitPoints(100);
    if (refs->playerHealth) {
      if (auto* fill = refs->playerHealth->GetComponent<platform::Image>()) fill->SetFillAmount(1);
      if (auto* text = refs->playerHealth->GetComponentInChildren<platform::Text>(true)) text->SetText("100%");
    }
  }
  subMissionOpenFromMap = false;
  lm->FillGangsterSubMission(missionIndex);
  Clients(true);
  SetLookLimit(kPlayLookLimit);
  lm->UnloadUnusedAssets();
}

// Handles the moment of failure: gangsters drop their target, the game-over flow starts and the
// player leaves the bike. The job's own flags are left untouched here; SetFlagAfterMissionFailed
// resets the started state.
void GangstersManager::GangsterMissionFailed() {
  SetLookLimit(kPlayLookLimit);
  for (Object* o : engine().FindAllWithTag("Flesh"))
    if (auto* npc = o->GetComponent<GangsterNpc>()) {
      npc->ClearTarget();
      npc->faction = 1;
    }
  if (LevelManager* lm = LevelManager::Instance()) lm->GameOver(true);
  if (BikeManager* bikes = BikeManager::Instance(); bikes && bikes->isPlayeronBike) bikes->PlayerGetoutFromBike();
  Clients(true);
}

void GangstersManager::SetFlagAfterMissionFailed() {
  if (SoundManager* s = SoundManager::Instance()) s->PlayGameMusic();
  for (Gangster& g : Gangsters)
    if (!g.gangsterStatus.isCompleted) g.gangsterStatus.isStarted = g.gangsterStatus.isFailed = false;
  isMissionStarted = false;
  // JobNumber answers 4 whenever Goagi is not running, so without this test a call outside a job
  // would be reported as a failed Petie job.
  if (isGoagiMissionRunning || isPetieMissionRunning) {
    LevelManager* lm = LevelManager::Instance();
    Analytics(lm && lm->isMissionFromHome ? kFailedHome : kFailedMap, JobNumber());
  }
  Clients(true);
}

// Gate for instructions: outside a job everything passes, during a job only the indexes listed for
// that job do.
bool GangstersManager::canShowInstruction(int _Index) const {
  if (!isMissionStarted) return true;
  if (isGoagiMissionRunning) return Contains(GoagiMissionInstructions, _Index);
  if (isPetieMissionRunning) return Contains(PetieMissionInstructions, _Index);
  return true;
}

platform::Routine GangstersManager::MissionChecking(int row) {
  // A reference to the member, not a copy, so the loop notices when another method clears the
  // flag.
  bool& running = row == kGoagi ? isGoagiMissionRunning : isPetieMissionRunning;
  co_await platform::NextFrame{};
  int ticks = 0;
  while (running) {
    // With no panel on screen the counter returns to 0, and 0 % 17 == 0 shows the objective at
    // once. While a panel stays up the count climbs by one per second, so the text is repeated
    // after 17 seconds.
    if (!PanelShowing()) ticks = 0;
    Gangster* g = Row(row);
    int wanted = -1, shown = -1;
    if (g) {
      const int* texts = row == kGoagi ? kGoagiTexts : kPetieTexts;
      int count = row == kGoagi ? 3 : 5;
      // The first unfinished sub-mission supplies the text. When all are finished wanted stays -1
      // and nothing is shown.
      for (int s = 0; s < count && s < static_cast<int>(g->Sub_Missions.size()); ++s)
        if (!g->Sub_Missions[s].isCompleted) {
          wanted = shown = texts[s];
          break;
        }
      if (row == kGoagi && wanted == kGoagiTexts[0] && GameManager::Instance().CityIndex == 2) shown = kGoagiWesternText;
    }
    if (wanted >= 0 && (ticks % kRepeatTicks == 0 || wanted != missionInstructionIndex)) {
      if (InstructionManager* im = InstructionManager::Instance()) im->ShowInstruction(shown, kJobPriority, false);
      // Stores wanted rather than shown. In city 2 the first Goagi text is shown as 48 but wanted
      // is 31; storing 48 would look like a change on every tick and show the panel again each
      // second.
      missionInstructionIndex = wanted;
      ticks = 0;
    }
    ++ticks;
    co_await platform::Seconds{1};
  }
}

void GangstersManager::RewardRPReverse(int _missionIndex) {
  Gangster* g = Row(_missionIndex);
  LevelManager* lm = LevelManager::Instance();
  if (!g || !lm || g->Sub_Missions.empty() || g->rewards.empty()) return;
  // Integer division drops the remainder: a reward of 100 over three sub-missions gives 33 each,
  // so two finished ones take back 66.
  int share = g->rewards[0].quantity / static_cast<int>(g->Sub_Missions.size());
  int rp = 0;
  for (const Gangster_Sub_Mission& s : g->Sub_Missions)
    if (s.isCompleted) rp += share;
  lm->ShowClientOrderComplete(0, -rp);
  lm->saveGameInternally();
}

// ---- the map

platform::Routine GangstersManager::ShowOrHideRow(int row, bool visible) {
  co_await platform::Seconds{0.05f};
  // Gives up when an item never makes its icon, rather than waiting for ever.
  auto settle = [](platform::MapItem* item) { return item && item->icon(); };
  // Part 0 is the overlay and part 1 the boss icon, each with its own frame budget. The overlay is
  // retried until its icon exists and has the wanted state; the boss icon is skipped if it does
  // not exist yet.
  for (int part = 0; part < 2; ++part) {
    for (int tries = 0; tries < kMaxIconFrames; ++tries) {
      // The row is looked up again on each pass, because the list may have changed during the
      // wait.
      Gangster* g = Row(row);
      if (!g) co_return;
      platform::MapItem* item = ItemOf(part == 0 ? g->OverlayIconObjectOnMap : g->IconObjectOnMap);
      if (!item) break;
      if (part == 1 && !settle(item)) break;
      Object* icon = item->icon();
      if (icon && icon->activeSelf() == visible) break;
      item->ShowIcon(visible);
      co_await platform::NextFrame{};
    }
  }
}

void GangstersManager::ToggleGangsterPointOnMap(bool _isVisible) {
  for (int i = 0; i < static_cast<int>(Gangsters.size()); ++i) StartRoutine(ShowOrHideRow(i, _isVisible));
}

void GangstersManager::CheckForMissionOnMapVisibility(bool _isVisible) {
  for (int i = 0; i < static_cast<int>(Gangsters.size()); ++i) {
    const GangsterStatus& s = Gangsters[i].gangsterStatus;
    // Hiding works even during the full tutorial, but showing does not: an unlocked, unfinished
    // row then keeps its present state.
    if (!_isVisible || !s.isUnLocked || s.isCompleted)
      StartRoutine(ShowOrHideRow(i, false));
    else if (!TutorialManager::IsFullTutorialRunning())
      StartRoutine(ShowOrHideRow(i, true));
  }
  SyncGangsterIcons();
}

void GangstersManager::ToggleGangsterMissionsPoints(bool _isVisible) {
  if (_isVisible) StartRoutine(ShowMissionEndEffect());
}

void GangstersManager::ActiveGangsterOnMap() {
  ReferanceManager* refs = ReferanceManager::Instance();
  int device = refs ? refs->deviceIndex : 0;
  for (Gangster& g : Gangsters) {
    platform::MapItem* overlay = ItemOf(g.OverlayIconObjectOnMap);
    // The scale list holds one entry per device index; an index outside it leaves the overlay's
    // scale as it is.
    if (overlay && overlay->icon() && device >= 0 && device < static_cast<int>(g.OverlayIconObjectOnMapScale.size()))
      overlay->icon()->transform().localScale = g.OverlayIconObjectOnMapScale[device];
    bool defeated = g.gangsterStatus.isCompleted && g.AllSubMissionsDone();
    if (overlay) overlay->color = defeated ? kDefeated : kHeld;
    if (defeated && g.IconObjectOnMap) g.IconObjectOnMap->SetActive(false);
  }
}

platform::Routine GangstersManager::ShowMissionEndEffect() {
  ActiveGangsterOnMap();
  co_await platform::NextFrame{};
  co_await ShowMissionAppearEffect();
}

platform::Routine GangstersManager::ShowMissionAppearEffect() {
  co_await platform::NextFrame{};
  co_await platform::Seconds{0.4f};
  int remembered = -1;
  bool due = false;
  for (int i = 0; i < static_cast<int>(Gangsters.size()); ++i) {
    const GangsterStatus& s = Gangsters[i].gangsterStatus;
    if (!s.isUnLocked || s.isCompleted) continue;
    // Noted before the break below, so one row can be both remembered and due: if row 0 has had
    // its panel but not its effect, remembered becomes 0 and due becomes true.
    if (s.isStartPanelShown) remembered = i;
    if (!s.isStartEffectShown) {
      due = true;
      break;
    }
  }
  ReferanceManager* refs = ReferanceManager::Instance();
  if (!refs || remembered < 0) co_return;
  int device = refs->deviceIndex;
  const Gangster& g = Gangsters[remembered];
  if (refs->mapContent && device >= 0 && device < static_cast<int>(g.mapIndicatorPos.size())) {
    platform::Vector3 to = g.mapIndicatorPos[device];
    platform::Ref<Object> content = refs->mapContent;
    // Target and content are captured by value because the callback runs after this scope may have
    // ended; the Ref is tested in case the map is gone by then.
    engine().CallDelayed(content, 0.2f, [content, to] {
      if (content) tween::LocalMove(content->transform(), to, 0.5f);
    });
  }
  // The slide towards the remembered row above happens even when no effect is due.
  if (!due) co_return;
  platform::Ref<Object> icon = Gangsters[remembered].IconObjectOnMap;
  if (icon) {
    icon->transform().localScale = platform::Vector3{0, 0, 0};
    icon->SetActive(false);
  }
  co_await platform::Seconds{0.7f};
  if (icon) tween::Scale(icon->transform(), {1, 1, 1}, 0.3f).SetEase(tween::Ease::OutBack);
  co_await platform::Seconds{0.3f};
  if (icon) icon->SetActive(true);
  if (Gangster* row = Row(remembered)) row->gangsterStatus.isStartEffectShown = true;
}

void GangstersManager::CheckForMissionUnlockPanel() {
  if (isMissionStarted) return;
  // One announcement waits at a time: every wallet count while play is blocked would start another.
  if (IsRoutineRunning(announcement_)) return;
  announcement_ = StartRoutine(CheckForMissionUnlockPanelCorutine());
}

// A missing LevelManager or ReferanceManager counts as blocked, whereas a missing MissionManager
// or QuestsManager does not hold the announcement back.
bool GangstersManager::AnnouncementBlocked() const {
  LevelManager* lm = LevelManager::Instance();
  ReferanceManager* refs = ReferanceManager::Instance();
  MissionManager* missions = MissionManager::Instance();
  QuestsManager* quests = QuestsManager::Instance();
  return TutorialManager::IsFullTutorialRunning() || !lm || !lm->canShowMobile() || isMissionStarted ||
         (missions && missions->isMissionStarted) || lm->IsAnyPopUpVisible() || !refs || !refs->PlayerContol ||
         !refs->PlayerContol->activeSelf() || (quests && quests->isQuestStarted);
}

platform::Routine GangstersManager::CheckForMissionUnlockPanelCorutine() {
  ReferanceManager* refs = ReferanceManager::Instance();
  LevelManager* lm = LevelManager::Instance();
  if (!refs || !lm || Shown(refs->missionUnlockPanel.get()) || lm->IsMapZoomed()) co_return;
  int picked = -1;
  // Picks the first unlocked, unfinished row that has not been announced, so at most one row is
  // announced per run.
  for (int i = 0; i < static_cast<int>(Gangsters.size()) && picked < 0; ++i) {
    const GangsterStatus& s = Gangsters[i].gangsterStatus;
    if (!s.isCompleted && s.isUnLocked && !s.isStartPanelShown) picked = i;
  }
  if (picked < 0) co_return;
  const Wallet w = WalletNow();
  const Gangster& g = Gangsters[picked];
  if (w.rp < g.RequirementNamed("RP") || w.gems < g.RequirementNamed("Gems") || !GunOwned()) co_return;
  // Polls once a second until play is free. A job started meanwhile ends the wait, as it would
  // otherwise block for its whole length.
  while (AnnouncementBlocked()) {
    if (isMissionStarted) co_return;
    co_await platform::Seconds{1};
  }
  // Within the cool-down the announcement is dropped, not postponed; the row stays unannounced, so
  // a later CheckForMissionUnlockPanel can pick it again.
  if (engine().time().time() <= timeToLastMission) co_return;
  ShowAnnouncement(picked);
}

bool GangstersManager::ShowAnnouncement(int row) {
  ReferanceManager* refs = ReferanceManager::Instance();
  Gangster* g = Row(row);
  Object* panel = refs ? refs->missionUnlockPanel.get() : nullptr;
  if (!g || !panel) return false;
  if (auto* texts = panel->GetComponent<MissionStartPanel>()) {
    texts->info = g->Missiontitle;
    texts->rp = g->RewardOf(RequirementType::RP);
    texts->gems = g->RewardOf(RequirementType::Gems);
    // Encodes the row as a negative number, so row 0 gives -1 and row 1 gives -2, and neither can
    // be mistaken for a mission index from 0 upwards.
    texts->missionIndex = -1 - row;
  }
  g->gangsterStatus.isStartPanelShown = true;
  // Holds the earliest time for the next announcement, not the time of the last: one shown at 200
  // seconds sets it to 350.
  timeToLastMission = static_cast<float>(engine().time().time()) + kAnnouncementCoolDown;
  // Replaced at every announcement, never added to.
  for (int b : {1, 2}) widgets::OnClick(Child(Child(panel, 0), b), [] { EventManager::CallTogglePause(false); });
  panel->SetActive(true);
  // The game stays paused until one of the two buttons wired above calls the toggle with false.
  EventManager::CallTogglePause(true);
  return true;
}
