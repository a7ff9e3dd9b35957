// LevelManager, city-world part: the bribe offer of a police search, its countdown, pay, refuse and the loss.
#include "world/LevelManagerWorld.h"

#include <algorithm>
#include <climits>

#include "mapstore/ShopManager.h"
#include "platform/ui.h"
#include "shell/AnalyticsEventManager.h"
#include "shell/ExtentionMethods.h"
#include "shell/LevelManager.h"
#include "shell/ReferanceManager.h"
#include "shell/SoundManager.h"
#include "shell/Widgets.h"
#include "story/CutSceneManager.h"
#include "story/QuestScripts.h"
#include "story/GangstersManager.h"
#include "trade/ClientManager.h"
#include "trade/DrugsManager.h"
#include "trade/SupplierManager.h"
#include "world/PoliceManager.h"

namespace {

using widgets::Child;
using widgets::OnClick;
using widgets::SetText;
using widgets::Show;

constexpr int kMinimumBribe = 50;
// Counting 9 down to 0 shows ten numbers, one second each.
constexpr int kCountdownFrom = 9;
// A full ring empties in about 167 steps of this size.
constexpr float kRingStep = 0.006f;
constexpr float kRingStepSeconds = 0.05f;
// Both freeze delays are the seconds a dialog stays open with its buttons dead before they wake
// and game time stops.
constexpr float kInfoPanelFreeze = 1.5f;
constexpr float kConfirmationFreeze = 1.3f;

// The bribe button's parts, by position.
struct BribeButtonParts {
  platform::Object* root = nullptr;
  platform::Object* button = nullptr;
  platform::Object* ring = nullptr;
  platform::Object* countdown = nullptr;
};

// Looks the parts up afresh at each call, so the order of the children in the scene is part of the
// contract. Without the manager or the button all parts stay null.
BribeButtonParts BribeButton() {
  BribeButtonParts p;
  ReferanceManager* refs = ReferanceManager::Instance();
  if (!refs || !refs->bribeTheCopButton) return p;
  p.root = refs->bribeTheCopButton.get();
  p.button = Child(p.root, 0);
  p.ring = Child(p.root, 1);
  p.countdown = Child(p.ring, 0);
  return p;
}

// The bribe panel is the titled dialog's window: its body holds the message box (0 hidden part, 1 text), OK, the
// title, pay and refuse.
struct BribePanelParts {
  platform::Object* panel = nullptr;
  platform::Object* body = nullptr;
  platform::Object* boxHidden = nullptr;
  platform::Object* message = nullptr;
  platform::Object* okay = nullptr;
  platform::Object* title = nullptr;
  platform::Object* pay = nullptr;
  platform::Object* refuse = nullptr;
};

// Delayed callbacks call this again instead of keeping the pointers, since the panel may have
// changed or gone by the time they run.
BribePanelParts BribePanel() {
  BribePanelParts p;
  ReferanceManager* refs = ReferanceManager::Instance();
  if (!refs || !refs->policeBribePanel) return p;
  p.panel = refs->policeBribePanel.get();
  p.body = Child(p.panel, 0);
  platform::Object* box = Child(p.body, 0);
  p.boxHidden = Child(box, 0);
  p.message = Child(box, 1);
  p.okay = Child(p.body, 1);
  p.title = Child(p.body, 2);
  p.pay = Child(p.body, 3);
  p.refuse = Child(p.body, 4);
  return p;
}

void SetClickable(platform::Object* o, bool on) {
  if (auto* b = o ? o->GetComponent<platform::Button>() : nullptr) b->interactable = on;
}

void SendEvent(int index) {
  if (AnalyticsEventManager* a = AnalyticsEventManager::Instance()) a->SendEvent(index);
}

void ClickSound() {
  if (SoundManager* s = SoundManager::Instance()) s->PlayButtonClickSound();
}

}  // namespace

// ---- the bribe offer

int LevelManagerWorld::BribePrice() const {
  DrugsManager* dm = DrugsManager::Instance();
  double value = dm ? static_cast<double>(dm->getPlayerCarriedDrugBuyingPrice()) : 0;
  // The clamp is done in double because converting an out-of-range double to an integer is
  // undefined; it also turns a negative share into 0.
  double share = std::clamp(static_cast<double>(percentageOfMoney) / 100.0 * value, 0.0, static_cast<double>(INT_MAX));
  // The floor applies to the drug share before the gun is added. At 10 percent, goods worth 300
  // give 30, raised to 50; a gun priced 200 then makes 250.
  long long price = std::max<long long>(static_cast<long long>(share), kMinimumBribe);
  if (isPlayerHaveGunAtTheTimeOfChecking)
    if (ShopManager* shop = ShopManager::Instance()) price += shop->WeaponPrice(isPlayerGunIndexAtTheTimeOfChecking);
  // The sum is held in long long, so adding the gun's price cannot overflow before this cap.
  return static_cast<int>(std::min<long long>(price, INT_MAX));
}

