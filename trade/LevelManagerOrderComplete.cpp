// LevelManager, drug-trade part: the order-complete screen. The title drops in, the cash and RP rows count up, fly
// to the HUD counters, and only then does the wallet change. One screen at a time; a screen asked for meanwhile is
// credited at once.
#include <algorithm>
#include <cmath>

#include "platform/tween.h"
#include "platform/ui.h"
#include "shell/EventManager.h"
#include "shell/LevelManager.h"
#include "shell/LevelManagerWallet.h"
#include "shell/ReferanceManager.h"
#include "shell/SoundManager.h"
#include "shell/Widgets.h"
#include "story/TutorialManager.h"
#include "trade/ClientManager.h"

namespace {

using widgets::Child;
using widgets::Show;
using widgets::Rect;
using widgets::MoveX;
using widgets::MoveY;

using platform::Object;
namespace tween = platform::tween;

// Horizontal places of the two rows when both show; a row that is alone goes to 0 instead.
constexpr float kCashX = -255;
constexpr float kRpX = 430;

// Plain pointers into the panel, owned by the scene. Some may be null, and the set is looked up
// afresh for each use instead of being stored.
struct Screen {
  Object* panel = nullptr;
  Object* title = nullptr;
  Object* declined = nullptr;
  Object* cash = nullptr;
  Object* cashIcon = nullptr;
  Object* hidden = nullptr;
  Object* rp = nullptr;
};

// Parts are found by child index, so reordering the panel's children in the scene breaks this
// mapping. The declined mark is a child of the title and moves with it.
Screen ScreenOf(ReferanceManager& refs) {
  Screen s;
  s.panel = refs.levelClearPanel.get();
  Object* content = Child(s.panel, 0);
  s.title = Child(content, 0);
  s.declined = Child(s.title, 0);
  s.cash = Child(content, 1);
  s.cashIcon = Child(s.cash, 0);
  s.hidden = Child(content, 2);
  s.rp = Child(content, 3);
  return s;
}

platform::Text* TextOf(Object* o) { return o ? o->GetComponent<platform::Text>() : nullptr; }

void ScaleTo(Object* o, float s, float seconds) {
  if (o) tween::Scale(o->transform(), {s, s, s}, seconds).SetEase(tween::Ease::OutBack);
}

// Gives the zero point for an object without a rectangle.
platform::Vector2 AnchorOf(Object* o) {
  auto* r = Rect(o);
  return r ? r->anchoredPosition : platform::Vector2{};
}

bool Shown(const platform::Ref<Object>& o) { return o && o->activeInHierarchy(); }

}  // namespace

// The shell's pop-ups include the trade panels; the dark-web screen counts by its open flag as well.
bool LevelManagerTrade::IsTradePopUpVisible() const { return Whole().IsAnyPopUpVisible() || isDarkWebPanelOpen; }

// ---- entry

void LevelManagerTrade::ShowClientOrderComplete(int cash, int rp) { ShowClientOrderComplete(cash, rp, true); }

// The next milestone is the start plus the spins counted so far times the gap: with start 5, gap
// 10 and 2 spins counted it is 25 orders. One call counts one milestone at most.
void LevelManagerTrade::CheckForFreeSpin() {
  LevelManager& lm = Whole();
  ClientManager* cm = ClientManager::Instance();
  // Widened before multiplying, so a large spin count cannot overflow an int.
  long long next = lm.freeSpinStartAfter + static_cast<long long>(lm.lastSpinCount) * lm.freeSpinGap;
  if (cm && cm->totalCompleteOrders >= next) {
    lm.isFreeSpinAvailable = true;
    ++lm.lastSpinCount;
  }
}

