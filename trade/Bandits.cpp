// The bandit table's counting and the bandit figures.
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/animator.h"
#include "platform/audio.h"
#include "platform/log.h"
#include "platform/minimap.h"
#include "platform/nav.h"
#include "platform/physics.h"
#include "shell/EventManager.h"
#include "shell/ExtentionMethods.h"
#include "shell/ProgressManager.h"
#include "shell/ReferanceManager.h"
#include "shell/TimeManager.h"
#include "shell/effects/BloodReactivator.h"
#include "story/InstructionManager.h"
#include "trade/BanditModel.h"
#include "trade/BanditsManager.h"

// ---- the manager

void BanditsManager::OnEnabled() { EM_ADD(EventManager::ClientOrderComplete, OrderComplete); }

// Unhooks the same handler that OnEnabled adds, so a disabled manager no longer counts delivered
// orders.
void BanditsManager::OnDisabled() { EM_REMOVE(EventManager::ClientOrderComplete, OrderComplete); }

// Compares the player's RP with each locked bandit's first requirement. Without a progress manager
// the RP counts as 0, so just a bandit asking for 0 or less would unlock.
void BanditsManager::CheckForBanditUnlock() {
  ProgressManager* pm = ProgressManager::Instance();
  const int rp = pm ? pm->totalPlayerRP : 0;
  for (Bandit& b : Bandits) {
    if (b.BanditStatus.isUnLocked) continue;
    // The first entry is read below, so a bandit with an empty list has to be skipped here; it
    // stays locked and is logged.
    if (b.RequirementToHierd.empty()) {
      platform::log::Warning("bandit " + b.FullName + " has no requirement to unlock");
      continue;
    }
    // The flag is set and not cleared here, so a later drop in RP does not lock a bandit again.
    // With a requirement of 50, 49 RP leaves it locked and 50 unlocks it.
    if (rp >= b.RequirementToHierd[0].RequirdItemQuanitity) b.BanditStatus.isUnLocked = true;
  }
}

// Sets the day's end for the first hired bandit in table order and lets OrderComplete start
// counting. The check loop starts even when nobody is hired; its passes then find no bandit to
// count for.
void BanditsManager::CheckBanditHired() {
  auto hired = std::find_if(Bandits.begin(), Bandits.end(), [](const Bandit& b) { return b.BanditStatus.isHired; });
  if (hired != Bandits.end()) {
    // The day ends a day's span of game time after the hire, as after a collect.
    hired->totalInGameMinutes = static_cast<float>(engine().time().time()) + static_cast<float>(totalInGameMinutes);
    canStartCalculatingProfit = true;
  }
  // A repeated call replaces the running loop, so there is one 30 s check at a time.
  if (IsRoutineRunning(profitCheck_)) StopRoutine(profitCheck_);
  profitCheck_ = StartRoutine(CheckForProfit());
}

// Counts first and waits afterwards, so a fresh loop does not sit out a whole interval before its
// first result.
platform::Routine BanditsManager::CheckForProfit() {
  for (;;) {
    CalculateUnCollectedDays();
    co_await platform::Seconds{kCheckInterval};
  }
}

// Recounts right after adding the order, so the order that reaches the target makes the day ready
// without waiting for the next timed check.
void BanditsManager::OrderComplete(const std::vector<SellableDrug>&, int, int) {
  if (!canStartCalculatingProfit) return;
  for (Bandit& b : Bandits)
    if (b.BanditStatus.isHired) ++b.BanditProfitStatus.ordersCompletedAfterProfitRecived;
  CalculateUnCollectedDays();
}

