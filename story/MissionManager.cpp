/*
 * Carries the story missions from unlocking to reward. CheckForMissions refreshes the status on
 * the registry's mission rows, the unlock panel offers a row, and a start method raises the
 * running flags and launches a checker routine that looks about once a second at the player's
 * progress and asks for the next objective. Hiring, owning a laptop or leaving the dark web ends a
 * mission through CompleteRow, which starts the banner and reward routine. The checkers share
 * missionInstructionIndex and stop when their own running flag falls, so that flag has to be
 * raised before a checker starts and cleared when its mission ends.
 */
#include "story/MissionManager.h"

#include <algorithm>
#include <optional>

#include "mapstore/ShopManager.h"
#include "platform/fps_body.h"
#include "platform/minimap.h"
#include "platform/render.h"
#include "platform/tween.h"
#include "shell/AnalyticsEventManager.h"
#include "shell/EventManager.h"
#include "shell/LevelManager.h"
#include "shell/ProgressManager.h"
#include "shell/ReferanceManager.h"
#include "shell/Widgets.h"
#include "shell/effects/AnimateGlow.h"
#include "story/CutSceneManager.h"
#include "story/GangstersManager.h"
#include "story/InstructionManager.h"
#include "story/MissionCompleteBanner.h"
#include "story/Mission.h"
#include "story/MissionStartPanel.h"
#include "story/QuestsManager.h"
#include "story/TutorialManager.h"
#include "trade/BarManager.h"
#include "trade/ChemLab.h"
#include "trade/ClientManager.h"
#include "trade/HideOut.h"
#include "world/BikeManager.h"
#include "world/Door.h"
#include "world/PoliceManager.h"

namespace {

using widgets::Child;
using widgets::Show;
namespace tween = platform::tween;

// The number analytics report each row under.
constexpr int kMissionNumber[] = {1, 2, 5, 6};
// Each outcome has two events, one for missions begun on the map and one for those begun from
// home; SendMissionEvent chooses between them by isMissionFromHome.
constexpr int kStartedMap = 140, kCompletedMap = 141, kFailedMap = 142;
constexpr int kStartedHome = 143, kCompletedHome = 144, kFailedHome = 145;
constexpr int kInformerReachedPoliceEvent = 52;
constexpr int kDocumentsOnBoardEvent = 55;
constexpr int kUnlockRp = 20;
// Seconds after an offer during which no other is made: the first follows an offer from
// UnlockPanelRoutine, the second one made on entering a room.
constexpr float kPanelCoolDown = 120, kRoomCoolDown = 100;
// The first limit is set when the informer mission starts, the second at the end of the completion
// routine, whichever mission was completed.
constexpr float kMissionLookLimit = -45, kPlayLookLimit = -17;
constexpr const char* kStartRowName = "START";
// Store property rows.
constexpr int kHideOutProperty = 1, kChemLabProperty = 2;
// Texts of the missions.
constexpr int kTextDocumentsToBoard = 13, kTextFollowInformer = 14, kTextBoardReady = 15;
constexpr int kTextBuyBar = 18, kTextTakeBartender = 19, kTextFindBartender = 20;
constexpr int kTextBuyHideOut = 21, kTextBuyLaptop = 22, kTextGoToHideOut = 29;
constexpr int kTextBuyChemLab = 23, kTextChemistBoard = 24, kTextFindChemist = 25, kTextTakeChemist = 26;

// Index 2 is in the table and reports 5; an index outside it reports itself plus one, so 7 gives
// 8.
int NumberOf(int missionIndex) {
  return missionIndex >= 0 && missionIndex < 4 ? kMissionNumber[missionIndex] : missionIndex + 1;
}

AnalyticsEventManager* Analytics() { return AnalyticsEventManager::Instance(); }

// The wallet as it stands; empty without one.
struct WalletNow {
  int totalPlayerMoney = 0, totalPlayerGems = 0, totalPlayerRP = 0;
};
// The result is a copy, so code that waits has to call again to see new amounts.
WalletNow WalletOf() {
  ProgressManager* pm = ProgressManager::Instance();
  return pm ? WalletNow{pm->totalPlayerMoney, pm->totalPlayerGems, pm->totalPlayerRP} : WalletNow{};
}

bool Shown(const platform::Object* o) { return o && o->activeSelf(); }

void SetLookLimit(float degrees) {
  ReferanceManager* refs = ReferanceManager::Instance();
  if (auto* body = refs && refs->FirstPersonPlayer ? refs->FirstPersonPlayer->GetComponent<platform::FirstPersonBody>()
                                                   : nullptr)
    body->minimumLookAngle = degrees;
}

// Police groups 0 and 1 stand aside while the informer runs to them: the officers on duty go, and only those come
// back, so a pair the police keep off at this level stays off.
void HideInformerPolice(std::vector<platform::Ref<platform::Object>>& hidden) {
  PoliceManager* police = PoliceManager::Instance();
  if (!police) return;
  for (std::size_t g = 0; g < police->policeGroup.size() && g < 2; ++g)
    for (const auto& officer : police->policeGroup[g].PoliceMan)
      if (officer && officer->activeSelf()) {
        // Only officers still active are recorded, so a second start while they are already aside,
        // as after a failed try, adds nobody twice.
        officer->SetActive(false);
        hidden.push_back(officer);
      }
}
void ShowInformerPolice(std::vector<platform::Ref<platform::Object>>& hidden) {
  for (const auto& officer : hidden)
    if (officer) officer->SetActive(true);
  // Emptied because this runs at every completion: an old entry would switch an officer back on
  // who has since been put away for another reason.
  hidden.clear();
}

void SetIconEffect(Property* place, bool pulsing) {
  if (!place) return;
  // A property's map icon sits on its icon point when it has one.
  platform::Object& icon = place->mapIconPoint ? *place->mapIconPoint : place->object();
  if (auto* item = icon.GetComponent<platform::MapItem>())
    item->iconEffect = pulsing ? platform::MapIconEffect::Pulsing : platform::MapIconEffect::None;
}

// Null when the store has no such row or the row holds another kind of property; callers have to
// allow for both.
HideOut* HideOutProperty() {
  ShopManager* shop = ShopManager::Instance();
  if (!shop || kHideOutProperty >= static_cast<int>(shop->properties.size())) return nullptr;
  return dynamic_cast<HideOut*>(shop->properties[kHideOutProperty].property.get());
}

bool PropertyBought(int row) {
  ShopManager* shop = ShopManager::Instance();
  return shop && shop->IsPropertyBaughted(row);
}

bool Contains(const std::vector<int>& list, int index) {
  return std::find(list.begin(), list.end(), index) != list.end();
}

}  // namespace

