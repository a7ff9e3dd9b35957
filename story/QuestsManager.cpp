/*
 * Takes a quest from the press of its start button to its payout. StartQuest checks the order,
 * leaves the index with GameManager, saves and asks for a restart; PlayQuest then sets up city,
 * player, weapon and objective, and a one-second loop repeats the objective while isQuestStarted
 * holds. Completing, failing and leaving pass through ending_, which lets one closing routine run
 * at a time, and that routine tidies up the quest and saves. Code after a wait looks up the
 * managers and the current quest again, since either may have changed meanwhile.
 */
#include "story/QuestsManager.h"

#include <algorithm>
#include <string>

#include "platform/fps_body.h"
#include "platform/scene.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "shell/AnalyticsEventManager.h"
#include "shell/GameManager.h"
#include "shell/LevelManager.h"
#include "shell/ReferanceManager.h"
#include "shell/SoundManager.h"
#include "shell/Widgets.h"
#include "story/GangstersManager.h"
#include "story/InstructionManager.h"
#include "story/MissionManager.h"
#include "trade/ClientManager.h"
#include "world/BikeManager.h"
#include "world/WeaponManager.h"

// Static, so the place where the player stood at StartQuest outlives the restart and is still
// there when EffectQuestComplete puts him back.
platform::Vector3 QuestsManager::mainPlayerPosition = QuestsManager::kResetPosition;

namespace {

const bool kResetRegistered =
    (platform::ProcessState::OnReset([] { QuestsManager::mainPlayerPosition = QuestsManager::kResetPosition; }), true);

constexpr int kStartedEvent = 154, kCompletedEvent = 156, kFailedEvent = 157, kLeftEvent = 158;

platform::FirstPersonBody* Body() {
  ReferanceManager* refs = ReferanceManager::Instance();
  return refs && refs->FirstPersonPlayer ? refs->FirstPersonPlayer->GetComponent<platform::FirstPersonBody>()
                                         : nullptr;
}

void SetLookLimit(float degrees) {
  if (platform::FirstPersonBody* body = Body()) body->minimumLookAngle = degrees;
}

// Accepts a null parent, so lookups can be nested; i must not be negative, as just the upper end
// is checked.
platform::Object* Child(platform::Object* o, int i) {
  return o && i < o->transform().childCount() ? &o->transform().GetChild(i).object() : nullptr;
}

void ShowAll(std::vector<platform::Ref<platform::Object>>& set, bool show) {
  for (auto& o : set)
    if (o) o->SetActive(show);
}

bool MissionOrJobRuns() {
  MissionManager* missions = MissionManager::Instance();
  GangstersManager* gangsters = GangstersManager::Instance();
  return (missions && missions->isMissionStarted) || (gangsters && gangsters->isMissionStarted);
}

// The last reward row of that kind pays; 0 without one.
int LastReward(const Quests& q, RequirementType type) {
  int amount = 0;
  for (const Reward& r : q.questRewards)
    if (r.type == type) amount = r.quantity;
  return amount;
}

}  // namespace

void QuestsManager::OnFirstRun() {
  (void)kResetRegistered;
  DisableThings();
}

::Quests* QuestsManager::Current() {
  return _currentQuest >= 0 && _currentQuest < static_cast<int>(Quests.size()) ? &Quests[_currentQuest] : nullptr;
}

// Finds the button by position: the second entry of questContent, the quest's row in it, then
// child 5. Reordering those children in the scene breaks the lookup.
platform::Object* QuestsManager::StartButton(int index) const {
  ReferanceManager* refs = ReferanceManager::Instance();
  if (!refs || refs->questContent.size() < 2) return nullptr;
  return Child(Child(refs->questContent[1].get(), index), 5);
}

// Unfinished quests all become active whatever their order; it is StartQuest that insists on the
// earlier ones being done.
void QuestsManager::CheckQuestIsUnlocked() {
  for (::Quests& q : Quests)
    if (!q.questStatus.isCompleted) {
      q.questStatus.isActive = true;
      q.questStatus.isStarted = false;
    }
}