// Offers a bribe only if the player can pay it now. The first offer ever goes straight to the
// explaining dialog, whose OK button calls this method again; by then the first-time flag is off,
// so the second pass starts the timed button.
void LevelManagerWorld::ShowButtonForBribe() {
  LevelManager& lm = Whole();
  int price = BribePrice();
  if (lm.playerMoney() < price) {
    isPoliceBribed = false;
    SendEvent(44);
    return;
  }
  SendEvent(43);
  BribeButtonParts b = BribeButton();
  // Emptied first and filled only in the timed branch, so the button shown along with the
  // explaining dialog opens nothing.
  OnClick(b.button, {});
  if (isPlayerBribeFirstTime) {
    ShowBribePanel();
  } else {
    // An earlier countdown left running would hide the new button when it reached its own end.
    lm.StopRoutine(_startTimerForBribe);
    lm.StopRoutine(_startBar);
    OnClick(b.button, [&lm] { lm.ShowBribePanel(); });
    _startTimerForBribe = lm.StartRoutine(StartTimerForBribe(b.countdown ? b.countdown->GetComponent<platform::Text>()
                                                                         : nullptr));
    _startBar = lm.StartRoutine(startBar(b.ring ? b.ring->GetComponent<platform::Image>() : nullptr));
  }
  Show(b.root, true);
}

// Fills the shared dialog in one of two forms: an explanation with OK on the first offer, or the
// price with pay and refuse after that. In both, the buttons start dead and a delayed call enables
// them and stops game time together.
void LevelManagerWorld::ShowBribePanel() {
  LevelManager& lm = Whole();
  BribePanelParts p = BribePanel();
  if (!p.panel) return;
  int price = BribePrice();
  Show(p.boxHidden, false);
  // The window is the titled dialog's: a new fill makes the delayed freeze of any earlier one stale.
  int request = ++lm.newLookDialogRequest;
  // The request number is captured by value. If this fill is number 7 and another dialog raises
  // the counter to 8, the delayed call of 7 does nothing; the same goes for a panel closed in the
  // meantime, which would otherwise leave the game frozen with no button to release it.
  auto stillOpen = [&lm, request] {
    BribePanelParts now = BribePanel();
    return request == lm.newLookDialogRequest && now.panel && now.panel->activeInHierarchy();
  };
  if (isPlayerBribeFirstTime) {
    // Cleared before OK can be pressed, because the handler below re-enters ShowButtonForBribe and
    // must take its other branch.
    isPlayerBribeFirstTime = false;
    SetText(p.message, lm.textForFirstTimeShowBribePanel);
    SetText(p.title, lm.bribeInfoTitle);
    Show(p.pay, false);
    Show(p.refuse, false);
    Show(p.okay, true);
    SetClickable(p.okay, false);
    OnClick(p.okay, [&lm] {
      // Undoes the freeze set by the delayed call before the timed offer begins.
      lm.engine().time().SetTimeScale(1);
      lm.HideNewLookConfigrationPanel();
      lm.ShowButtonForBribe();
    });
    if (p.body)
      ExtentionMethods::CallByDelay(
          *p.body,
          [&lm, stillOpen](int) {
            if (!stillOpen()) return;
            SetClickable(BribePanel().okay, true);
            lm.engine().time().SetTimeScale(0);
          },
          0, kInfoPanelFreeze);
  } else {
    Show(p.pay, true);
    Show(p.refuse, true);
    SetText(p.message, LevelManager::TextCodeReplacement(lm.textBribePanel, price));
    Show(p.okay, false);
    SetText(p.title, lm.bribeConfirmationTitle);
    // The price is captured, so the sum taken is the one the message showed even if the goods
    // carried change later.
    OnClick(p.pay, [&lm, price] { lm.OnBribeButtonClick(price); });
    OnClick(p.refuse, [&lm] { lm.NoBribeButtonClick(); });
    SetClickable(p.pay, false);
    SetClickable(p.refuse, false);
    if (p.body)
      ExtentionMethods::CallByDelay(
          *p.body,
          [&lm, stillOpen](int) {
            if (!stillOpen()) return;
            BribePanelParts now = BribePanel();
            SetClickable(now.pay, true);
            SetClickable(now.refuse, true);
            lm.engine().time().SetTimeScale(0);
          },
          0, kConfirmationFreeze);
  }
  Show(p.panel, true);
  // Opening the dialog counts as unpaid; OnBribeButtonClick is what turns this on.
  isPoliceBribed = false;
}

