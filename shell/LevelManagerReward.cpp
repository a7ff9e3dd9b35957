// LevelManager, game-shell part: the reward grant. Every grant or charge of cash, RP and gems that the player is meant
// to see shows the reward panel, flies its rows to the HUD counters, and only then changes the wallet and raises the
// wallet events. One such animation at a time (with the order-complete screen); a grant arriving meanwhile waits.
#include "platform/tween.h"
#include "platform/ui.h"
#include "services/SpinnerManager.h"
#include "shell/EventManager.h"
#include "shell/LevelManager.h"
#include "shell/LevelManagerShell.h"
#include "shell/LevelManagerWallet.h"
#include "shell/ProgressManager.h"
#include "shell/ReferanceManager.h"
#include "shell/SoundManager.h"
#include "shell/Widgets.h"
#include "world/InputControl.h"

namespace {

using widgets::Child;
using widgets::Show;
using widgets::Rect;
using widgets::MoveX;
using widgets::MoveY;

using platform::Object;
namespace tween = platform::tween;

struct Panel {
  Object* panel = nullptr;
  Object* content = nullptr;
  Object* title = nullptr;
  Object* rows = nullptr;
  Object* row[3] = {};  // cash, gems, RP
};

Panel PanelOf(ReferanceManager& refs) {
  Panel p;
  p.panel = refs.rewardAnimationPanel.get();
  p.content = Child(p.panel, 0);
  p.title = Child(p.content, 0);
  p.rows = Child(p.content, 1);
  for (int i = 0; i < 3; ++i) p.row[i] = Child(p.rows, i);
  return p;
}

platform::Sprite TitleOf(ReferanceManager& refs, RewardType type) {
  switch (type) {
    case RewardType::Reward:
      return refs.RewardImage;
    case RewardType::Mission:
      return refs.missionImage;
    case RewardType::Quests:
      return refs.QuestStartImage;
    default:
      return refs.respectImage;
  }
}

// A grant's amounts into the wallet, each sum clamped to the int range.
void Credit(LevelManagerShell& lm, int money, int rp, int gems) {
  lm.playerMoney(wallet::Sum(lm.playerMoney(), money));
  lm.totalNumberExperience(wallet::Sum(lm.totalNumberExperience(), rp));
  if (ProgressManager* pm = ProgressManager::Instance()) pm->totalPlayerGems = wallet::Sum(pm->totalPlayerGems, gems);
}

// The element that holds a HUD label (its parent).
Object* Holder(const platform::Ref<Object>& label) {
  platform::Transform* parent = label ? label->transform().parent() : nullptr;
  return parent ? &parent->object() : nullptr;
}

}  // namespace

void LevelManagerShell::GiveRewardToPlayer(int _totalMoney, int _rp, int _gems, bool _isRespect) {
  GiveRewardToPlayer(_totalMoney, _rp, _gems, _isRespect ? RewardType::Respect : RewardType::Reward);
}

void LevelManagerShell::GiveRewardToPlayer(int _totalMoney, int _rp, int _gems, RewardType rewardType) {
  LevelManager& lm = Whole();
  // The wheel sets its flag just before it grants: the flag belongs to this grant alone, so a grant that arrives
  // during the wheel's animation does not take the wheel's layout.
  bool wheel = isFreeSpinReward;
  isFreeSpinReward = false;
  if (!isPlayerAlive) {
    // No panel for the dead: the amounts go in at once, and the counters show (and their ends save) them.
    Credit(*this, _totalMoney, _rp, _gems);
    UpDatePlayerMoney();
    UpdatePlayerRp();
    UpdateGems();
    return;
  }
  if (_isRespectAnimationRunning) {
    // Its turn comes when the running animation ends; the wheel's flag belongs to this grant alone.
    pendingRewards.push_back(PendingReward{_totalMoney, _rp, _gems, rewardType, wheel});
    return;
  }
  _isRespectAnimationRunning = true;
  ReferanceManager* refs = ReferanceManager::Instance();
  if (refs && refs->FirstPersonPlayer)
    if (auto* input = refs->FirstPersonPlayer->GetComponent<InputControl>()) input->ReleaseFireButton();
  platform::Sprite title = refs ? TitleOf(*refs, rewardType) : platform::Sprite{};
  lm.StartRoutine(PlayRewardEffect(_totalMoney, _gems, _rp, rewardType, title, wheel));
}

void LevelManagerShell::StartNextPendingReward() {
  // A waiting grant that finds the player dead goes in at once without taking the flag, so the next one follows.
  while (!_isRespectAnimationRunning && !pendingRewards.empty()) {
    PendingReward next = pendingRewards.front();
    pendingRewards.pop_front();
    isFreeSpinReward = next.wheel;
    GiveRewardToPlayer(next.money, next.rp, next.gems, next.type);
  }
}