void QuestsManager::StartQuest(int index) {
  LevelManager* lm = LevelManager::Instance();
  ReferanceManager* refs = ReferanceManager::Instance();
  if (!lm || index < 0 || index >= static_cast<int>(Quests.size())) return;
  // lm is captured by value because the panel's button runs its callback after StartQuest has
  // returned.
  auto refuse = [lm, refs](const std::string& message) {
    lm->conFigureConfirmationPanelOnMapStore(
        message, [lm](int) { lm->HideConfirmationPanelOnMapStore(); }, true,
        refs ? refs->okayButtonSprite : platform::Sprite{}, 0, nullptr, false, {}, 0, nullptr, false, {}, 0, nullptr,
        false, CurrencyType::Cash, "");
    if (SoundManager* s = SoundManager::Instance()) s->PlayErrorSound();
  };
  if (MissionOrJobRuns()) return refuse("Complete mission first.");
  // For index 2 this looks at quests 0 and 1, and index 0 has nothing before it to check.
  for (int i = 1; i <= index; ++i)
    if (!Quests[i - 1].questStatus.isCompleted) return refuse("Complete Previous Quest first.");
  // Hidden only once the start is sure, so a refused press leaves the button to press again; a second press during
  // the wait below finds it gone.
  if (platform::Object* button = StartButton(index)) button->SetActive(false);
  lm->GiveRewardToPlayer(0, 0, 0, RewardType::Quests);
  lm->ToggleMapButtonHandle(false);
  if (platform::FirstPersonBody* body = Body()) mainPlayerPosition = body->position();
  GameManager& gm = GameManager::Instance();
  // The request is parked in GameManager, with the index, for use after the restart;
  // StartQuestAfterDelay clears it.
  gm.isQuestReadyToStart = true;
  gm.questIndex = index;
  SendQuestEvent(kStartedEvent, nullptr);
  _currentQuest = index;
  StartRoutine(restartForQuest());
}

platform::Routine QuestsManager::restartForQuest() {
  if (LevelManager* lm = LevelManager::Instance()) lm->saveGameInternally();
  co_await platform::Seconds{kRestartDelay};
  if (LevelManager* lm = LevelManager::Instance()) lm->OnRestartBtnClick();
}

void QuestsManager::PlayQuest(int index) {
  _currentQuest = index;
  StartRoutine(StartQuestAfterDelay());
}

platform::Routine QuestsManager::StartQuestAfterDelay() {
  ::Quests* q = Current();
  if (!q) co_return;
  SetLookLimit(kQuestLookLimit);
  GameManager& gm = GameManager::Instance();
  gm.isQuestReadyToStart = false;
  gm.questIndex = 0;
  // City first, then the player, so that he is placed in a patch that is already active.
  LoadCity(q->cityIndex);
  if (q->playerStartPosition)
    if (platform::FirstPersonBody* body = Body()) body->SetPosition(*q->playerStartPosition);
  if (platform::Object* button = StartButton(_currentQuest))
    if (auto* b = button->GetComponent<platform::Button>()) b->interactable = false;
  EnableThings();
  co_await platform::RealSeconds{0.5f};
  if (!(q = Current())) co_return;
  if (ReferanceManager* refs = ReferanceManager::Instance()) {
    widgets::Show(refs->missionsQuestPanel.get(), false);
    widgets::Show(refs->mainMenuPanel.get(), false);
  }
  if (SoundManager* s = SoundManager::Instance()) s->PlayGameMusic();
  q->questStatus.isStarted = true;
  // Must be true before the loop starts, since questInstructionChecking ends as soon as it reads
  // false.
  isQuestStarted = true;
  _instructionIndex = q->questInstructions.empty() ? 0 : q->questInstructions.front();
  StartRoutine(questInstructionChecking());
  co_await platform::RealSeconds{0.5f};
  if (!(q = Current())) co_return;
  if (SoundManager* s = SoundManager::Instance()) {
    s->PlayerExitSomeBuilding();
    s->PlayGameMusic();
  }
  LevelManager* lm = LevelManager::Instance();
  if (q->isWeaponDepended)
    WeaponAdd(q->weaponIndex);
  else if (lm && lm->isPlayerHoldWeapon)
    WeaponRemove();
  if (ClientManager* clients = ClientManager::Instance()) clients->GetClientDeActivate();
}

platform::Routine QuestsManager::questInstructionChecking() {
  co_await platform::NextFrame{};
  int ticks = 0;
  while (isQuestStarted) {
    // Shows the objective on the first pass, on a change and after kRepeatTicks passes without
    // one. If that were 5, passes 0 and 5 would show it; a change seen on pass 7 shows at once and
    // moves the next repeat to 12, because ticks starts over.
    if (ticks % kRepeatTicks == 0 || _instructionIndex != _questInstruction) {
      if (InstructionManager* im = InstructionManager::Instance())
        im->ShowInstruction(_instructionIndex, kQuestPriority, false);
      _questInstruction = _instructionIndex;
      ticks = 0;
    }
    ++ticks;
    co_await platform::Seconds{1};
  }
}