// Gives a pointer into the registry's live table, so changes through it reach everyone who reads
// the row. It is null for a bad index or without a registry. Routines look it up again after a
// wait instead of holding on to it.
Mission* MissionManager::Row(int index) {
  ReferanceManager* refs = ReferanceManager::Instance();
  if (!refs || index < 0 || index >= static_cast<int>(refs->missionIngredients.size())) return nullptr;
  return &refs->missionIngredients[index];
}

// ---- lifecycle

void MissionManager::OnEnabled() {
  // A handler is removed by its owner and name, so each name here has to match the one in
  // OnDisabled; otherwise the handler would stay registered on a disabled object.
  EventManager::BarTenderHeired.Add(this, "BarTenderHeired", [this] { BarTenderHeired(); });
  EventManager::ChemistHeired.Add(this, "ChemistHeired", [this] { ChemistHeired(); });
  EventManager::PlayerLevelIncrease.Add(this, "CheckForInfor", [this] { CheckForInfor(); });
}

void MissionManager::OnDisabled() {
  EventManager::BarTenderHeired.Remove(this, "BarTenderHeired");
  EventManager::ChemistHeired.Remove(this, "ChemistHeired");
  EventManager::PlayerLevelIncrease.Remove(this, "CheckForInfor");
}

void MissionManager::OnFirstRun() {
  CheckForInfor();
  CheckForMissions();
}

// ---- records and unlocking

bool MissionManager::CheckForMissionComplete(int missionIndex) const {
  Mission* m = Row(missionIndex);
  return m && m->missionStatus.isMissionCompleted;
}

bool MissionManager::CheckRequirments(int missionindex) const {
  Mission* row = Row(missionindex);
  if (!row) return false;
  // A copy of the row, judged against one reading of the wallet. The gem price and the cash and RP
  // rows decide; rows of other kinds do not count here.
  const Mission m = *row;
  const WalletNow w = WalletOf();
  if (w.totalPlayerGems < m.StartPrice()) return false;
  for (int k = 0; k < static_cast<int>(m.requirdItems.size()); ++k) {
    const RequirdItem& item = m.requirdItems[k];
    // Cash is compared with the amount including store items still to be bought: a row of 5000
    // with one such item at 20000 needs 25000. RP below is compared with the plain row amount.
    if (item.requirementType == RequirementType::Cash && w.totalPlayerMoney < m.RequirdItemsQuanitity(k)) return false;
    if (item.requirementType == RequirementType::RP && w.totalPlayerRP < item.RequirdItemQuanitity) return false;
  }
  return true;
}

void MissionManager::CheckForMissions() {
  ReferanceManager* refs = ReferanceManager::Instance();
  // Strictly more than 20 RP is needed: at exactly 20 the pass stops here and no status or icon
  // changes.
  if (!refs || WalletOf().totalPlayerRP <= kUnlockRp) return;
  GangstersManager* gangsters = GangstersManager::Instance();
  bool secondBossDone = gangsters && gangsters->Gangsters.size() > 1 && gangsters->Gangsters[1].gangsterStatus.isCompleted;
  // Grown but not shrunk, so the handle of a running watcher stays at its mission's index.
  if (iconRoutines_.size() < refs->missionIngredients.size()) iconRoutines_.resize(refs->missionIngredients.size());
  for (int i = 0; i < static_cast<int>(refs->missionIngredients.size()); ++i) {
    Mission& m = refs->missionIngredients[i];
    bool unlocked = true;
    // A row without prerequisites comes out unlocked. A prerequisite index outside the table
    // counts as not completed and keeps the row locked.
    for (int p : m.prerequisiteMissionIndexs) unlocked = unlocked && CheckForMissionComplete(p);
    m.missionStatus.isMissionUnLocked = unlocked;

    auto* item = m.missionActivatorOnMap ? m.missionActivatorOnMap->GetComponent<platform::MapItem>() : nullptr;
    // The map item may not have made its icon yet. In that case the watcher takes care of the icon
    // once it exists, and highlighting is left to a later pass.
    if (item && !item->icon()) {
      if (!TutorialManager::IsFullTutorialRunning()) m.missionActivatorOnMap->SetActive(true);
      // One watcher per activator: passes come with every RP count.
      if (!IsRoutineRunning(iconRoutines_[i])) iconRoutines_[i] = StartRoutine(HideIconWhenMade(i));
    } else if (item) {
      // These conditions are separate from the prerequisite list above, so a change to the mission
      // order has to be made in both places.
      bool highlight = i == kInformer || (i == kBar && CheckForMissionComplete(kInformer)) ||
                       (i == kHideOut && secondBossDone) || (i == kChemLab && CheckForMissionComplete(kHideOut));
      if (highlight) Show(Child(item->icon(), 0), true);
    }
    // Refreshed for locked rows too, so readiness alone does not mean a mission can be offered or
    // started. A completed row keeps its last value.
    if (!m.missionStatus.isMissionCompleted) m.missionStatus.isMissionReadyToStart = CheckRequirments(i);
  }
  // Has to follow the loop, since it reads the unlock flags and activator states set there.
  SyncMissionIcons();
}

