// LevelManager, game-shell part: the wallet accessors and the HUD counters with their count-ups.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "story/GangstersManager.h"
#include "story/MissionManager.h"
#include "story/QuestsManager.h"
#include "trade/BarManager.h"
#include "trade/ChemLab.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "shell/EventManager.h"
#include "shell/LevelManager.h"
#include "shell/LevelManagerShell.h"
#include "shell/LevelManagerWallet.h"
#include "shell/ProgressManager.h"
#include "shell/ReferanceManager.h"
#include "shell/SoundManager.h"

namespace {
using wallet::ClampToInt;

// A count moves by this much per frame: at least 1, so small changes count one by one.
long long CountStep(long long d, float share) {
  // The share is cut to a whole number before the limits apply. At 0.03, a change of 20 gives 0.6,
  // cut to 0 and raised to 1, so the loops that add this step always move on; a change of
  // 10,000,000 would give about 300,000 but is held to 50,000, which makes 200 frames.
  return std::clamp<long long>(static_cast<long long>(share * static_cast<float>(d)), 1, 50000);
}

void SetText(const platform::Ref<platform::Object>& o, const std::string& text) {
  // Empty references and objects without a Text component are skipped, so a label that is not set
  // up never stops the others from being written.
  if (!o) return;
  if (auto* label = o->GetComponent<platform::Text>()) label->SetText(text);
}

void SetChildText(const platform::Ref<platform::Object>& o, int child, const std::string& text) {
  if (!o) return;
  if (platform::Transform* t = o->transform().ChildOrNull(child)) SetText(&t->object(), text);
}
}  // namespace

int LevelManagerShell::playerMoney() const {
  ProgressManager* pm = ProgressManager::Instance();
  return pm ? pm->totalPlayerMoney : 0;
}

void LevelManagerShell::playerMoney(int v) { ProgressManager::Require().totalPlayerMoney = v; }

int LevelManagerShell::totalNumberExperience() const { return _totalNumberExperience; }

void LevelManagerShell::totalNumberExperience(int v) {
  // The collective count keeps the value as given, while the total is floored before it is copied
  // to ProgressManager: setting -50 leaves -50 in the first and 0 in the other two.
  _totalNumberExperience = v;
  collectiveNumberExperience = v;
  _totalNumberExperience = std::max(_totalNumberExperience, 0);
  if (ProgressManager* pm = ProgressManager::Instance()) pm->totalPlayerRP = _totalNumberExperience;
}

int LevelManagerShell::targetRp() {
  // Reading has a side effect. With 1300 RP and a goal of 300, successive reads return 600, 1200
  // and then 2400, where it settles. The INT_MAX / 2 test stops the doubling before it could
  // overflow.
  if (totalNumberExperience() >= _lastRpTarget && _lastRpTarget <= INT_MAX / 2) _lastRpTarget *= 2;
  return _lastRpTarget;
}

// Floors before raising, so that no listener (the counters and the checks at their ends) sees a negative wallet.
void LevelManagerShell::AddRemoveMoney(int _amount, bool _isDecaese, bool moneyEffectLater) {
  // The sum is taken in 64 bits, so neither the negation nor the addition can overflow. Cash of
  // 100 minus 250 gives -150, stored as 0; the shortfall is not reported, so a caller that must
  // refuse a purchase has to compare first.
  long long cash = static_cast<long long>(playerMoney()) + (_isDecaese ? -1LL : 1LL) * _amount;
  playerMoney(ClampToInt(std::max(cash, 0LL)));
  if (!moneyEffectLater) EventManager::CallPlayerMoneyChanged();
}

void LevelManagerShell::AddRp(int RP) {
  // A negative amount takes RP away, and the setter applies the floor. The total must be stored
  // before the counter starts, because the count takes its target from it.
  totalNumberExperience(ClampToInt(static_cast<long long>(totalNumberExperience()) + RP));
  UpdatePlayerRp();
}

void LevelManagerShell::BuyMoney() {
  playerMoney(ClampToInt(static_cast<long long>(playerMoney()) + 50));
  EventManager::CallPlayerMoneyChanged();
}

// ---- counter updates

