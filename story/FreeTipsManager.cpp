/*
 * Counts down quiet time and then shows a dialog for the first undone step of the trade cycle. Two
 * endless routines share canShowTipPanel: Readiness refreshes it every second, and TipChecker
 * lowers _timer while it is true, then starts ShowFreeTipPanel. Nothing counts until
 * isTutorialCompleted is set, and progress noted elsewhere puts the countdown back to its full
 * gap.
 */
#include "story/FreeTipsManager.h"

#include "shell/GameManager.h"
#include "shell/LevelManager.h"
#include "shell/ReferanceManager.h"
#include "story/GangstersManager.h"
#include "story/QuestsManager.h"
#include "story/TutorialManager.h"

std::string FreeTipsManager::TipsShownKey() { return "tipsShown" + GameManager::Instance().gameName; }

void FreeTipsManager::OnFirstRun() {
  tipsShown = false;
  CallLater(kCheckIfTutorialIsCompleted, 1.5f);
  _timer = freeTipTimeGap;
  StartRoutine(Readiness());
  StartRoutine(TipChecker());
}

void FreeTipsManager::CheckIfTutorialIsCompleted() {
  LevelManager* lm = LevelManager::Instance();
  // An early return leaves isTutorialCompleted as it was, and TipChecker skips its turns for as
  // long as that flag is false.
  if (!lm || lm->levelNumber() < 2 || TutorialManager::IsFullTutorialRunning()) return;
  isTutorialCompleted = true;
  // A game loaded past the tutorial counts the walk home as done, so its first tip is about
  // placing an order.
  hasGoneBackToAppartmentAfterTutorial = true;
  if (engine().prefs().GetInt(TipsShownKey(), 0) == 1) tipsShown = true;
}

void FreeTipsManager::GoneBackToHomeAfterTutorial() {
  hasGoneBackToAppartmentAfterTutorial = true;
  ResetTipTimer();
}

bool FreeTipsManager::AboveTipLevel() const {
  LevelManager* lm = LevelManager::Instance();
  ReferanceManager* refs = ReferanceManager::Instance();
  // The limit itself still gets tips: with a limit of 5, level 5 passes and level 6 is above. A
  // missing manager gives false, which keeps the checker running.
  return lm && refs && lm->levelNumber() > refs->showFreeTipsUntillLevel;
}

platform::Routine FreeTipsManager::Readiness() {
  while (true) {
    LevelManager* lm = LevelManager::Instance();
    GangstersManager* gangsters = GangstersManager::Instance();
    canShowTipPanel = !(lm && lm->IsAnyPopUpVisible()) && !(gangsters && gangsters->isMissionStarted);
    co_await platform::Seconds{kCheckInterval};
  }
}

// The countdown falls by the checker's own interval, so a tip comes freeTipTimeGap seconds of quiet after the last
// progress.
platform::Routine FreeTipsManager::TipChecker() {
  while (true) {
    co_await platform::Seconds{kCheckInterval};
    // Passing the level ends this routine for good, while the conditions below just skip one turn.
    if (AboveTipLevel()) co_return;
    QuestsManager* quests = QuestsManager::Instance();
    if (tipsShown || !isTutorialCompleted || (quests && quests->isQuestStarted)) continue;
    // A pop-up or a running mission pauses the countdown without resetting it. With a gap of 60
    // and an interval of 1, a tip needs 60 free turns.
    if (canShowTipPanel) _timer -= kCheckInterval;
    if (_timer > 0) continue;
    canShowTipPanel = false;
    _tipToShow = DecideTipToShow();
    _timer = freeTipTimeGap;
    // The previous tip may still be waiting behind a pop-up; stopping it keeps two tips from
    // opening one after the other.
    if (_ShowFreeTipCoroutine) StopRoutine(_ShowFreeTipCoroutine);
    _ShowFreeTipCoroutine = StartRoutine(ShowFreeTipPanel(_tipToShow));
  }
}