// Looks every 0.1 s until the map item has an icon, then hides it unless the map is zoomed. The
// row is fetched anew each turn, and the routine ends by itself if the row, activator or map item
// is gone.
platform::Routine MissionManager::HideIconWhenMade(int missionIndex) {
  co_await platform::NextFrame{};
  for (;;) {
    Mission* m = Row(missionIndex);
    auto* item = m && m->missionActivatorOnMap ? m->missionActivatorOnMap->GetComponent<platform::MapItem>() : nullptr;
    if (!item) co_return;
    if (platform::Object* icon = item->icon()) {
      LevelManager* lm = LevelManager::Instance();
      if (!lm || !lm->IsMapZoomed()) icon->SetActive(false);
      co_return;
    }
    co_await platform::Seconds{0.1f};
  }
}

void MissionManager::CheckForMissionOnMapVisibility(bool isVisible) {
  ReferanceManager* refs = ReferanceManager::Instance();
  if (!refs) return;
  for (Mission& m : refs->missionIngredients) {
    if (!m.missionActivatorOnMap) continue;
    // Hiding takes effect even during the full tutorial, while showing does not: an unlocked
    // activator then keeps the state it had.
    if (!isVisible || !m.missionStatus.isMissionUnLocked)
      m.missionActivatorOnMap->SetActive(false);
    else if (!TutorialManager::IsFullTutorialRunning())
      m.missionActivatorOnMap->SetActive(true);
  }
  SyncMissionIcons();
}

void MissionManager::SyncMissionIcons() {
  ReferanceManager* refs = ReferanceManager::Instance();
  platform::Object* icons = refs ? refs->missionIconsOnMap.get() : nullptr;
  if (!icons) return;
  // Child i of the icon parent belongs to mission i, so the children have to stay in the order of
  // the mission table.
  for (int i = 0; i < static_cast<int>(refs->missionIngredients.size()); ++i) {
    const Mission& m = refs->missionIngredients[i];
    // The full map shows the icons of unlocked missions only (its markers hide the rest when it opens).
    Show(Child(icons, i), m.missionStatus.isMissionUnLocked && m.missionActivatorOnMap &&
                              m.missionActivatorOnMap->activeSelf());
  }
}

void MissionManager::CheckForMissionUnlockPanel() {
  if (isMissionStarted) return;
  // One offer waits at a time: while play is blocked every wallet count would start another.
  if (IsRoutineRunning(unlockRoutine_)) return;
  unlockRoutine_ = StartRoutine(UnlockPanelRoutine());
}

namespace {

// The first row that is unlocked, not completed and not yet offered; -1 when none.
int NextToOffer(const std::vector<Mission>& rows) {
  // Table order is offer order. With row 0 completed and row 1 already offered, row 2 is returned
  // if it is unlocked.
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
    const MissionStatus& s = rows[i].missionStatus;
    if (s.isMissionUnLocked && !s.isMissionCompleted && !s.isMissionStartPanelShown) return i;
  }
  return -1;
}

struct OfferAmounts {
  int rp = 0, cash = 0, gems = 0;
};

// The three amounts the panel's affordability looks at; none when the row breaks the table's invariants.
std::optional<OfferAmounts> AmountsOf(const Mission& m) {
  // The RP row has to come first. Rows of RP 50 and cash 1000 with a START row of 5 give {50,
  // 1000, 5}; a second cash row or a missing START row gives no amounts, and the mission is not
  // offered.
  if (m.requirdItems.empty() || m.requirdItems[0].requirementType != RequirementType::RP) return std::nullopt;
  OfferAmounts a;
  a.rp = m.requirdItems[0].RequirdItemQuanitity;
  // A mission with a single requirement row needs no cash row; its cash amount stays 0.
  if (m.requirdItems.size() >= 2) {
    int cashRows = 0;
    for (const RequirdItem& r : m.requirdItems)
      if (r.requirementType == RequirementType::Cash) {
        ++cashRows;
        // This is the plain row amount, without the unbought store items that CheckRequirments
        // adds, so a mission can be offered before it counts as ready to start.
        a.cash = r.RequirdItemQuanitity;
      }
    if (cashRows != 1) return std::nullopt;
  }
  int startRows = 0;
  for (const RequirdItem& r : m.requirdItemsToStartMissoin)
    if (r.itemName == kStartRowName) {
      ++startRows;
      a.gems = r.RequirdItemQuanitity;
    }
  if (startRows != 1) return std::nullopt;
  return a;
}

bool RewardsWellFormed(const Mission& m) {
  // Only the first two entries are looked at: one has to be RP and the other gems, in either
  // order.
  if (m.rewards.size() < 2) return false;
  RequirementType a = m.rewards[0].type, b = m.rewards[1].type;
  return (a == RequirementType::RP && b == RequirementType::Gems) || (a == RequirementType::Gems && b == RequirementType::RP);
}

}  // namespace

bool MissionManager::UnlockBlocked() const {
  LevelManager* lm = LevelManager::Instance();
  ReferanceManager* refs = ReferanceManager::Instance();
  GangstersManager* gangsters = GangstersManager::Instance();
  QuestsManager* quests = QuestsManager::Instance();
  // A missing LevelManager or registry counts as blocked, a missing gangster or quest manager does
  // not. The popup test stands last because it relies on the earlier null test of lm.
  return TutorialManager::IsFullTutorialRunning() || !lm || !lm->canShowMobile() || isMissionStarted ||
         (gangsters && gangsters->isMissionStarted) || !refs || !refs->PlayerContol || !refs->PlayerContol->activeSelf() ||
         (quests && quests->isQuestStarted) || lm->IsAnyPopUpVisible();
}

