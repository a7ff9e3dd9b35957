#include "trade/Property.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "platform/minimap.h"
#include "platform/random.h"
#include "platform/ui.h"
#include "services/RewardManager.h"
#include "shell/EventManager.h"
#include "shell/LevelManager.h"
#include "shell/ProgressManager.h"
#include "shell/TimeManager.h"
#include "world/Door.h"

namespace {

int PlayerRp() {
  ProgressManager* pm = ProgressManager::Instance();
  return pm ? pm->totalPlayerRP : 0;
}

// The RP of one delivered order at the current level; the level manager's formula when there is one.
int RpOfOneOrder() {
  LevelManager* lm = LevelManager::Instance();
  return lm ? lm->RPOnEachOrder() : 40;
}

}  // namespace

// ---- Property

void Property::PropertyBaughted() {
  isPropertyBaughted = true;
  if (_onPropertyBaughted) _onPropertyBaughted();
  platform::MapItem* item = mapIconPoint ? mapIconPoint->GetComponent<platform::MapItem>() : nullptr;
  LevelManager* lm = LevelManager::Instance();
  if (!item || !lm) return;
  item->color = lm->baughtedItemsColor;
  if (platform::Object* icon = item->icon())
    if (auto* image = icon->GetComponent<platform::Image>()) image->color = lm->baughtedItemsColor;
}

// ---- CommercialProperty: lifecycle

void CommercialProperty::OnPropertyEnabled() { EM_ADD(EventManager::ClientOrderComplete, OrderComplete); }

void CommercialProperty::OnPropertyDisabled() { EM_REMOVE(EventManager::ClientOrderComplete, OrderComplete); }

void CommercialProperty::OnPropertyFirstRun() {
  if (isPropertyBaughted) DrawProfitStart();
  CalculateUnCollectedAmountDays();
}

void CommercialProperty::DrawProfitStart() {
  // A property nobody owns earns nothing: its start is drawn once it is owned, so that the seeded numbers of the
  // rest of the game do not depend on how many properties stand in the city.
  if (profitStartDrawn_) return;
  rendomProfitIndex = RandomProfitIndex();
  profitStartDrawn_ = true;
}

void CommercialProperty::OrderComplete(const std::vector<SellableDrug>&, int, int) {}

int CommercialProperty::RandomProfitIndex() const {
  int n = static_cast<int>(profitAmounts.size());
  return n > 0 ? engine().random().Range(0, n) : 0;
}

// ---- the day count and the amounts

void CommercialProperty::CalculateUnCollectedAmountDays() {
  if (!isStartUpAmountChecked) {
    // Real days count once per load of the city, and no more than the hold allows.
    double days = std::trunc(TimeManager::TimePassedInDays(LastMoneyGivenTime));
    int d = static_cast<int>(std::clamp(days, 0.0, static_cast<double>(std::max(totalProfitHoldHours, 0))));
    hoursUnCollectedDays += d;
    isStartUpAmountChecked = true;
  } else {
    isCollectableNow = false;
    const int dayOfRp = totalOrdersToCompleteInGameDay * RpOfOneOrder();
    rpToCompleteInGameDay = lastRpOnMoneyRecived + dayOfRp;
    const int rp = PlayerRp();
    if (rp >= rpToCompleteInGameDay) ordersCompleteUnCollectedDays = 1;
    if (isRented && isProfitAble && rp >= rpToCompleteInGameDay - dayOfRp / 2) {
      CalculateCollectNowAmount();
      // A collect-now that would pay nothing, or cost the player, is not offered.
      isCollectableNow = _CollectNowMoney - _CollectNowRent > 0;
    }
  }
  totalUnCollectedDays = hoursUnCollectedDays + ordersCompleteUnCollectedDays;
}

int CommercialProperty::CalculateUnCollectedAmount() {
  CalculateUnCollectedAmountDays();
  _unCollectedAmont = 0;
  const int n = static_cast<int>(profitAmounts.size());
  if (totalUnCollectedDays > 0 && isProfitAble && n > 0)
    for (int i = 0; i < totalUnCollectedDays; ++i) _unCollectedAmont += profitAmounts[(rendomProfitIndex + i) % n];
  return _unCollectedAmont;
}

void CommercialProperty::CalCulateRent() {
  CalculateUnCollectedAmountDays();
  _rentAmount = isRented ? totalUnCollectedDays * RentAmountToBePaid : 0;
}

int CommercialProperty::unCollectedAmont() { return CalculateUnCollectedAmount(); }

int CommercialProperty::rentAmount() {
  CalCulateRent();
  return _rentAmount;
}

void CommercialProperty::CalculateCollectNowAmount() {
  const int n = static_cast<int>(profitAmounts.size());
  _CollectNowMoney = isProfitAble && n > 0 ? profitAmounts[(rendomProfitIndex + 1) % n] / 2 : 0;
  _CollectNowRent = isRented ? RentAmountToBePaid / 2 : 0;
}