// A hired bandit's first pass judges the real time since the last profit share; later passes judge
// orders and game time. Once a day is ready the bandit is skipped until CollectProfit clears the
// flag, so days do not pile up.
void BanditsManager::CalculateUnCollectedDays() {
  const double now = engine().time().time();
  for (Bandit& b : Bandits) {
    if (b.BanditStatus.isHired && !b.isProfitRedayToCollect) {
      if (!b.isStartUpProfitChecked) {
        // Whole days count, and at most one: 0.9 days gives 0, 1.2 gives 1 and 3.7 still gives 1.
        // The lower clamp keeps a negative span from subtracting.
        double days = std::trunc(TimeManager::TimePassedInDays(b.BanditProfitStatus.LastProfitShareTime));
        b.hoursUnCollectedDay += static_cast<int>(std::clamp(days, 0.0, 1.0));
        // The startup pass clears the count, so orders add towards the day from the next pass on.
        b.BanditProfitStatus.ordersCompletedAfterProfitRecived = 0;
        b.isStartUpProfitChecked = true;
      } else if (b.hoursUnCollectedDay <= 0 &&
                 (b.BanditProfitStatus.ordersCompletedAfterProfitRecived >= totalOrdersToCompleteInGameDay ||
                  now >= b.totalInGameMinutes)) {
        // Either condition is enough. With the default 96, a collect at game time 200 sets the end
        // to 296, so a check at 300 completes the day even with no orders; 15 orders complete it
        // sooner.
        b.hoursUnCollectedDay = 1;
      }
    }
    platform::log::Info(b.FullName + "hoursUnCollectedDay " + std::to_string(b.hoursUnCollectedDay));
    if (b.hoursUnCollectedDay >= 1) b.isProfitRedayToCollect = true;
  }
}

// Resets everything CalculateUnCollectedDays looks at, so the next day starts from zero orders and
// a new end time. The startup flag stays set, so that day is judged by orders and game time. A bad
// index or a bandit not hired changes nothing.
void BanditsManager::CollectProfit(int _index) {
  if (_index < 0 || _index >= static_cast<int>(Bandits.size())) return;
  Bandit& b = Bandits[static_cast<std::size_t>(_index)];
  if (!b.BanditStatus.isHired) return;
  b.BanditProfitStatus.ordersCompletedAfterProfitRecived = 0;
  b.BanditProfitStatus.LastProfitShareTime = TimeManager::GetCurrentTime();
  b.hoursUnCollectedDay = 0;
  b.isProfitRedayToCollect = false;
  b.totalInGameMinutes = static_cast<float>(engine().time().time()) + static_cast<float>(totalInGameMinutes);
}

// ---- the figure

void BanditModel::Idle() {
  animLayer = "Idle";
  if (platform::Animator* a = _animator.get()) a->SetTrigger("Idle");
}

// Runs the per-enable reset. The animator is taken from the first child, not from this object; a
// figure without a child keeps a null animator, which Idle tolerates.
void BanditModel::OnEnabled() {
  _destinationSet = false;
  _initialPosSet = false;
  object().tag = "Usable";
  platform::Transform* body = transform().ChildOrNull(0);
  _animator = body ? body->object().GetComponent<platform::Animator>() : nullptr;
  Idle();
}

void BanditModel::OnFirstRun() {
  _myTransform = &object();
  ReferanceManager* refs = ReferanceManager::Instance();
  if (refs) _player = refs->FirstPersonPlayer;
  _agent = object().GetComponent<platform::NavAgent>();
  _audioSource = object().GetComponent<platform::AudioSource>();
  // A map item that is already set is kept; the lookup on the figure itself is the fallback.
  if (!_MiniMapItem) _MiniMapItem = object().GetComponent<platform::MapItem>();
  _orderStarttedTime = static_cast<float>(engine().time().time());
  Idle();
  if (InstructionManager* im = InstructionManager::Instance()) im->ShowInstruction(kAppearInstruction);
  if (platform::MapItem* item = _MiniMapItem.get(); item && refs) {
    if (!refs->clientsIconOnMap.empty()) item->iconSprite = refs->clientsIconOnMap[0];
    item->color = platform::Color::Green();
  }
}

void BanditModel::OnFrame() {
  if (_isDie) return;
  // An item that is being removed must not be shown again.
  if (platform::MapItem* item = _MiniMapItem.get(); item && !item->removing()) item->ShowIcon(true);
}

// Blood splashes for every hit, even on a dead figure, but health and the death steps are reached
// just while it lives. Health of exactly 0 is death: 30 health and 30 damage kills.
void BanditModel::Take_Damage(platform::Vector3 point, int damage) {
  SplashBloodAt(point);
  if (_isDie) return;
  health -= damage;
  if (health > 0) return;
  if (platform::NavAgent* agent = _agent.get()) agent->SetEnabled(false);
  // From here OnFrame leaves the map icon alone and further hits stop after the splash, so the
  // death steps run once.
  _isDie = true;
  if (platform::MapItem* item = _MiniMapItem.get()) item->Remove();
  if (auto* capsule = object().GetComponent<platform::CapsuleCollider>()) capsule->SetEnabled(false);
  ExtentionMethods::Hide(object(), kHideAfterDeath);
}