platform::Routine MissionManager::UnlockPanelRoutine() {
  co_await platform::Seconds{1};
  bool allowed = true;
  ReferanceManager* refs = ReferanceManager::Instance();
  LevelManager* lm = LevelManager::Instance();
  if (!refs || !lm) co_return;
  // With the panel already up or the map zoomed the offer is dropped, not queued;
  // CheckForMissionUnlockPanel has to be called again for another try.
  if (Shown(refs->missionUnlockPanel.get()) || lm->IsMapZoomed()) co_return;
  int picked = NextToOffer(refs->missionIngredients);
  if (picked < 0) co_return;
  std::optional<OfferAmounts> need = AmountsOf(refs->missionIngredients[picked]);
  if (!need) co_return;
  const WalletNow w = WalletOf();
  // Only the picked row is weighed. When the wallet does not cover it, no later row is offered in
  // its place.
  if (w.totalPlayerRP < need->rp || w.totalPlayerMoney < need->cash || w.totalPlayerGems < need->gems) co_return;
  while (UnlockBlocked()) {
    // Other reasons for blocking are waited out a second at a time, but a started mission ends the
    // wait, and with allowed cleared the panel branch below gives up.
    if (isMissionStarted) {
      allowed = false;
      break;
    }
    co_await platform::Seconds{1};
  }
  // Looked up again because the scene's objects may have gone during the wait; for the same reason
  // the picked index is checked against the table once more.
  refs = ReferanceManager::Instance();
  lm = LevelManager::Instance();
  Mission* first = Row(kInformer);
  if (!refs || !lm || !first || picked >= static_cast<int>(refs->missionIngredients.size())) co_return;
  // The informer row decides the form of the offer, whichever row was picked. Once that mission is
  // completed, called or offered, the panel is used; until then the tablet call is flagged,
  // provided the main menu is not up.
  if (first->missionStatus.isMissionCompleted || first->isMissionCallShown || first->missionStatus.isMissionStartPanelShown) {
    // Tested after the wait, so an offer that falls inside the cool-down is dropped and not
    // delayed.
    if (!allowed || engine().time().time() <= timeToLastMission) co_return;
    if (ShowUnlockPanel(picked, kPanelCoolDown, true)) MaybeStartMissionTutorial(picked);
  } else if (!Shown(refs->mainMenuPanel.get())) {
    lm->isIpadCallOpen = true;
  }
}

bool MissionManager::ShowUnlockPanel(int missionIndex, float coolDown, bool bindResume) {
  ReferanceManager* refs = ReferanceManager::Instance();
  Mission* m = Row(missionIndex);
  platform::Object* panel = refs ? refs->missionUnlockPanel.get() : nullptr;
  // Refused before anything is changed, so the row does not count as offered and no cool-down
  // starts.
  if (!m || !panel || !RewardsWellFormed(*m)) return false;
  if (auto* texts = panel->GetComponent<MissionStartPanel>()) {
    texts->info = m->missionStartInfoText;
    texts->rp = m->RewardOf(RequirementType::RP);
    texts->gems = m->RewardOf(RequirementType::Gems);
    texts->missionIndex = missionIndex;
  }
  m->missionStatus.isMissionStartPanelShown = true;
  // An offer at 300 s with a cool-down of 120 keeps the next one back until the clock has passed
  // 420.
  timeToLastMission = static_cast<float>(engine().time().time()) + coolDown;
  if (bindResume) {
    // Replaced at every offer, never added to; what the scene binds stays.
    for (int b : {1, 2}) widgets::OnClick(Child(Child(panel, 0), b), [] { EventManager::CallTogglePause(false); });
  }
  panel->SetActive(true);
  // The pause goes together with the two buttons bound above that lift it. A caller passing false
  // gets neither, so play runs on behind the panel.
  if (bindResume) EventManager::CallTogglePause(true);
  return true;
}

void MissionManager::MaybeStartMissionTutorial(int missionIndex) {
  Mission* m = Row(missionIndex);
  const WalletNow w = WalletOf();
  if (!m || m->requirdItems.empty()) return;
  // Cash is not considered here. Row 0 is taken to be the RP row, which AmountsOf has confirmed
  // before either caller gets this far.
  if (w.totalPlayerGems >= m->StartPrice() && w.totalPlayerRP >= m->requirdItems[0].RequirdItemQuanitity)
    if (TutorialManager* tutorial = TutorialManager::Instance()) tutorial->StartMissionStartTutorial();
}

void MissionManager::PlayerEnterInRoom() {
  ReferanceManager* refs = ReferanceManager::Instance();
  LevelManager* lm = LevelManager::Instance();
  // Nothing is waited for on this path: what UnlockPanelRoutine partly sits out simply ends the
  // attempt here, and the next entry into a room tries again.
  if (!refs || !lm || isMissionStarted || Shown(refs->missionUnlockPanel.get()) || lm->IsMapZoomed() ||
      engine().time().time() <= timeToLastMission)
    return;
  int picked = NextToOffer(refs->missionIngredients);
  if (picked < 0) return;
  const Mission& m = refs->missionIngredients[picked];
  std::optional<OfferAmounts> need = AmountsOf(m);
  // RP alone is weighed here; unlike the waiting routine, this path offers a mission the player
  // cannot yet pay for in cash or gems.
  if (!need || WalletOf().totalPlayerRP < need->rp) return;
  if (ShowUnlockPanel(picked, kRoomCoolDown, false)) MaybeStartMissionTutorial(picked);
}