void LevelManagerShell::CreditPendingRewardsNow() {
  auto apply = [this](const PendingReward& r) { Credit(*this, r.money, r.rp, r.gems); };
  bool credited = runningRewardDue || !pendingRewards.empty();
  if (runningRewardDue) {
    runningRewardDue = false;
    apply(runningReward);
  }
  for (const PendingReward& r : pendingRewards) apply(r);
  pendingRewards.clear();
  // Whatever runs now may raise no gems event at its end: the counters follow the wallet from here.
  if (credited) {
    UpDatePlayerMoney();
    UpdatePlayerRp();
    UpdateGems();
  }
}

platform::Routine LevelManagerShell::PlayRewardEffect(int _money, int _gems, int _rp, RewardType rewardType,
                                                      platform::Sprite titleSprite, bool wheel) {
  LevelManager& lm = Whole();
  runningReward = PendingReward{_money, _rp, _gems, rewardType, wheel};
  runningRewardDue = true;
  ReferanceManager* refs = ReferanceManager::Instance();
  if (!isPlayerAlive || !refs) {
    runningRewardDue = false;
    Credit(*this, _money, _rp, _gems);
    UpDatePlayerMoney();
    UpdatePlayerRp();
    UpdateGems();
    _isRespectAnimationRunning = false;
    StartNextPendingReward();
    co_return;
  }
  Panel p = PanelOf(*refs);
  // The rows' flights of the last grant outlive its panel: they must not move these rows.
  for (Object* o : {p.rows, p.title, p.row[0], p.row[1], p.row[2]})
    if (o) tween::Kill(*o);
  if (SoundManager* s = SoundManager::Instance()) s->PlayerExperienceSound();
  _isRespectAnimationRunning = true;
  if (auto* image = p.title ? p.title->GetComponent<platform::Image>() : nullptr) image->sprite = titleSprite;
  float startY = refs->rewardAnimationTextStartPosition.y;
  if (wheel) {
    Show(p.title, false);
    for (Object* row : p.row) Show(row, false);
    MoveX(p.rows, refs->spinRewardAnimationTextStartPosition.x, 0.01f);
    startY = refs->spinRewardAnimationTextStartPosition.y;
  } else {
    Show(p.title, true);
    for (Object* row : p.row) Show(row, true);
  }
  MoveY(p.rows, startY, 0.01f);
  MoveY(p.title, 0, 0.01f);
  for (Object* row : p.row) {
    if (!row) continue;
    if (auto* t = row->GetComponent<platform::Text>()) t->SetText("+0");
    row->transform().localScale = {1, 1, 1};
  }
  if (p.content) p.content->transform().localScale = {0, 0, 0};
  if (auto* grid = p.rows ? p.rows->GetComponent<platform::GridLayout>() : nullptr) grid->SetEnabled(true);
  if (auto* background = p.panel ? p.panel->GetComponent<platform::Image>() : nullptr) background->SetEnabled(true);
  co_await platform::Seconds{0.1f};

  Show(p.panel, true);
  co_await platform::Seconds{1};

  int amounts[3] = {_money, _gems, _rp};
  for (Object* row : p.row) Show(row, false);
  for (int i = 0; i < 3; ++i) Show(p.row[i], amounts[i] != 0);
  if (auto* grid = p.rows ? p.rows->GetComponent<platform::GridLayout>() : nullptr) grid->Rebuild();
  MoveY(p.rows, wheel ? refs->spinRewardAnimationTextStartPosition.y : refs->rewardAnimationTextStopPosition.y, 0.5f,
        tween::Ease::OutBounce, 0.5f);
  co_await platform::Seconds{0.2f};
  if (!wheel) {
    MoveY(p.title, refs->rewardAnimationRewardStopPosition.y, 0.1f, tween::Ease::InOutBack, 0.5f);
    co_await platform::Seconds{0.3f};
  }
  for (int i = 0; i < 3; ++i) {
    if (amounts[i] == 0 || !p.row[i]) continue;
    auto* t = p.row[i]->GetComponent<platform::Text>();
    if (!t) continue;
    t->color = amounts[i] < 0 ? platform::Color::Red() : platform::Color::White();
    lm.StartRoutine(
        lm.LevelManagerTrade::moneyChangeEffect(wallet::Magnitude(amounts[i]), amounts[i] < 0 ? "- " : "+ ", t, ""));
  }
  lm.StartRoutine(PlayExitEffect(_money, _gems, _rp, rewardType, titleSprite, wheel));
}