int CommercialProperty::NetOfReadyDays() {
  // Profit and rent of the same days: the count first, so that neither sees a day the other does not.
  CalculateUnCollectedAmountDays();
  CalculateUnCollectedAmount();
  CalCulateRent();
  return _unCollectedAmont - _rentAmount;
}

// ---- readiness

void CommercialProperty::CheckForMoneyIsRedayForCollecttion() {
  CalculateUnCollectedAmount();
  if (totalUnCollectedDays <= 0) return;
  isMoneyRedayForCollect = true;
  transectionIsReadyToMade.Raise();
}

void CommercialProperty::CheckRPForMoneyIsRedayToCollecttion() {
  if (canStartCalculatingMoney) CheckForMoneyIsRedayForCollecttion();
}

void CommercialProperty::StartReadinessRoutine() {
  // Every hired-state change asks for the check; one routine per property is enough.
  if (IsRoutineRunning(readiness_)) StopRoutine(readiness_);
  readiness_ = StartRoutine(CheckForMoney());
}

platform::Routine CommercialProperty::CheckForMoney() {
  for (;;) {
    if (isMoneyRedayForCollect) {
      if (platform::Object* marker = MoneyCollectPoint()) marker->SetActive(true);
      MoneyReadyToCollect();
    } else {
      CheckForMoneyIsRedayForCollecttion();
    }
    co_await platform::Seconds{30};
  }
}

void CommercialProperty::MakeMainDoorUsable(bool open) {
  if (!prpertyMainDoor) return;
  Door* door = prpertyMainDoor->GetComponent<Door>();
  if (!door)
    for (platform::Transform* t : prpertyMainDoor->transform().children())
      if ((door = t->object().GetComponent<Door>())) break;
  if (!door) {
    platform::log::Warning(propertyName + ": its main door has no Door to open");
    return;
  }
  door->object().tag = "Usable";
  if (open) door->PickUpItem();
}

// ---- collects

bool CommercialProperty::CollectAmount() {
  const int net = NetOfReadyDays();
  // A collect with no day ready would pay nothing and throw away the RP earned towards the next day.
  if (totalUnCollectedDays <= 0) return false;
  LevelManager* lm = LevelManager::Instance();
  if (!lm) return false;
  if (net >= 0 || lm->playerMoney() + net >= 0) {
    // The grant waits its turn behind a running reward animation, so nothing is lost by resetting now.
    lm->GiveRewardToPlayer(net, 0, 0, false);
    ResetAfterCollect();
    return true;
  }
  if (lm->IsMapZoomed()) lm->PopUpOnMapInsuficientMoney();
  return false;
}

void CommercialProperty::Collect2xAmount() {
  const int net = NetOfReadyDays();
  LevelManager* lm = LevelManager::Instance();
  if (!lm || totalUnCollectedDays <= 0) return;
  if (net <= 0) {
    // Doubling a loss would make the video cost the player: charged once, with the cash test.
    CollectAmount();
    return;
  }
  lm->GiveRewardToPlayer(2 * net, 0, 0, false);
  ResetAfterCollect();
}

void CommercialProperty::CollectProfitNow() {
  LevelManager* lm = LevelManager::Instance();
  const int net = _CollectNowMoney - _CollectNowRent;
  if (!lm || net <= 0) {
    platform::log::Warning(propertyName + ": collect-now has nothing to pay (" + std::to_string(net) + ")");
    return;
  }
  lm->GiveRewardToPlayer(2 * net, 0, 0, false);
  ResetAfterCollect();
}

bool CommercialProperty::CanCollect2x() {
  return isMoneyRedayForCollect && NetOfReadyDays() > 0;
}

bool CommercialProperty::Show2xProfitVideo(int propertyRow) {
  RewardManager* rewards = RewardManager::Instance();
  if (!rewards || !CanCollect2x()) return false;
  rewards->ShowRewardedVideo(propertyRow, VideoRewardType::DoubleProfit);
  return true;
}

bool CommercialProperty::ShowCollectNowVideo(int propertyRow) {
  RewardManager* rewards = RewardManager::Instance();
  if (!rewards || !CanCollectNow()) return false;
  rewards->ShowRewardedVideo(propertyRow, VideoRewardType::CollectProfit);
  return true;
}

void CommercialProperty::ResetAfterCollect() {
  currentDay += totalUnCollectedDays;
  totalUnCollectedDays = hoursUnCollectedDays = ordersCompleteUnCollectedDays = 0;
  lastRpOnMoneyRecived = PlayerRp();
  LastMoneyGivenTime = TimeManager::GetCurrentTime();
  isMoneyRedayForCollect = false;
  isCollectableNow = false;
  rendomProfitIndex = RandomProfitIndex();
  oldUnCollectedDays = 0;
}