void MissionManager::NotificationClicked() {
  // Lasts until the next full pass of CheckForMissions, which works the flag out again from the
  // prerequisites.
  if (Mission* m = Row(kInformer)) m->missionStatus.isMissionUnLocked = true;
}

// ---- the objective-text gate and the checkers

bool MissionManager::canShowInstruction(int index) const {
  // Without a mission each text may appear; during one, only those on the running mission's list.
  // A text missing from that list is held back, so a new objective has to be added there as well.
  if (!isMissionStarted) return true;
  if (isHideOutMissionRunning) return Contains(HideOutMissionInstructions, index);
  if (isInformarMissionRunning) return Contains(InformarMissionInstructions, index);
  if (isBarMissionRunning) return Contains(BarTenderMissionInstructions, index);
  if (isChemistMissionRunning) return Contains(ChemLabMissionInstructions, index);
  return true;
}

void MissionManager::Ask(int index, int priority, int& ticks) {
  if (InstructionManager* im = InstructionManager::Instance()) im->ShowInstruction(index, priority, false);
  // The recorded index is how a checker's next turn knows that its text has already been asked
  // for. ticks is the checker's own counter, passed by reference and restarted here.
  missionInstructionIndex = index;
  ticks = 0;
}

namespace {
// Checkers zero their counter on each turn this is false, so ticks counts the turns the panel has
// stayed up since the last request.
bool PanelShowing() {
  InstructionManager* im = InstructionManager::Instance();
  return im && im->isInstctionisShowing;
}
}  // namespace

void MissionManager::SendMissionEvent(int fromMap, int fromHome, int missionIndex) {
  LevelManager* lm = LevelManager::Instance();
  if (AnalyticsEventManager* a = Analytics())
    a->SendEvent(lm && lm->isMissionFromHome ? fromHome : fromMap, NumberOf(missionIndex));
}

void MissionManager::LeaveListAndClients() {
  if (LevelManager* lm = LevelManager::Instance()) {
    // Has to be read before 50 overwrites it: 0 marks the mission as begun from home. That flag
    // later selects the analytics event and makes the completion routine reopen the mission list.
    if (lm->missionQuestIndex == 0) lm->isMissionFromHome = true;
    lm->missionQuestIndex = 50;
  }
  // Clients stay away for the length of the mission; CallMissionComplete and InformerMissionFailed
  // bring them back.
  if (ClientManager* clients = ClientManager::Instance()) clients->GetClientDeActivate();
}

void MissionManager::CommonStart(int missionIndex, bool& runningFlag) {
  LeaveListAndClients();
  isMissionStarted = true;
  // A reference to the mission's own flag. Callers start their checker only after this returns,
  // since the checker's loop ends as soon as it finds the flag down.
  runningFlag = true;
  if (Mission* m = Row(missionIndex)) m->isMissionStarted = true;
}

// ---- the informer and the board

void MissionManager::StartInformerMission() {
  SetLookLimit(kMissionLookLimit);
  LeaveListAndClients();
  // Takes the place of CommonStart for this mission: it raises the running flags and launches the
  // checker.
  OnOkayButtonClickFromInformarPopUp();
  if (Mission* m = Row(kInformer)) m->isMissionStarted = true;
  HideInformerPolice(policeAside_);
  SendMissionEvent(kStartedMap, kStartedHome, kInformer);
}

void MissionManager::OnOkayButtonClickFromInformarPopUp() {
  isInformarMissionStarted = true;
  isInformarMissionRunning = true;
  isMissionStarted = true;
  if (ReferanceManager* refs = ReferanceManager::Instance())
    if (refs->infarmar) {
      // Moved before he is activated, so anything that runs on activation finds him at the origin
      // already.
      refs->infarmar->transform().SetPosition({0, 0, 0});
      refs->infarmar->SetActive(true);
    }
  StartRoutine(CheckingForMissionPaperSnatch());
}

platform::Routine MissionManager::CheckingForMissionPaperSnatch() {
  isMissionStarted = true;
  // Five seconds pass before the first objective text can be asked for.
  co_await platform::Seconds{5};
  int ticks = 0;
  for (;;) {
    // The routine ends here after completion as well as failure, and the board's glow is taken off
    // in both cases, up to a second after the flag fell.
    if (!isInformarMissionRunning) {
      isInformarMissionStarted = false;
      BoardGlow(false);
      co_return;
    }
    if (!PanelShowing()) ticks = 0;
    // Two stages ask for something: follow the informer until the papers are snatched, then bring
    // them to the board. Once they are pinned the loop only idles until OnDarkwebExit clears the
    // running flag.
    if (!isPaperSnatch) {
      bool asked = missionInstructionIndex == kTextDocumentsToBoard || missionInstructionIndex == kTextFollowInformer;
      if (isInformarMissionStarted && Due(ticks, asked)) Ask(kTextFollowInformer, kMissionPriority, ticks);
    } else if (!isPaperPastedOnboard) {
      ReferanceManager* refs = ReferanceManager::Instance();
      // Tested each turn, so the glow comes back if something else switched it off, without being
      // restarted while it is on.
      if (refs && refs->board && !AnimateGlow::IsOn(*refs->board)) BoardGlow(true);
      if (Due(ticks, missionInstructionIndex == kTextDocumentsToBoard))
        Ask(kTextDocumentsToBoard, kMissionPriority, ticks);
    }
    ++ticks;
    co_await platform::Seconds{1};
  }
}

void MissionManager::BoardGlow(bool on) {
  ReferanceManager* refs = ReferanceManager::Instance();
  if (!refs || !refs->board) return;
  AnimateGlow::SetOn(*refs->board, on);
  if (on) Show(refs->missionBoardApartmentParticle.get(), true);
}