platform::Routine LevelManagerShell::PlayExitEffect(int _money, int _gems, int _rp, RewardType rewardType,
                                                    platform::Sprite titleSprite, bool wheel) {
  (void)rewardType;
  (void)titleSprite;
  LevelManager& lm = Whole();
  ReferanceManager* refs = ReferanceManager::Instance();
  if (!refs) co_return;
  Panel p = PanelOf(*refs);
  if (auto* background = p.panel ? p.panel->GetComponent<platform::Image>() : nullptr) background->SetEnabled(false);
  if (auto* grid = p.rows ? p.rows->GetComponent<platform::GridLayout>() : nullptr) grid->SetEnabled(false);
  co_await platform::Seconds{0.1f};

  MoveY(p.title, refs->rewardAnimationRewardExitPosition.y, 1, tween::kDefaultEase, 0.5f);
  const UiResourceLocations& at = refs->locations;
  platform::Vector2 cashTo = wheel ? at.spinMapScreenTopBar.moneyPosition
                             : lm.isDarkWebPanelOpen ? at.darkWeb.moneyPosition
                             : lm.IsMapZoomed()      ? at.mapScreenTopBar.moneyPosition
                                                     : at.Normal.moneyPosition;
  platform::Vector2 gemsTo = wheel ? at.spinMapScreenTopBar.gemsPosition : at.mapScreenTopBar.gemsPosition;
  platform::Vector2 rpTo = wheel ? at.spinMapScreenTopBar.rpPosition
                                 : platform::Vector2{refs->rpTopBarPos.x, refs->rpTopBarPos.y};
  int amounts[3] = {_money, _gems, _rp};
  platform::Vector2 targets[3] = {cashTo, gemsTo, rpTo};
  for (int i = 0; i < 3; ++i)
    if (amounts[i] != 0)
      if (auto* r = Rect(p.row[i]))
        tween::AnchorPos(*r, targets[i], 4).SetEase(tween::Ease::OutBounce).SetDelay(0.5f);
  co_await platform::Seconds{1.8f};

  // The receiving counters squash and pop back.
  Object* rpCounter = Child(Child(Child(Child(refs->missionInformationPanel.get(), lm.topBarOnMapIndex), 0), 1), 2);
  Object* gemsHolder = refs->playerGems.empty() ? nullptr : Holder(refs->playerGems[0]);
  std::vector<std::pair<Object*, platform::Vector3>> moneyHolders;
  if (_rp != 0 && rpCounter) tween::Scale(rpCounter->transform(), {0.1f, 0.1f, 0.1f}, 0.1f).SetEase(tween::Ease::OutBack);
  if (_gems != 0 && gemsHolder)
    tween::Scale(gemsHolder->transform(), {0.1f, 0.1f, 0.1f}, 0.1f).SetEase(tween::Ease::OutBack);
  if (_money != 0)
    for (auto& label : refs->playerMoney) {
      Object* holder = Holder(label);
      if (!holder || !holder->activeInHierarchy()) continue;
      moneyHolders.emplace_back(holder, holder->transform().localScale);
      tween::Scale(holder->transform(), {0.1f, 0.1f, 0.1f}, 0.1f).SetEase(tween::Ease::OutBack);
    }
  co_await platform::Seconds{0.1f};

  if (_rp != 0 && rpCounter) tween::Scale(rpCounter->transform(), {1, 1, 1}, 0.4f).SetEase(tween::Ease::OutBack);
  if (_gems != 0 && gemsHolder) tween::Scale(gemsHolder->transform(), {1, 1, 1}, 0.4f).SetEase(tween::Ease::OutBack);
  for (auto& [holder, scale] : moneyHolders) tween::Scale(holder->transform(), scale, 0.1f).SetEase(tween::Ease::OutBack);
  MoveX(p.rows, refs->rewardAnimationTextStopPosition.x, 0.5f, tween::Ease::OutBounce, 0.5f);
  MoveY(p.rows, refs->rewardAnimationTextStopPosition.y, 0.5f, tween::Ease::OutBounce, 0.5f);
  Show(p.panel, false);
  // The wheel's flag was cleared when it granted; its reward button goes now.
  if (wheel)
    if (SpinnerManager* wheelManager = SpinnerManager::Instance()) wheelManager->HiderewardButton();
  if (runningRewardDue) {
    runningRewardDue = false;
    Credit(*this, _money, _rp, _gems);
  }
  co_await platform::Seconds{0.5f};

  EventManager::CallPlayerMoneyChanged();
  EventManager::CallPlayerRpChanged();
  EventManager::CallPlayerGemsChanged();
  lm.ToggleMapButtonHandle(true);
  _isRespectAnimationRunning = false;
  StartNextPendingReward();
}