// Outside a quest any text may show. During one, the first started and unfinished quest decides by
// its own questInstructions; if no row is in that state, nothing is held back.
bool QuestsManager::canShowInstruction(int index) const {
  if (!isQuestStarted) return true;
  for (const ::Quests& q : Quests)
    if (q.questStatus.isStarted && !q.questStatus.isCompleted)
      return std::find(q.questInstructions.begin(), q.questInstructions.end(), index) != q.questInstructions.end();
  return true;
}

void QuestsManager::QuestCompleted() {
  // The first ending wins: later calls return until the closing routine sets ending_ back to
  // false.
  if (ending_) return;
  ending_ = true;
  StartRoutine(EffectQuestComplete());
}

void QuestsManager::QuestFailed() {
  if (ending_) return;
  ending_ = true;
  StartRoutine(EffectQuestFailed(false));
}

void QuestsManager::LeaveQuest() {
  // The quest stops holding the game back at the press: opening the saved games leaves the scene before the
  // routine below has run.
  isQuestStarted = false;
  if (ending_) return;
  ending_ = true;
  StartRoutine(EffectQuestFailed(true));
}

platform::Routine QuestsManager::GetOffBike() {
  // The manager is fetched afresh on each turn, and the request is repeated every half second
  // until the player is off. Nobody on a bike means no wait at all.
  for (BikeManager* bikes = BikeManager::Instance(); bikes && bikes->isPlayeronBike; bikes = BikeManager::Instance()) {
    bikes->PlayerGetoutFromBike();
    co_await platform::Seconds{0.5f};
  }
}

platform::Routine QuestsManager::EffectQuestComplete() {
  co_await platform::Seconds{1};
  DisableThings();
  co_await GetOffBike();
  ReferanceManager* refs = ReferanceManager::Instance();
  if (!refs) co_return;
  platform::Ref<platform::Object> panel = refs->missionCompletePanel;
  platform::Ref<platform::Object> banner(Child(panel.get(), 0)), band(Child(panel.get(), 1));
  if (auto* image = banner ? banner->GetComponent<platform::Image>() : nullptr) {
    image->sprite = refs->QuestCompleteImage;
    image->SetNativeSize();
  }
  // Both parts go to their starting places before the panel is shown; the 0.1 second moves end
  // within the wait, so it opens with the band at -1200, ready to slide in.
  widgets::MoveY(banner.get(), 0, 0.1f);
  widgets::MoveY(band.get(), -1200, 0.1f);
  co_await platform::Seconds{1};
  widgets::Show(panel.get(), true);
  if (platform::FirstPersonBody* body = Body()) {
    body->SetPosition(mainPlayerPosition);
    body->SetHitPoints(100);
  }
  if ((refs = ReferanceManager::Instance()) && refs->playerHealth) {
    if (auto* fill = refs->playerHealth->GetComponent<platform::Image>()) fill->SetFillAmount(1);
    if (auto* text = refs->playerHealth->GetComponentInChildren<platform::Text>(true)) text->SetText("100%");
  }
  mainPlayerPosition = kResetPosition;
  LoadCity(GameManager::Instance().CityIndex);
  if (band) platform::tween::Scale(band->transform(), {0.8f, 0.8f, 0.8f}, 0.1f);
  co_await platform::Seconds{0.8f};
  widgets::MoveY(band.get(), 0, 0.2f);
  co_await platform::Seconds{0.1f};
  widgets::MoveY(banner.get(), 160, 0.3f, platform::tween::Ease::OutBack);
  co_await platform::Seconds{2};
  for (const auto* o : {&banner, &band})
    if (*o) platform::tween::Scale((*o)->transform(), {0, 0, 0}, 0.2f).SetEase(platform::tween::Ease::InBack);
  co_await platform::Seconds{0.3f};
  widgets::Show(panel.get(), false);
  if (platform::FirstPersonBody* body = Body()) body->LevelFadeIn(2);
  WeaponRemove();
  // Released before the early returns below, so that a missing quest or LevelManager can't block
  // later endings.
  ending_ = false;
  ::Quests* q = Current();
  if (!q) co_return;
  if (!q->questStatus.isCompleted) {
    q->questStatus = {true, true, true};
    isQuestStarted = false;
  }
  SetLookLimit(kPlayLookLimit);
  LevelManager* lm = LevelManager::Instance();
  if (!lm) co_return;
  // Paid before the save below, so the save holds the reward together with the completed status.
  lm->GiveRewardToPlayer(LastReward(*q, RequirementType::Cash), LastReward(*q, RequirementType::RP), 0, false);
  SendQuestEvent(kCompletedEvent, "_Completed");
  lm->saveGameInternally();
  if (ClientManager* clients = ClientManager::Instance()) clients->_isClientGerenationRunning = false;
  if (LevelManager::questsOpenFrom == 1) lm->OnPauseBtnClick();
  if (ClientManager* clients = ClientManager::Instance()) clients->GetClientActivate();
  CheckQuestIsUnlocked();
  lm->openQuestsPanel(1);
}

