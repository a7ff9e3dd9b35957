// LevelManager, drug-trade part: the level-up test after each delivery, the new-drug panel, the level labels and the
// city gates.
#include <string>

#include "platform/tween.h"
#include "platform/ui.h"
#include "shell/AnalyticsEventManager.h"
#include "shell/EventManager.h"
#include "shell/ExtentionMethods.h"
#include "shell/GameManager.h"
#include "shell/LevelManager.h"
#include "shell/MobileManager.h"
#include "shell/ReferanceManager.h"
#include "shell/SoundManager.h"
#include "shell/Widgets.h"
#include "story/GangstersManager.h"
#include "story/MissionManager.h"
#include "story/QuestsManager.h"
#include "story/TutorialManager.h"
#include "trade/ClientManager.h"
#include "world/PoliceManager.h"

namespace {

using widgets::Child;
using widgets::SetText;

using platform::Object;

// Nothing of the story holds the screen, the controls show and no pop-up covers them.
bool ScreenIsFree(const LevelManager& lm) {
  // A manager that does not exist counts as not busy, so a scene without a tutorial, missions,
  // gangsters or quests does not hold the panel back.
  TutorialManager* tutorial = TutorialManager::Instance();
  MissionManager* missions = MissionManager::Instance();
  GangstersManager* gangsters = GangstersManager::Instance();
  QuestsManager* quests = QuestsManager::Instance();
  ReferanceManager* refs = ReferanceManager::Instance();
  if ((tutorial && tutorial->isFullTutorialIsRunning) || (missions && missions->isMissionStarted) ||
      (gangsters && gangsters->isMissionStarted) || (quests && quests->isQuestStarted))
    return false;
  // Here absence works the other way: with no references or no control object the screen counts as
  // not free, and CallLevelComplete goes on waiting.
  if (!refs || !refs->PlayerContol || !refs->PlayerContol->activeInHierarchy()) return false;
  // The order-complete screen of the delivery that raised the level (or a reward) plays first.
  return !lm._isRespectAnimationRunning && !lm.IsTradePopUpVisible();
}

}  // namespace

// Raises the level by at most one per call, when the deliveries of the current level reach its
// quota. The rating, police and door steps below run on each call, with or without a new level.
void LevelManagerTrade::CheckForLevelIncrease() {
  LevelManager& lm = Whole();
  ClientManager* cm = ClientManager::Instance();
  if (!cm) return;
  int level = levelNumber();
  if (cm->currentCompleteOrders >= OrdersToCompleteLevel(level)) {
    // The number rises before the event and the RP refresh, so whatever they run already reads the
    // new level.
    ++_globalLevelNumber;
    // The roster starts counting this level's deliveries from 0 on this event.
    EventManager::CallPlayerLevelIncrease();
    lm.UpdatePlayerRp();
    // The panel waits in its own routine, so the rest of this method runs before it appears.
    lm.StartRoutine(CallLevelComplete());
    if (MobileManager* phone = MobileManager::Instance()) phone->NotificationPeriorityCheck(50);
  }
  if (UpdateRatingSchedule(cm->totalCompleteOrders)) lm.CallLater("ShowRatingDialog", 0.5f);
  // Both numbers are read again after a possible level-up, not taken from the copy above. Police
  // are switched on from the third delivery of a level, and not on level 1; nothing here switches
  // them off.
  if (cm->currentCompleteOrders > 2 && levelNumber() > 1)
    if (PoliceManager* police = PoliceManager::Instance()) police->TogglePolice(true);
  checkCityDoorsUnLocked();
  lm.StartRoutine(CallsAfterDarkWebExit());
}

// Waits half a second, then tests the screen every tenth of a second with no time limit. The level
// itself has already risen, so only the panel and the labels are late.
platform::Routine LevelManagerTrade::CallLevelComplete() {
  co_await platform::Seconds{0.5f};
  while (!ScreenIsFree(Whole())) co_await platform::Seconds{0.1f};
  ShowNewDrugUnlock();
}

void LevelManagerTrade::ShowNewDrugUnlock() {
  LevelManager& lm = Whole();
  if (!lm.isPlayerAlive) {
    // No panel for this level, but the labels and the officers must still take it, as the panel's next button does.
    UpdateGameLevel();
    if (PoliceManager* police = PoliceManager::Instance()) police->UpdatePolice();
    return;
  }
  // The charge comes before the save, so the stored game already includes it.
  ChargePendingPickUpCost();
  lm.saveGameInternally();
  // DrugUnlockPanelNextButtonClick passes the five opposite flags to undo this call; change the
  // two together.
  lm.TogglePlayerControlUI(false, false, false, true, true);
  lm.StartRoutine(ShowDrugUnlockEffect(0));
}