void LevelManagerShell::UpDatePlayerMoney() {
  // A change that arrives during a count starts nothing; the running count picks it up in its last
  // write.
  if (!_isMoneyEffectRunning) Whole().StartRoutine(moneyChangeEffect(_lastMoneyValue, playerMoney()));
}

void LevelManagerShell::UpdatePlayerRp() { UpdatePlayerRp(totalNumberExperience()); }

void LevelManagerShell::UpdatePlayerRp(int newRP) {
  // The passed value only shapes the run of numbers; the count still ends on the real total.
  if (!_isRpEffectRunning) Whole().StartRoutine(RpChangeEffect(_lastRpValue, newRP));
}

void LevelManagerShell::UpdateGems() {
  ProgressManager* pm = ProgressManager::Instance();
  if (!isGemEffectRunning) Whole().StartRoutine(GemChangeEffect(lastGemAmount, pm ? pm->totalPlayerGems : 0));
}

// ---- label writers

void LevelManagerShell::UpDatePlayerMoney(int _money) {
  ReferanceManager* refs = ReferanceManager::Instance();
  if (!refs) return;
  std::string text = platform::FormatGrouped(std::max(_money, 0));
  for (auto& label : refs->playerMoney) SetText(label, text);
}

void LevelManagerShell::UpdateGemsText(int _amout) {
  ReferanceManager* refs = ReferanceManager::Instance();
  if (!refs) return;
  std::string text = platform::FormatGrouped(_amout);
  for (auto& label : refs->playerGems) SetText(label, text);
}

void LevelManagerShell::UpDatePlayerRp(int _rP) {
  ReferanceManager* refs = ReferanceManager::Instance();
  if (!refs) return;
  std::string bar = "+" + std::to_string(_rP) + " RP";
  // Child 1 of the RP parent holds the text, child 0 the fill image of the bar, so the order of
  // these children in the scene matters.
  SetChildText(refs->rPTextParent, 1, bar);
  SetChildText(refs->rPTextForBikeHUD, 1, bar);
  for (auto& label : refs->playerRp) SetText(label, std::to_string(_rP));
}

void LevelManagerShell::ApplyValueToRpBar(float _value) {
  ReferanceManager* refs = ReferanceManager::Instance();
  if (!refs || !refs->rPTextParent) return;
  if (platform::Transform* fill = refs->rPTextParent->transform().ChildOrNull(0))
    if (auto* image = fill->object().GetComponent<platform::Image>()) image->SetFillAmount(_value);
}

// ---- count-ups: the first value is written inside the call that starts them, then one per frame, and the last
// write reads the wallet again so that a change made meanwhile is where the count ends.

platform::Routine LevelManagerShell::moneyChangeEffect(int lastAmt, int NewAmt) {
  // With nothing to count, the labels are still written and the end steps, including the save,
  // still run.
  if (_lastMoneyValue == playerMoney()) {
    UpDatePlayerMoney(playerMoney());
    MoneyCountEnd();
    co_return;
  }
  if (!isFirstTimeMoneyChanging)
    if (SoundManager* s = SoundManager::Instance()) s->PlaycashAddSound();
  // Set before the first wait, so that a second request in the same frame already finds the
  // counter busy.
  _isMoneyEffectRunning = true;
  long long d = std::llabs(static_cast<long long>(NewAmt) - lastAmt);
  int direction = NewAmt > lastAmt ? 1 : -1;
  long long step = CountStep(d, 0.03f);
  // Going from 100 to 1110, the difference is 1010 and the step 30: the labels show 100, 130 and
  // so on up to 1090 over 34 frames, and the write after the loop shows the exact amount.
  for (long long i = 0; i < d; i += step) {
    UpDatePlayerMoney(ClampToInt(lastAmt + direction * i));
    co_await platform::NextFrame{};
  }
  UpDatePlayerMoney(playerMoney());
  // The shown value is stored and the flag cleared before the end steps, so a count started from
  // within them begins at the right number.
  _lastMoneyValue = playerMoney();
  _isMoneyEffectRunning = false;
  MoneyCountEnd();
}

void LevelManagerShell::MoneyCountEnd() {
  // The cash sound is skipped until one cash count has ended. The gem count reads the same flag
  // but never clears it, so its sound also waits for that first cash count.
  isFirstTimeMoneyChanging = false;
  if (SoundManager* s = SoundManager::Instance()) s->StopcashAddSound();
  UnlockPanelChecks();
  saveGameInternally();
}