void LevelManagerTrade::ShowClientOrderComplete(int _totalMoney, int _rp, bool isRespect) {
  LevelManager& lm = Whole();
  // Runs before the test for a running screen, so an order that is credited without a screen still
  // counts towards the spin.
  CheckForFreeSpin();
  if (lm._isRespectAnimationRunning) {
    // Not shown: whoever ended this order is not the one the running screen's mark is about.
    isOrdeDeclinerFromClient = false;
    CreditOrderCompleteAtOnce(_totalMoney, _rp);
    return;
  }
  // Set before the routine starts, because PlayEffect may first wait for pop-ups, and a second
  // order in that time must take the branch above.
  lm._isRespectAnimationRunning = true;
  if (ReferanceManager* refs = ReferanceManager::Instance()) {
    Screen s = ScreenOf(*refs);
    Show(s.declined, false);
    if (auto* image = s.title ? s.title->GetComponent<platform::Image>() : nullptr)
      image->sprite = isRespect ? refs->respectImage : refs->RewardImage;
  }
  lm.StartRoutine(PlayEffect(_totalMoney, _rp));
}

// Starts the screen without counting a free spin or choosing the title picture. It does not test
// whether a screen is already running, so that is up to the caller.
void LevelManagerTrade::StartOrderCompleteEffect(int _money, int _rp) {
  LevelManager& lm = Whole();
  // Taken at once, so that nothing else starts during the screen's wait for the pop-ups to go.
  lm._isRespectAnimationRunning = true;
  lm.StartRoutine(PlayEffect(_money, _rp));
}

void LevelManagerTrade::CreditOrderCompleteAtOnce(int cash, int rp) {
  LevelManager& lm = Whole();
  // The wallet stops at 0, so 100 with a cost of 150 becomes 0 and not -50. RP has no such floor
  // here.
  lm.playerMoney(std::max(wallet::Sum(lm.playerMoney(), cash), 0));
  lm.totalNumberExperience(wallet::Sum(lm.totalNumberExperience(), rp));
  // No events and no screen; the counters count it and the cash count's end saves.
  lm.UpDatePlayerMoney();
  lm.UpdatePlayerRp();
}

// ---- pay due

int LevelManagerTrade::AddDueOrderPay(int cash, int rp) {
  // The id lets ShowDueOrderComplete find this entry later, even after others have been removed.
  dueOrderPay.push_back(DueOrderPay{++lastDueOrderPayId, cash, rp});
  return lastDueOrderPayId;
}

void LevelManagerTrade::ShowDueOrderComplete(int id) {
  auto it = std::find_if(dueOrderPay.begin(), dueOrderPay.end(), [id](const DueOrderPay& d) { return d.id == id; });
  if (it == dueOrderPay.end()) return;  // credited meanwhile
  // Copied first because erasing destroys the entry. It leaves the list before the screen starts,
  // so CreditDuePayNow cannot pay it a second time.
  DueOrderPay due = *it;
  dueOrderPay.erase(it);
  ShowClientOrderComplete(due.cash, due.rp);
}

// Adds the pending cost to the cost on a running screen that is not yet credited: tempMoney 200
// with screen cash -50 gives 250, with screen cash 80 it stays 200.
int LevelManagerTrade::CostNotYetCharged() const {
  long long onScreen = runningOrderScreenDue ? wallet::Magnitude(std::min(runningOrderScreen.cash, 0)) : 0;
  return wallet::ClampToInt(std::max(Whole().tempMoney, 0) + onScreen);
}

// Settles at once what is still owed: waiting orders, the running screen, pending rewards and the
// pick-up cost.
void LevelManagerTrade::CreditDuePayNow() {
  LevelManager& lm = Whole();
  // Worked out before anything is paid, since the steps below empty the very things it looks at.
  bool owed = !dueOrderPay.empty() || runningOrderScreenDue || lm.runningRewardDue || !lm.pendingRewards.empty() ||
              lm.tempMoney > 0;
  for (const DueOrderPay& due : dueOrderPay) {
    // The screen of this delivery will not come: its free-spin milestone is counted now.
    CheckForFreeSpin();
    CreditOrderCompleteAtOnce(due.cash, due.rp);
  }
  dueOrderPay.clear();
  if (runningOrderScreenDue) {
    // Clearing this tells the running screen that its amounts are paid. Its routines play on but
    // skip their own credit.
    runningOrderScreenDue = false;
    CreditOrderCompleteAtOnce(runningOrderScreen.cash, runningOrderScreen.rp);
  }
  lm.CreditPendingRewardsNow();
  ChargePendingPickUpCost();
  // Stopping does no other work: with nothing owed the game on disk is already the game.
  if (owed) lm.saveGameInternally();
}