void MissionManager::CheckForInfor() {
  DesideSnatchBoardBehavior();
  BoardUsability();
  // Called by name, so the string has to match a registered method. The later call repeats the two
  // steps above, which catches a board that was not there yet the first time.
  CallLater("StartMissionChecking", 5);
}

void MissionManager::StartMissionChecking() {
  DesideSnatchBoardBehavior();
  BoardUsability();
}

void MissionManager::DesideSnatchBoardBehavior() {
  ReferanceManager* refs = ReferanceManager::Instance();
  if (!refs || !refs->board) return;
  // Picks the board's look from the pinned flag alone, so this can be called at any time. A
  // texture list that is too short leaves the current texture in place.
  int texture = isPaperPastedOnboard ? 1 : 0;
  if (auto* r = refs->board->GetComponent<platform::Renderer>())
    if (texture < static_cast<int>(refs->boardTexture.size())) r->material().mainTexture = refs->boardTexture[texture].name;
  Show(Child(refs->board.get(), 0), isPaperPastedOnboard);
  if (isPaperPastedOnboard)
    if (LevelManager* lm = LevelManager::Instance()) lm->ConfigureLeftRightButtonsForCrimeInfoPage();
}

void MissionManager::BoardUsability() {
  ReferanceManager* refs = ReferanceManager::Instance();
  // Before the papers are snatched the tag is left as it is.
  if (isPaperSnatch && refs && refs->board) refs->board->tag = "Usable";
}

void MissionManager::DocumentsPicked() {
  // Set before the save so that the saved game has it, and before ClickedOnBoard, which looks at
  // it to decide whether there is anything to pin.
  isPaperSnatch = true;
  // The documents the informer carries go with him (they come with the informer).
  if (LevelManager* lm = LevelManager::Instance()) lm->saveGameInternally();
  // With papers in hand and nothing pinned yet, this goes straight on to PinPapersOnBoard.
  ClickedOnBoard();
}

void MissionManager::ClickedOnBoard() {
  LevelManager* lm = LevelManager::Instance();
  if (!lm) return;
  // A pinned board opens a page, an empty one takes the papers if the player has them, and without
  // papers the click does nothing.
  if (isPaperPastedOnboard) {
    if (isBarMissionRunning)
      lm->BarAttenderClicked();
    else if (isChemistMissionRunning)
      lm->ChemlabpersonButtonClicked();
    else
      lm->WeaponDealerClicked();
  } else if (isPaperSnatch) {
    PinPapersOnBoard();
  }
}

void MissionManager::PinPapersOnBoard() {
  // Raised first because the next call chooses the board's texture and contents from it.
  isPaperPastedOnboard = true;
  DesideSnatchBoardBehavior();
  if (InstructionManager* im = InstructionManager::Instance()) im->ShowInstruction(kTextBoardReady, kMissionPriority, false);
  if (LevelManager* lm = LevelManager::Instance()) lm->WeaponDealerClicked(true);
  if (AnalyticsEventManager* a = Analytics()) a->SendEvent(kDocumentsOnBoardEvent);
}

void MissionManager::ActivateWeaponDealerButtonClickFromBoard() {
  isWeaponDealerActivated = true;
  if (LevelManager* lm = LevelManager::Instance()) lm->saveGameInternally();
}

void MissionManager::OnDarkwebExit() {
  // Leaving the dark web is the mission's last step only once the papers are pinned; at other
  // times it changes nothing.
  if (!isInformarMissionRunning || !isPaperPastedOnboard) return;
  isMissionStarted = false;
  if (LevelManager* lm = LevelManager::Instance()) lm->TogglePlayerControlUI(false, false, false, false, true);
  isInformarMissionRunning = false;
  CompleteRow(kInformer);
}

void MissionManager::InformerMissionFailed() {
  // Makes the checker end on its next turn. CompleteRow is not used on this path, so there is no
  // banner or reward and the row stays uncompleted.
  isInformarMissionRunning = false;
  isInformarMissionStarted = false;
  isMissionStarted = false;
  // Brought back directly, because a failure does not pass through CallMissionComplete.
  if (ClientManager* clients = ClientManager::Instance()) clients->GetClientActivate();
  if (Mission* m = Row(kInformer)) {
    m->isMissionStarted = false;
    m->missionStatus.isMissionActive = false;
    m->missionStatus.isMissionFailed = true;
  }
  SendMissionEvent(kFailedMap, kFailedHome, kInformer);
  if (AnalyticsEventManager* a = Analytics()) a->SendEvent(kInformerReachedPoliceEvent);
  // The police stand aside, the look limit and the list flag stay as they are until the next completion.
}

// ---- completion

void MissionManager::CallMissionComplete(int missionIndex) {
  if (ClientManager* clients = ClientManager::Instance()) clients->GetClientActivate();
  StartRoutine(EffectMissionComplete(missionIndex));
}