platform::Routine LevelManagerShell::GemChangeEffect(int lastAmt, int NewAmt) {
  ProgressManager* pm = ProgressManager::Instance();
  // A negative gem total is corrected in ProgressManager itself, before the comparison below. The
  // target was read by the caller before this, so it needs its own floor.
  if (pm && pm->totalPlayerGems <= 0) pm->totalPlayerGems = 0;
  auto gems = [] {
    ProgressManager* p = ProgressManager::Instance();
    return p ? p->totalPlayerGems : 0;
  };
  NewAmt = std::max(NewAmt, 0);
  if (lastGemAmount == gems()) {
    UpdateGemsText(gems());
    GemCountEnd();
    co_return;
  }
  if (!isFirstTimeMoneyChanging)
    if (SoundManager* s = SoundManager::Instance()) s->PlaygemAddSound();
  isGemEffectRunning = true;
  long long d = std::llabs(static_cast<long long>(NewAmt) - lastAmt);
  int direction = NewAmt > lastAmt ? 1 : -1;
  long long step = CountStep(d, 0.03f);
  for (long long i = 0; i < d; i += step) {
    UpdateGemsText(ClampToInt(lastAmt + direction * i));
    co_await platform::NextFrame{};
  }
  UpdateGemsText(gems());
  lastGemAmount = gems();
  isGemEffectRunning = false;
  GemCountEnd();
}

void LevelManagerShell::GemCountEnd() {
  if (SoundManager* s = SoundManager::Instance()) s->StopgemAddSound();
  UnlockPanelChecks();
  saveGameInternally();
}

platform::Routine LevelManagerShell::RpChangeEffect(int lastAmt, int NewAmt) {
  if (_lastRpValue == totalNumberExperience()) {
    UpDatePlayerRp(totalNumberExperience());
    // The goal is tested against the stored total, not the number on show.
    ApplyValueToRpBar(static_cast<float>(totalNumberExperience()) / static_cast<float>(targetRp()));
    RpCountEnd();
    co_return;
  }
  _isRpEffectRunning = true;
  long long d = std::llabs(static_cast<long long>(NewAmt) - lastAmt);
  int direction = NewAmt > lastAmt ? 1 : -1;
  long long step = CountStep(d, 0.02f);
  for (long long i = 0; i < d; i += step) {
    int shown = ClampToInt(lastAmt + direction * i);
    UpDatePlayerRp(shown);
    // With a total of 450 and a goal of 300, the first read raises the goal to 600, so the bar
    // stands at 0.5 when the count shows 300. Reading it every frame also lets the goal catch up
    // after a large gain.
    ApplyValueToRpBar(static_cast<float>(shown) / static_cast<float>(targetRp()));
    co_await platform::NextFrame{};
  }
  UpDatePlayerRp(totalNumberExperience());
  _isRpEffectRunning = false;
  _lastRpValue = totalNumberExperience();
  RpCountEnd();
}

// Unlike the cash and gems counts, the end of an RP count does not save.
void LevelManagerShell::RpCountEnd() {
  if (MissionManager* m = MissionManager::Instance()) m->CheckForMissions();
  if (GangstersManager* g = GangstersManager::Instance()) g->CheckForMissions();
  UnlockPanelChecks();
  // Drawn again because each read of the goal may have doubled it since the last write.
  ApplyValueToRpBar(static_cast<float>(totalNumberExperience()) / static_cast<float>(targetRp()));
  QuestsManager* q = QuestsManager::Instance();
  // Unlocking is looked at only while no quest is under way.
  if (q && !q->isQuestStarted) q->CheckQuestIsUnlocked();
  if (BarManager* bar = BarManager::Instance()) bar->CheckRPForMoneyIsRedayToCollecttion();
  if (ChemLab* lab = ChemLab::Instance()) lab->CheckRPForMoneyIsRedayToCollecttion();
}

void LevelManagerShell::UnlockPanelChecks() {
  if (MissionManager* m = MissionManager::Instance()) m->CheckForMissionUnlockPanel();
  if (GangstersManager* g = GangstersManager::Instance()) g->CheckForMissionUnlockPanel();
}