FreeTipType FreeTipsManager::DecideTipToShow() const {
  // The first missing step wins, whatever was done after it: with an order placed and accepted but
  // not collected, the answer is CollectOrder.
  if (!hasGoneBackToAppartmentAfterTutorial) return FreeTipType::GoToHomeAfterTut;
  if (!isOrderPlaced) return FreeTipType::PlaceOrder;
  if (!isOrderCollected) return FreeTipType::CollectOrder;
  if (!isOrderAccepted) return FreeTipType::AcceptOrder;
  if (!isOrderDeliverd) return FreeTipType::DeliverOrder;
  return FreeTipType::noTip;
}

bool FreeTipsManager::TipDone(FreeTipType tip) const {
  switch (tip) {
    case FreeTipType::GoToHomeAfterTut: return hasGoneBackToAppartmentAfterTutorial;
    case FreeTipType::PlaceOrder: return isOrderPlaced;
    case FreeTipType::CollectOrder: return isOrderCollected;
    case FreeTipType::AcceptOrder: return isOrderAccepted;
    case FreeTipType::DeliverOrder: return isOrderDeliverd;
    // Tips without a step of their own count as done, so they are dropped.
    default: return true;
  }
}

platform::Routine FreeTipsManager::ShowFreeTipPanel(FreeTipType tip) {
  const std::string* primary = nullptr;
  const std::string* secondary = nullptr;
  switch (tip) {
    case FreeTipType::GoToHomeAfterTut: primary = &goHomeAfterTutorial_Primary; secondary = &goHomeAfterTutorial_Secondary; break;
    case FreeTipType::PlaceOrder: primary = &placeOrder_Primary; secondary = &placeOrder_Secondary; break;
    case FreeTipType::CollectOrder: primary = &collectOrder_Primary; secondary = &collectOrder_Secondary; break;
    case FreeTipType::AcceptOrder: primary = &acceptOrder_Primary; secondary = &acceptOrder_Secondary; break;
    case FreeTipType::DeliverOrder: primary = &deliverOrder_Primary; secondary = &deliverOrder_Secondary; break;
    default: break;
  }
  // noTip and PlaceRightQuantity have no texts here and just restart the countdown.
  if (!primary) {
    ResetTipTimer();
    co_return;
  }
  // The manager is looked up again on every pass, because it may be gone after the wait.
  while (LevelManager* lm = LevelManager::Instance()) {
    if (!lm->IsAnyPopUpVisible()) break;
    co_await platform::Seconds{1};
  }
  ResetTipTimer();
  // A step done while the tip waited, or a level passed, drops it.
  if (TipDone(tip) || AboveTipLevel()) co_return;
  ShowDialog(*primary, *secondary);
  if (tip == FreeTipType::DeliverOrder) {
    // The flag silences the checker in this session; the stored value does so on later loads,
    // through CheckIfTutorialIsCompleted.
    tipsShown = true;
    engine().prefs().SetInt(TipsShownKey(), 1);
  }
}

void FreeTipsManager::ShowDialog(const std::string& primary, const std::string& secondary) {
  LevelManager* lm = LevelManager::Instance();
  if (!lm) return;
  lm->ConfigureNewLookDialog("<size=100%>" + primary + "\n\n<size=80%>" + secondary, titleForPopUp,
                             LevelManagerShell::Actions{[lm] { lm->HideNewLookConfigrationPanel(); }}, std::nullopt,
                             std::nullopt, true, false, false);
}

void FreeTipsManager::ShowWrongOrderTip() {
  LevelManager* lm = LevelManager::Instance();
  ReferanceManager* refs = ReferanceManager::Instance();
  if (!lm || !refs || !refs->darkWebPanel || !refs->darkWebPanel->activeInHierarchy()) return;
  ShowDialog(wrongOrder_Primary, wrongOrder_Secondary);
}