platform::Routine MissionManager::EffectMissionComplete(int missionIndex) {
  // The banner waits until the player is off the bike. The request is repeated every half second,
  // and the manager is looked up each time because it may disappear during the wait.
  for (BikeManager* bikes = BikeManager::Instance(); bikes && bikes->isPlayeronBike; bikes = BikeManager::Instance()) {
    bikes->PlayerGetoutFromBike();
    co_await platform::Seconds{0.5f};
  }
  // Otherwise the next checker could take a text left over from this mission as already asked for.
  missionInstructionIndex = 0;
  LevelManager* lm = LevelManager::Instance();
  ReferanceManager* refs = ReferanceManager::Instance();
  if (!lm || !refs) co_return;
  // A mission begun from home skips the map here, since its player is taken back to the mission
  // list at the end.
  if (!lm->IsMapZoomed() && !lm->isMissionFromHome) lm->ApplyMapZoom();
  lm->ToggleMapButtonHandle(false);
  co_await kMissionCompleteBanner.Play();
  lm = LevelManager::Instance();
  if (!lm) co_return;
  if (Mission* m = Row(missionIndex)) {
    // The RP and gems entries stand in either order.
    int rp = m->RewardOf(RequirementType::RP), gems = m->RewardOf(RequirementType::Gems);
    lm->GiveRewardToPlayer(0, rp, gems, false);
  }
  // Runs for each mission, but does something only when officers are still recorded as put aside.
  ShowInformerPolice(policeAside_);
  co_await platform::Seconds{1};
  lm = LevelManager::Instance();
  if (!lm) co_return;
  if (lm->isMissionFromHome) {
    lm->missionQuestIndex = 50;
    lm->OnPauseBtnClick();
    lm->openQuestsPanel(0);
  }
  // Cleared only after the test above has used it, so the next mission starts out as one from the
  // map unless the list sets the flag again.
  lm->isMissionFromHome = false;
  lm->UnloadUnusedAssets();
  SetLookLimit(kPlayLookLimit);
}

// ---- the property missions

void MissionManager::StartBuyBarMission() {
  CommonStart(kBar, isBarMissionRunning);
  StartRoutine(Mission_2_Checking());
  SendMissionEvent(kStartedMap, kStartedHome, kBar);
}

void MissionManager::StartHideOutMission() {
  CommonStart(kHideOut, isHideOutMissionRunning);
  // Covers a hide-out already owned when the mission starts: its door becomes usable at once.
  if (PropertyBought(kHideOutProperty))
    if (platform::Object* door = HideOutDoor()) door->tag = "Usable";
  StartRoutine(CheckForMission());
  SendMissionEvent(kStartedMap, kStartedHome, kHideOut);
}

void MissionManager::StartChemLabMission() {
  CommonStart(kChemLab, isChemistMissionRunning);
  StartRoutine(CheckForChemLabMission());
  SendMissionEvent(kStartedMap, kStartedHome, kChemLab);
}

void MissionManager::OnOkayButtonClickFromTheBarTenderPopUp() {
  // Moves the checker on from buying the bar to finding the bartender.
  isBarTenderMissionStarted = true;
  if (CutSceneManager* cs = CutSceneManager::Instance()) cs->MakeBarTenderReadyForCutScene();
}

void MissionManager::OnOkayButtonClickFromTheChemistPopUp() {
  isChemistHeiringStart = true;
  if (CutSceneManager* cs = CutSceneManager::Instance()) cs->MakeChemistReadyForCutScene();
}

platform::Routine MissionManager::Mission_2_Checking() {
  co_await platform::NextFrame{};
  int ticks = 0;
  // Each turn works out the stage afresh from the game's state: buy the bar, find the bartender,
  // then take him along. A bar already owned skips the first text.
  while (isBarMissionRunning) {
    if (!PanelShowing()) ticks = 0;
    BarManager* bar = BarManager::Instance();
    CutSceneManager* cs = CutSceneManager::Instance();
    if (!bar || !bar->isPropertyBaughted) {
      if (Due(ticks, missionInstructionIndex == kTextBuyBar)) {
        SetIconEffect(bar, true);
        Ask(kTextBuyBar, kPropertyMissionPriority, ticks);
      }
    } else if (!isBarTenderMissionStarted) {
      // Asks for no text itself; the next turn finds the flag set and goes on to the search.
      OnOkayButtonClickFromTheBarTenderPopUp();
    } else if (!cs || !cs->isHeiringCutSceneShown) {
      ReferanceManager* refs = ReferanceManager::Instance();
      if (refs && refs->board && AnimateGlow::IsOn(*refs->board)) AnimateGlow::SetOn(*refs->board, false);
      if (Due(ticks, missionInstructionIndex == kTextFindBartender)) {
        SetIconEffect(bar, false);
        Ask(kTextFindBartender, kPropertyMissionPriority, ticks);
      }
    } else if (!cs->isHeiringBarTenderCutSceneRuning) {
      // cs cannot be null here, since the branch above takes that case. While the hiring scene
      // plays nothing is asked.
      if (Due(ticks, missionInstructionIndex == kTextTakeBartender))
        Ask(kTextTakeBartender, kPropertyMissionPriority, ticks);
    }
    ++ticks;
    co_await platform::Seconds{1};
  }
}

void MissionManager::BarTenderHeired() {
  isBarTenderMissionStarted = false;
  // Ends Mission_2_Checking at its next test of the loop condition.
  isBarMissionRunning = false;
  CompleteRow(kBar);
  // The bar counts its days of profit from the RP the completion is about to grant.
  if (BarManager* bar = BarManager::Instance()) bar->lastRpOnMoneyRecived = RpAfterReward(kBar);
}

platform::Object* MissionManager::HideOutDoor() const {
  HideOut* hideout = HideOutProperty();
  return hideout ? hideout->prpertyMainDoor.get() : nullptr;
}