// Failing and leaving share this path. Leaving also returns to GameManager's city and ends in a
// restart; failing keeps the scene and lets the clients come back.
platform::Routine QuestsManager::EffectQuestFailed(bool leaving) {
  if (platform::FirstPersonBody* body = Body()) body->LevelFadeIn(1);
  co_await platform::Seconds{0.5f};
  DisableThings();
  co_await GetOffBike();
  if (leaving) LoadCity(GameManager::Instance().CityIndex);
  WeaponRemove();
  ending_ = false;
  ::Quests* q = Current();
  if (q && !q->questStatus.isCompleted) {
    q->questStatus.isStarted = false;
    isQuestStarted = false;
  }
  LevelManager* lm = LevelManager::Instance();
  SoundManager* sound = SoundManager::Instance();
  if (sound && lm && lm->isPlayerInHouse) sound->PlayerEnterSomeBuilding();
  if (sound) sound->PlayGameMusic();
  SetLookLimit(kPlayLookLimit);
  SendQuestEvent(leaving ? kLeftEvent : kFailedEvent, leaving ? "_Left_Uncompleted" : "_Failed");
  if (!lm) co_return;
  lm->saveGameInternally();
  if (leaving) {
    lm->OnRestartBtnClick();
  } else if (ClientManager* clients = ClientManager::Instance()) {
    clients->GetClientActivate();
  }
}

void QuestsManager::SendQuestEvent(int event, const char* what) {
  AnalyticsEventManager* a = AnalyticsEventManager::Instance();
  if (!a) return;
  // Events number quests from 1: a _currentQuest of 0 with "_Failed" sends Quest_1_Failed. A null
  // what leaves out the text event.
  int number = _currentQuest + 1;
  a->SendEvent(event, number);
  if (what) a->questStatus("Quest_" + std::to_string(number) + what);
}

void QuestsManager::LoadCity(int index) {
  ReferanceManager* refs = ReferanceManager::Instance();
  // Only 1 and 2 are cities: 2 shows Patch_2 with the western NPCs, 1 shows Patch_1 with the
  // eastern; any other index changes nothing.
  if (!refs || (index != 1 && index != 2)) return;
  bool west = index == 2;
  platform::Object* shown = west ? refs->Patch_2.get() : refs->Patch_1.get();
  // The city already showing is left alone, NPC sets included.
  if (shown && shown->activeSelf()) return;
  if (platform::Object* other = west ? refs->Patch_1.get() : refs->Patch_2.get()) other->SetActive(false);
  if (shown) shown->SetActive(true);
  ShowAll(west ? refs->WesternNPCs : refs->EasternNPCs, true);
  ShowAll(west ? refs->EasternNPCs : refs->WesternNPCs, false);
}

void QuestsManager::WeaponAdd(int weaponIndex) {
  if (platform::FirstPersonBody* body = Body()) {
    platform::WeaponSet& set = body->weapons;
    // Ownership and ammo are set before SelectWeapon is asked for the slot; an index outside the
    // set skips this step.
    if (weaponIndex >= 0 && weaponIndex < set.slotCount()) {
      set.SetOwned(weaponIndex, true);
      set.SetAmmo(weaponIndex, 999);
    }
  }
  if (WeaponManager* weapons = WeaponManager::Instance()) weapons->SelectWeapon(weaponIndex);
}

void QuestsManager::WeaponRemove() {
  if (WeaponManager* weapons = WeaponManager::Instance()) weapons->HideWeapon();
}

void QuestsManager::EnableThings() {
  if (::Quests* q = Current()) ShowAll(q->thingsToEnable, true);
}

void QuestsManager::DisableThings() {
  // Runs over all quests, so it needs no current quest and works on the first run. It follows
  // thingsToDisable: an object from thingsToEnable is hidden again here only if it is listed there
  // too.
  for (::Quests& q : Quests) ShowAll(q.thingsToDisable, false);
}