platform::Routine LevelManagerTrade::ShowDrugUnlockEffect(int c) {
  (void)c;
  LevelManager& lm = Whole();
  ReferanceManager* refs = ReferanceManager::Instance();
  if (!refs || !refs->newDrugunlockPanel) co_return;
  // Levels count from 1 and the list from 0, so level 3 shows drugItems[2]. A level beyond the
  // list leaves the panel's old content in place.
  int l = levelNumber();
  if (SoundManager* s = SoundManager::Instance()) s->PlayNewDrugUnlockSound();
  Object* content = Child(refs->newDrugunlockPanel.get(), 0);
  if (l >= 1 && l <= static_cast<int>(refs->drugItems.size())) {
    const DrugItem& d = refs->drugItems[l - 1];
    if (auto* icon = Child(content, 1) ? Child(content, 1)->GetComponent<platform::Image>() : nullptr)
      icon->sprite = platform::Sprite::Named(d.drugIcon);
    SetText(Child(content, 2), ExtentionMethods::CapitalizeName(DrugTypeName(d.drugType), '_'));
    // The descriptions are a separate list that may be shorter than the drug list; a drug without
    // one gets an empty text.
    SetText(Child(content, 3),
            l - 1 < static_cast<int>(refs->DrugsDiscription.size()) ? refs->DrugsDiscription[l - 1] : "");
    SetText(Child(Child(content, 4), 0), std::to_string(d.drugBuyingPrice));
    SetText(Child(Child(content, 5), 0), std::to_string(d.drugSellingPrice));
  }
  // The next button shrinks to nothing before the panel shows and grows back a second later, when
  // it also gets its handler.
  Object* next = Child(content, 6);
  if (next) platform::tween::Scale(next->transform(), {0, 0, 0}, 0.1f);
  refs->newDrugunlockPanel->SetActive(true);
  co_await platform::Seconds{1};
  if (!next) co_return;
  platform::tween::Scale(next->transform(), {1, 1, 1}, 0.5f).SetEase(platform::tween::Ease::OutBounce);
  if (auto* b = next->GetComponent<platform::Button>()) {
    // The panel is reused for each level. Without this, handlers would pile up and one press would
    // run the closing steps several times.
    b->onClick.RemoveAllListeners();
    // The handler refers to the manager and not to this routine's own data, so it still works
    // after the routine has ended, as long as the manager lives.
    b->onClick.AddListener([&lm] { lm.DrugUnlockPanelNextButtonClick(); });
  }
}

void LevelManagerTrade::DrugUnlockPanelNextButtonClick() {
  LevelManager& lm = Whole();
  if (ReferanceManager* refs = ReferanceManager::Instance())
    if (refs->newDrugunlockPanel) refs->newDrugunlockPanel->SetActive(false);
  lm.TogglePlayerControlUI(true, true, true, false, false);
  if (AnalyticsEventManager* a = AnalyticsEventManager::Instance()) a->SendEvent(21);
  // The labels change only once the panel is closed. ShowNewDrugUnlock runs this same pair for a
  // dead player, so a step added here probably belongs there too.
  UpdateGameLevel();
  if (PoliceManager* police = PoliceManager::Instance()) police->UpdatePolice();
}

void LevelManagerTrade::UpdateGameLevel() {
  ReferanceManager* refs = ReferanceManager::Instance();
  if (!refs) return;
  for (auto& label : refs->gameLevel) SetText(label.get(), std::to_string(levelNumber()));
  // The main menu's ninth child holds its two cash-video buttons, when it has them.
  Object* videos = Child(refs->mainMenuPanel.get(), 8);
  std::string text = "WATCH A VIDEO AD TO GET EXTRA <size=150%><sprite=\"cash\" index=0><size=100%>" +
                     std::to_string(videoRewardMoneyAmount());
  for (int i = 0; i < 2; ++i) {
    Object* button = Child(videos, i);
    // Children without a button component are passed over, so a menu with one video button or none
    // is fine.
    if (button && button->GetComponent<platform::Button>())
      if (auto* label = button->GetComponentInChildren<platform::Text>(true)) label->SetText(text);
  }
}

// Opens the gates without testing the level or the deliveries. Repeating it changes nothing unless
// the city has changed.
void LevelManagerTrade::checkCityDoorsUnLocked() {
  ReferanceManager* refs = ReferanceManager::Instance();
  if (!refs) return;
  for (auto& locked : refs->doorLockedThings)
    if (locked) locked->SetActive(false);
  // City 1 shows the first child of each open gate and hides the second; any other index does the
  // reverse.
  bool east = GameManager::Instance().CityIndex == 1;
  for (auto& open : refs->doorUnlockedThings) {
    if (!open) continue;
    open->SetActive(true);
    if (Object* e = Child(open.get(), 0)) e->SetActive(east);
    if (Object* w = Child(open.get(), 1)) w->SetActive(!east);
  }
}