platform::Routine MissionManager::CheckForMission() {
  co_await platform::NextFrame{};
  int ticks = 0;
  while (isHideOutMissionRunning) {
    if (!PanelShowing()) ticks = 0;
    Mission* m = Row(kHideOut);
    // Once the row is marked completed the objectives are skipped, and the loop stays alive only
    // to finish the mission below.
    if (m && !m->missionStatus.isMissionCompleted) {
      platform::Object* door = HideOutDoor();
      platform::Transform* frame = door ? door->transform().parent() : nullptr;
      // The Door component is looked for on the parent of the property's door. If it is missing
      // the door counts as not yet opened, so the mission stays at the stage of going there.
      Door* entrance = frame ? frame->object().GetComponent<Door>() : nullptr;
      if (!PropertyBought(kHideOutProperty)) {
        if (Due(ticks, missionInstructionIndex == kTextBuyHideOut)) {
          SetIconEffect(HideOutProperty(), true);
          Ask(kTextBuyHideOut, kPropertyMissionPriority, ticks);
        }
      } else if (!entrance || !entrance->isDoorOpnedFirstTime) {
        if (Due(ticks, missionInstructionIndex == kTextGoToHideOut))
          Ask(kTextGoToHideOut, kPropertyMissionPriority, ticks);
        ToggleHideOutDoorHeighLight(true);
      } else {
        if (Due(ticks, missionInstructionIndex == kTextBuyLaptop)) {
          // A laptop bought earlier completes the mission without asking for one. This is looked
          // at only on turns when the laptop text would be due.
          if (isLaptopbaughted()) {
            m->missionStatus.isMissionCompleted = true;
            isMissionComplete = true;
          } else {
            Ask(kTextBuyLaptop, kPropertyMissionPriority, ticks);
          }
        }
        ToggleHideOutDoorHeighLight(false);
      }
    }
    ++ticks;
    LevelManager* lm = LevelManager::Instance();
    // Completion is held back while the map is zoomed; isMissionComplete keeps the request until a
    // turn finds the map closed.
    if (isMissionComplete && lm && !lm->IsMapZoomed()) HideOutMissionComplete();
    co_await platform::Seconds{1};
  }
}

void MissionManager::itemBaughted(int index) {
  if (!Contains(laptopsShopIndexs, index)) return;
  // The hide-out is told of a laptop bought at any time, while the row is completed only if its
  // mission is running.
  if (HideOut* hideout = HideOutProperty()) hideout->LaptopBaughted();
  Mission* m = Row(kHideOut);
  if (m && m->isMissionStarted) {
    m->missionStatus.isMissionCompleted = true;
    // Only a request: CheckForMission picks it up on its next turn and runs the actual ending, so
    // the purchase itself starts no banner.
    isMissionComplete = true;
  }
}

bool MissionManager::isLaptopbaughted() const {
  ShopManager* shop = ShopManager::Instance();
  if (!shop) return false;
  return std::any_of(laptopsShopIndexs.begin(), laptopsShopIndexs.end(),
                     [shop](int i) { return shop->IsShopItemBaughted(i); });
}

void MissionManager::ToggleHideOutDoorHeighLight(bool value) {
  if (platform::Object* door = HideOutDoor()) AnimateGlow::SetOn(*door, value);
}

void MissionManager::HideOutMissionComplete() {
  SetIconEffect(HideOutProperty(), false);
  ToggleHideOutDoorHeighLight(false);
  // CheckForMission, the caller, sees this after its one-second wait and leaves its loop.
  isHideOutMissionRunning = false;
  CompleteRow(kHideOut);
}

platform::Routine MissionManager::CheckForChemLabMission() {
  co_await platform::NextFrame{};
  int ticks = 0;
  while (isChemistMissionRunning) {
    if (!PanelShowing()) ticks = 0;
    ChemLab* lab = ChemLab::Instance();
    if (!PropertyBought(kChemLabProperty)) {
      if (Due(ticks, missionInstructionIndex == kTextBuyChemLab)) {
        SetIconEffect(lab, true);
        Ask(kTextBuyChemLab, kPropertyMissionPriority, ticks);
      }
    } else {
      int last = missionInstructionIndex;
      // Any of the three texts counts as already asked, so moving from finding to taking the
      // chemist does not by itself make a new text due.
      bool asked = last == kTextChemistBoard || last == kTextFindChemist || last == kTextTakeChemist;
      if (Due(ticks, asked)) {
        CutSceneManager* cs = CutSceneManager::Instance();
        if (isChemistHeiringStart && cs && cs->isHeiringChemistCutSceneShown) {
          Ask(kTextTakeChemist, kPropertyMissionPriority, ticks);
        } else if (isChemistHeiringStart) {
          SetIconEffect(lab, false);
          ReferanceManager* refs = ReferanceManager::Instance();
          if (refs && refs->board && AnimateGlow::IsOn(*refs->board)) AnimateGlow::SetOn(*refs->board, false);
          Ask(kTextFindChemist, kPropertyMissionPriority, ticks);
        } else {
          // Prepares the hiring and asks for nothing; a later due turn then takes one of the
          // branches above.
          OnOkayButtonClickFromTheChemistPopUp();
        }
        // Needed for the branch that makes no request, as Ask has already reset the counter in the
        // other two.
        ticks = 0;
      }
    }
    ++ticks;
    co_await platform::Seconds{1};
  }
}

void MissionManager::ChemistHeired() {
  isChemistMissionRunning = false;
  isChemistHeiringStart = false;
  CompleteRow(kChemLab);
  if (ChemLab* lab = ChemLab::Instance()) lab->lastRpOnMoneyRecived = RpAfterReward(kChemLab);
}

void MissionManager::CompleteRow(int missionIndex) {
  // Drops only the shared flag and the row's own; the mission's running flag is the caller's to
  // clear.
  isMissionStarted = false;
  if (Mission* m = Row(missionIndex)) {
    m->isMissionStarted = false;
    m->missionStatus.isMissionCompleted = true;
  }
  // The routine clears isMissionFromHome only after its waits, so the event sent next still tells
  // where the mission was begun.
  CallMissionComplete(missionIndex);
  SendMissionEvent(kCompletedMap, kCompletedHome, missionIndex);
}

int MissionManager::RpAfterReward(int missionIndex) const {
  Mission* m = Row(missionIndex);
  // The reward is paid only after the banner, so it is added in advance: 100 RP in the wallet and
  // a reward of 30 give 130. Calling this after the payment would count the reward twice.
  return WalletOf().totalPlayerRP + (m ? m->RewardOf(RequirementType::RP) : 0);
}