// Running out closes only the button; the routine itself applies no penalty. The label is tested
// on each pass because it may disappear during a wait.
platform::Routine LevelManagerWorld::StartTimerForBribe(platform::Ref<platform::Text> textToChange) {
  co_await platform::NextFrame{};
  for (int i = kCountdownFrom; i >= 0; --i) {
    if (textToChange) textToChange->SetText(std::to_string(i));
    co_await platform::Seconds{1};
  }
  Show(BribeButton().root, false);
}

platform::Routine LevelManagerWorld::startBar(platform::Ref<platform::Image> circleImage) {
  if (circleImage) circleImage->SetFillAmount(1);
  co_await platform::NextFrame{};
  // The image is tested again after each wait, and the loop ends as soon as the fill reaches zero
  // or below.
  while (circleImage && circleImage->fillAmount() > 0) {
    circleImage->SetFillAmount(circleImage->fillAmount() - kRingStep);
    co_await platform::Seconds{kRingStepSeconds};
  }
}

// Shared by pay and refuse. The routines are stopped along with hiding the button, so neither goes
// on working on an offer that is over.
void LevelManagerWorld::HideBribeOffer() {
  LevelManager& lm = Whole();
  lm.StopRoutine(_startTimerForBribe);
  lm.StopRoutine(_startBar);
  Show(BribeButton().root, false);
  lm.HideNewLookConfigrationPanel();
}

// Pay and refuse do nothing once the game is over: the search has already ended without them.
void LevelManagerWorld::OnBribeButtonClick(int bribeMoney) {
  LevelManager& lm = Whole();
  if (lm.isGameOver) return;
  lm.engine().time().SetTimeScale(1);
  ClickSound();
  // The money and the success count change before the save below, so it runs with both already
  // updated.
  lm.AddRemoveMoney(bribeMoney, true, true);
  HideBribeOffer();
  ++playerBribeSucess;
  lm.saveGameInternally();
  // Set before the police and the cut-scene are told, so the flag already holds when they run.
  isPoliceBribed = true;
  if (PoliceManager* police = PoliceManager::Instance()) police->StartTimerToResumeStartChecking();
  if (CutSceneManager* cs = CutSceneManager::Instance()) cs->CheckForBribe();
  // Repeated after the calls above, so the game leaves here at normal speed whatever they did to
  // the time scale.
  lm.engine().time().SetTimeScale(1);
  SendEvent(45);
}

// Takes no money and does not save. isPoliceBribed is left as ShowBribePanel set it, which is
// false.
void LevelManagerWorld::NoBribeButtonClick() {
  LevelManager& lm = Whole();
  if (lm.isGameOver) return;
  ClickSound();
  lm.engine().time().SetTimeScale(1);
  HideBribeOffer();
  ++playerPressNoInBribe;
  if (PoliceManager* police = PoliceManager::Instance()) police->StartTimerToResumeStartChecking();
  if (CutSceneManager* cs = CutSceneManager::Instance()) cs->CheckForBribe();
  // A refused bribe starts both poster counts again.
  Quest1::posterCount = 0;
  Quest5::posterCount = 0;
}

void LevelManagerWorld::PlayerUnableToBribe() {
  LevelManager& lm = Whole();
  // Stands before the early return, so game time resumes even when the loss was already taken.
  lm.engine().time().SetTimeScale(1);
  // A refusal took the loss already; the end of its cut-scene takes nothing more.
  if (isSearchLossApplied) return;
  // Set ahead of the losses, so a second call, even one made from within them, takes nothing
  // twice.
  isSearchLossApplied = true;
  // A gang mission is failed only if one is under way and the player is alive.
  if (GangstersManager* g = GangstersManager::Instance(); g && g->isMissionStarted && lm.isPlayerAlive)
    g->SetFlagAfterMissionFailed();
  if (DrugsManager* dm = DrugsManager::Instance()) dm->RemovedPlayerCarriedData();
  if (ClientManager* clients = ClientManager::Instance()) clients->OrderDeclineDueToPolice();
  if (SupplierManager* suppliers = SupplierManager::Instance()) suppliers->cancelOrderDueToPolice();
  ++playerBribeFails;
  lm.saveGameInternally();
}