// ---- the screen

platform::Routine LevelManagerTrade::moneyChangeEffect(long long _money, std::string _initialText,
                                                       platform::Ref<platform::Text> _text, std::string afterText) {
  co_await platform::Seconds{0.5f};
  // Steps are about 3% of the amount, so large sums take roughly as long as middling ones. For
  // 1010 the step is 30 and the label runs 0, 30, up to 990. From 51 upwards the product is above
  // 1, so the step is never 0 and the loop ends.
  long long step = _money > 50 ? static_cast<long long>(std::trunc(0.03 * static_cast<double>(_money))) : 1;
  for (long long v = 0; v < _money; v += step) {
    // The label can disappear between frames, so it is tested again after each wait.
    if (!_text) co_return;
    _text->SetText(_initialText + std::to_string(v) + afterText);
    co_await platform::NextFrame{};
  }
  co_await platform::Seconds{0.1f};
  // The loop stops short of the amount, 990 of 1010 in that case, so the exact figure is written
  // here.
  if (_text) _text->SetText(_initialText + std::to_string(_money) + afterText);
}

// Plays the entrance and the counting, then hands over to PlayExitEffect. The wallet is not
// touched on the way, except when the screen cannot be shown.
platform::Routine LevelManagerTrade::PlayEffect(int _money, int _rp) {
  LevelManager& lm = Whole();
  // Recorded before the first wait, so CreditDuePayNow and CostNotYetCharged can see these amounts
  // while the screen is still waiting or playing.
  runningOrderScreen = DueOrderPay{0, _money, _rp};
  runningOrderScreenDue = true;
  // Lets this screen run its exit once; PlayExitEffect sets it again.
  orderScreenExitStarted = false;
  // Whose order this screen closes is known now; a later one must not change its mark.
  bool declinedMark = isOrdeDeclinerFromClient;
  while (IsTradePopUpVisible()) co_await platform::Seconds{0.1f};

  ReferanceManager* refs = ReferanceManager::Instance();
  // The player may have died during the wait. The amounts are then credited without a screen,
  // unless already paid, and the mark is released so that later screens are not blocked.
  if (!lm.isPlayerAlive || !refs) {
    if (runningOrderScreenDue) CreditOrderCompleteAtOnce(_money, _rp);
    runningOrderScreenDue = false;
    orderScreenExitStarted = true;
    lm._isRespectAnimationRunning = false;
    lm.StartNextPendingReward();
    co_return;
  }
  Screen s = ScreenOf(*refs);
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayerExperienceSound();
  lm._isRespectAnimationRunning = true;
  // The exit may be started by the next button, which knows no amounts, so they are left here for
  // it.
  _drugSoldMoney = _money;
  _drugSoldRp = _rp;
  // The exit moves of the last screen last 4 seconds, longer than that screen holds its mark, so
  // they may still be running and would pull the rows away from their start places.
  for (Object* o : {s.title, s.cash, s.rp})
    if (o) tween::Kill(*o);
  if (auto* background = s.panel ? s.panel->GetComponent<platform::Image>() : nullptr) background->SetEnabled(true);
  Show(s.declined, declinedMark);
  if (s.hidden) s.hidden->transform().localScale = {0, 0, 0};
  if (auto* t = TextOf(s.cash)) t->SetText("");
  if (auto* t = TextOf(s.rp)) t->SetText("");
  // Everything goes to its start place while the panel is still hidden, and the wait below gives
  // these short moves time to finish.
  MoveY(s.cash, refs->textInitialPosition.y, 0.01f);
  MoveY(s.rp, refs->rPTextInitialPosition.y, 0.01f);
  MoveX(s.cash, kCashX, 0.01f);
  MoveX(s.rp, kRpX, 0.01f);
  MoveY(s.title, refs->respectTextInitialPosition.y, 0.01f);
  co_await platform::Seconds{0.2f};

  Show(s.panel, true);
  co_await platform::Seconds{0.2f};

  if (auto* t = TextOf(s.cash)) t->SetText("0");
  Show(s.cashIcon, true);
  if (auto* t = TextOf(s.rp)) {
    t->color = platform::Color::White();
    t->SetText("+ 0 RP");
  }
  // The label counts upwards without a sign and the prefix carries it: -40 shows as "- " and
  // counts to 40. Only a negative RP row turns red.
  auto count = [&](Object* row, int amount, const char* suffix) {
    auto* t = TextOf(row);
    if (!t) return;
    if (amount < 0 && row == s.rp) t->color = platform::Color::Red();
    lm.StartRoutine(moneyChangeEffect(wallet::Magnitude(amount), amount < 0 ? "- " : "+ ", t, suffix));
  };
  auto titleDown = [&] { MoveY(s.title, refs->respectTextFinalPosition.y, 0.1f, tween::Ease::InOutBack, 0.5f); };
  // If both amounts are 0, neither branch runs and the exit follows directly.
  if (_money != 0 && _rp != 0) {
    MoveX(s.cash, kCashX, 0.01f);
    MoveX(s.rp, kRpX, 0.01f);
    co_await platform::Seconds{0.01f};
    MoveY(s.rp, refs->rPTextFinalPosition.y, 0.5f, tween::Ease::OutBounce, 0.5f);
    MoveY(s.cash, refs->textFinalPosition.y, 0.5f, tween::Ease::OutBounce, 0.5f);
    co_await platform::Seconds{0.2f};
    titleDown();
    co_await platform::Seconds{0.3f};
    count(s.rp, _rp, " RP");
    count(s.cash, _money, "");
    co_await platform::Seconds{1};
  } else if (_rp != 0 || _money != 0) {
    // One row alone, in the middle.
    bool rpRow = _rp != 0;
    // RP is chosen only when cash is 0, since this branch is reached with exactly one amount that
    // is not 0.
    Object* row = rpRow ? s.rp : s.cash;
    MoveX(row, 0, 0.01f);
    co_await platform::Seconds{0.01f};
    MoveY(row, rpRow ? refs->rPTextFinalPosition.y : refs->textFinalPosition.y, 0.5f, tween::Ease::OutBounce, 0.5f);
    co_await platform::Seconds{0.2f};
    titleDown();
    co_await platform::Seconds{0.3f};
    count(row, rpRow ? _rp : _money, rpRow ? " RP" : "");
    co_await platform::Seconds{0.3f};
  }
  // The exit starts by itself after the count. If the next button was quicker, the guard in
  // PlayExitEffect ends this second start.
  lm.StartRoutine(PlayExitEffect());
}

// Flies the rows to the counters, pulses those, hides the panel and then credits. The first of its
// two callers sets the guard, so a screen is not credited twice.
platform::Routine LevelManagerTrade::PlayExitEffect() {
  LevelManager& lm = Whole();
  ReferanceManager* refs = ReferanceManager::Instance();
  if (!refs || orderScreenExitStarted) co_return;
  orderScreenExitStarted = true;
  Screen s = ScreenOf(*refs);
  // Local copies, because this routine waits several times and a later screen overwrites the
  // members.
  int money = _drugSoldMoney, rp = _drugSoldRp;
  // PlayEffect already took its own copy, so clearing this leaves the running screen alone and
  // keeps the mark off the next order.
  isOrdeDeclinerFromClient = false;
  if (auto* background = s.panel ? s.panel->GetComponent<platform::Image>() : nullptr) background->SetEnabled(false);
  Show(s.cashIcon, false);
  // The count may be cut short by the next button, so the final RP is written before the row
  // flies.
  if (auto* t = TextOf(s.rp)) {
    t->color = rp < 0 ? platform::Color::Red() : platform::Color::White();
    t->SetText(rp < 0 ? std::to_string(rp) : "+ " + std::to_string(rp));
  }
  co_await platform::Seconds{0.01f};

  MoveY(s.title, refs->respectTextExitPosition.y, 1, tween::Ease::InOutBack, 0.5f);
  Object* rpCounter = refs->rPTextParent.get();
  Object* moneyCounter = nullptr;
  // The cash flies to the parent of the first money label; without that parent it stays put, but
  // is still credited.
  if (!refs->playerMoney.empty() && refs->playerMoney[0])
    if (platform::Transform* parent = refs->playerMoney[0]->transform().parent()) moneyCounter = &parent->object();
  if (rp != 0 && rpCounter) {
    platform::Vector2 to = AnchorOf(rpCounter);
    MoveX(s.rp, to.x, 4, tween::Ease::OutBounce, 0.5f);
    MoveY(s.rp, to.y, 4, tween::Ease::OutBounce, 0.5f);
  }
  if (money != 0 && moneyCounter) {
    platform::Vector2 to = AnchorOf(moneyCounter);
    MoveX(s.cash, to.x, 4, tween::Ease::OutBounce, 0.5f);
    MoveY(s.cash, to.y, 4, tween::Ease::OutBounce, 0.5f);
  }
  co_await platform::Seconds{1.8f};

  // The counters shrink to half size and spring back, as if hit by the arriving amounts.
  Object* rpPulse = Child(rpCounter, 1);
  ScaleTo(rpPulse, 0.5f, 0.1f);
  ScaleTo(moneyCounter, 0.5f, 0.1f);
  co_await platform::Seconds{0.1f};

  ScaleTo(rpPulse, 1, 0.4f);
  ScaleTo(moneyCounter, 1, 0.4f);
  Show(s.panel, false);
  co_await platform::Seconds{0.5f};

  // False when CreditDuePayNow has paid during the flight; adding the amounts again would count
  // them twice.
  if (runningOrderScreenDue) {
    runningOrderScreenDue = false;
    lm.playerMoney(std::max(wallet::Sum(lm.playerMoney(), money), 0));
    lm.totalNumberExperience(wallet::Sum(lm.totalNumberExperience(), rp));
  }
  // Sent in either case, after the totals are final, so listeners read the new values.
  EventManager::CallPlayerMoneyChanged();
  EventManager::CallPlayerRpChanged();
  // The mark is released and the normal title picture put back before the next reward starts; done
  // later, this would undo what that reward sets up.
  lm._isRespectAnimationRunning = false;
  if (auto* image = s.title ? s.title->GetComponent<platform::Image>() : nullptr) image->sprite = refs->respectImage;
  lm.StartNextPendingReward();

  co_await platform::Seconds{1};
  ClientManager* cm = ClientManager::Instance();
  int total = cm ? cm->totalCompleteOrders : 0;
  // Applies on every fifth order in total, and once for each such total: at 10 with 5 remembered
  // it passes, and a second screen at 10 does not. It holds the routine four seconds longer.
  if (money > 0 && rp > 0 && total % 5 == 0 && total > lm._lastMoneyMoneySound &&
      !TutorialManager::IsFullTutorialRunning()) {
    lm._lastMoneyMoneySound = total;
    co_await platform::Seconds{4};
  }
  // A screen started meanwhile owns the mark now.
  if (!orderScreenExitStarted) co_return;
  if (ReferanceManager* r = ReferanceManager::Instance()) Show(ScreenOf(*r).declined, false);
}

// The controls come back on each press, even when no exit is started.
void LevelManagerTrade::NextButtonClickFromClientOrderCompletePanel() {
  LevelManager& lm = Whole();
  if (SoundManager* s = SoundManager::Instance()) s->PlayButtonClickSound();
  lm.TogglePlayerControlUI(true, true, true, false, false);
  // The exit credits the amounts: a screen runs it once, however often "next" is pressed, and only once the
  // screen shows, when its amounts are known.
  ReferanceManager* refs = ReferanceManager::Instance();
  if (refs && Shown(refs->levelClearPanel)) lm.StartRoutine(PlayExitEffect());
}
