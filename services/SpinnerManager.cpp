/*
 * Runs the lucky wheel: a draw fixes the final angle, OnFrame eases the circle towards it, the
 * angle reached gives the sector, and GiveReward shows and pays the prize. Spins started by the
 * button, by a rewarded ad or with gems are refused while the wheel is busy and otherwise share
 * TurnWheel. The phases hand over through flags: isWaitingForVideo_ during the ad, _isStarted
 * during the turn, isPaying_ from the stop until the prize has been paid.
 */
#include "services/SpinnerManager.h"

#include <cmath>
#include <string>

#include "platform/animator.h"
#include "platform/audio.h"
#include "platform/random.h"
#include "platform/ui.h"
#include "services/AdManager.h"
#include "services/RewardManager.h"
#include "shell/AnalyticsEventManager.h"
#include "shell/LevelManager.h"
#include "shell/ProgressManager.h"
#include "shell/ReferanceManager.h"
#include "shell/SoundManager.h"
#include "shell/Widgets.h"

namespace {

using platform::Object;
using widgets::Child;
using widgets::SetText;
using widgets::Show;

// Children of the reward panel.
constexpr int kRewardLabel = 0;
constexpr int kCashIcon = 1;
constexpr int kGemsIcon = 2;
constexpr int kRpIcon = 3;

void Analytics(int index) {
  if (AnalyticsEventManager* a = AnalyticsEventManager::Instance()) a->SendEvent(index);
}

void PlaySource(const platform::Ref<platform::AudioSource>& source, bool play) {
  if (!source) return;
  if (play)
    source->Play();
  else
    source->Stop();
}

}  // namespace

// Five full turns (1800) plus the angle of a sector. Of the draws 1 to 99, 96 and up give 2115,
// which is 315 past the turns and so sector 7; 91 to 95 give sector 3, and 86 to 90 sector 5. The
// other 85 leave it to pick, which chooses among sectors 1, 2, 4, 6 and 0.
float SpinnerManager::FinalAngleFor(int r, int pick) {
  static constexpr float kCommon[] = {45, 90, 180, 270, 360};
  if (r >= 96) return 2115;
  if (r >= 91) return 1935;
  if (r >= 86) return 2025;
  if (pick < 0) pick = 0;
  if (pick > 4) pick = 4;
  return 1800 + kCommon[pick];
}

// Sectors are 45 degrees wide, so 315 gives 7. The exact comparison works because multiples of 45
// in this range have no rounding in a float. An angle between two sectors or outside 0 to 360
// gives -1, for which PrizeOf pays nothing.
int SpinnerManager::SectorOf(float angle) {
  float sector = angle / 45;
  if (angle < 0 || angle >= 360 || sector != std::floor(sector)) return -1;
  return static_cast<int>(sector);
}

// The values are cash, rp and gems, in that order. Sector 1 has no case and is the blank one;
// sectors 5, 6 and 7 pay double, so a videoCash of 300 makes sector 6 worth 600.
WheelPrize SpinnerManager::PrizeOf(int sector, int videoCash, int rpOnEachOrder, int videoGems) {
  switch (sector) {
    case 0: return {videoCash, 0, 0};
    case 2: return {0, rpOnEachOrder, 0};
    case 3: return {videoCash, rpOnEachOrder, videoGems};
    case 4: return {0, 0, videoGems};
    case 5: return {0, 2 * rpOnEachOrder, 0};
    case 6: return {2 * videoCash, 0, 0};
    case 7: return {0, 0, 2 * videoGems};
    default: return {};
  }
}

// An easing curve that starts and ends with no speed, for t from 0 to 1. Halfway, 0.125 * (0.5 *
// (3 - 15) + 10) = 0.5, so the wheel has covered half its way.
float SpinnerManager::RotationAt(float start, float final, float t) {
  float s = t * t * t * (t * (6 * t - 15) + 10);
  return start + (final - start) * s;
}

// Both ends are included. A draw function, when set, replaces the engine's random numbers and gets
// the same bounds.
int SpinnerManager::Draw(int lo, int hi) {
  if (draw) return draw(lo, hi);
  return engine().random().Range(lo, hi + 1);
}

void SpinnerManager::OnFirstRun() {
  _referanceManager = ReferanceManager::Instance();
  _levelManager = LevelManager::Instance();
  if (ReferanceManager* refs = _referanceManager.get()) {
    _spinnerPanel = refs->luckyWheelPanel;
    // The parts are found by their position in the panel, so reordering its children changes what
    // turns and what shows the prize.
    Circle = Child(refs->luckyWheelPanel, 1);
    rewardBtn = Child(Child(refs->luckyWheelPanel, 0), 0);
  }
  Show(rewardBtn.get(), false);
  SetButtonInteractable(kFreeSpinButton, false);
}

void SpinnerManager::SetButtonInteractable(int child, bool on) {
  Object* button = Child(_spinnerPanel, child);
  if (auto* b = button ? button->GetComponent<platform::Button>() : nullptr) b->interactable = on;
}

void SpinnerManager::OnFrame() {
  LevelManager* lm = _levelManager.get();
  ReferanceManager* refs = _referanceManager.get();
  if (lm && refs) {
    Object* marks = Child(refs->mainMenuPanel, 3);
    // Repeated every frame, so while a free spin is on offer the gems button stays off and the
    // player cannot pay for one. TurnWheel clears the offer, which ends this.
    if (lm->isFreeSpinAvailable) {
      SetButtonInteractable(kFreeSpinButton, true);
      SetButtonInteractable(kGemsSpinButton, false);
      Show(Child(marks, 0), true);
    } else {
      Show(Child(marks, 0), false);
      Show(Child(marks, 1), false);
    }
  }
  if (!_isStarted) return;
  _currentLerpRotationTime += engine().time().deltaTime();
  bool done = false;
  if (_currentLerpRotationTime > kTurnSeconds) {
    _currentLerpRotationTime = kTurnSeconds;
    _isStarted = false;
    // Brought below 360 for two uses: the sector of this stop and the start of the next turn.
    // After 2115 it is 315, the same position, so the wheel does not jump.
    _startAngle = std::fmod(_finalAngle, 360.0f);
    done = true;
  }
  // The last frame takes the exact final angle, as _startAngle already belongs to the next turn.
  float z = done ? _finalAngle : RotationAt(_startAngle, _finalAngle, _currentLerpRotationTime / kTurnSeconds);
  rotationZ = z;
  if (Circle) Circle->transform().SetLocalEulerAngles({0, 0, z});
  if (done) {
    // Set in the frame that clears _isStarted, so there is no gap between turning and paying.
    isPaying_ = true;
    StartRoutine(GiveReward(SectorOf(_startAngle)));
  }
}

void SpinnerManager::WriteSectorLabels() {
  LevelManager* lm = LevelManager::Instance();
  if (!lm) return;
  int cash = lm->videoRewardMoneyAmount(), rp = lm->RPOnEachOrder();
  Object* circle = Circle ? Circle.get() : nullptr;
  // Falls back to the panel's own child when Circle is not set, as before OnFirstRun.
  if (!circle)
    if (ReferanceManager* refs = ReferanceManager::Instance()) circle = Child(refs->luckyWheelPanel, 1);
  auto label = [circle](int sector, int child, int value) {
    SetText(Child(Child(circle, sector), child), std::to_string(value));
  };
  label(0, 1, cash);
  label(1, 1, 0);
  label(2, 1, rp);
  label(3, 1, cash);
  // The gems labels are fixed at 2 here and in sector 4, and at 4 in sector 7. They agree with
  // PrizeOf for a videoGems of 2, so a change to that amount has to reach them too.
  label(3, 3, 2);
  label(3, 5, rp);
  label(4, 1, 2);
  label(5, 1, 2 * rp);
  label(6, 1, 2 * cash);
  label(7, 1, 4);
}

// Starts the turn without checking or charging anything; the callers have done both by now.
void SpinnerManager::TurnWheel() {
  SoundManager* sound = SoundManager::Instance();
  if (sound) {
    PlaySource(sound->buttonClickSound, true);
    PlaySource(sound->spinSound, true);
  }
  _currentLerpRotationTime = 0;
  Show(rewardBtn.get(), false);
  int r = Draw(1, 99);
  // The second draw is made only where FinalAngleFor uses it. With r = 40 and pick = 3 the angle
  // is 1800 + 270 = 2070, which is sector 6.
  int pick = r <= 85 ? Draw(0, 4) : 0;
  _finalAngle = FinalAngleFor(r, pick);
  _isStarted = true;
  SetButtonInteractable(kFreeSpinButton, false);
  SetButtonInteractable(kGemsSpinButton, false);
  if (LevelManager* lm = LevelManager::Instance()) {
    // A spin of any kind uses up the free offer.
    lm->isFreeSpinAvailable = false;
    lm->ToggleMapButtonHandle(false);
  }
}

void SpinnerManager::TurnWheelWithButton() {
  if (isBusy()) return;
  Analytics(180);
  TurnWheel();
}

void SpinnerManager::TurnWheelWithRewardedAd() {
  if (isBusy()) return;
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonClickSound();
  AdManager* ads = AdManager::Instance();
  if (!ads) return;
  RewardedVideoRequest request = ads->ShowRewardedAd();
  if (!request) return;
  // Set only once a show has started, since WaitForVideo is what clears it.
  isWaitingForVideo_ = true;
  StartRoutine(WaitForVideo(std::move(request)));
}

platform::Routine SpinnerManager::WaitForVideo(RewardedVideoRequest request) {
  co_await platform::RealSeconds{1};
  AdManager* ads = nullptr;
  while (!(ads = AdManager::Instance()) || !ads->isRewardedVideoAdClose) co_await platform::RealSeconds{0.2f};
  // Cleared whether or not the reward was earned, so a video without one leaves the wheel ready
  // for another try.
  isWaitingForVideo_ = false;
  if (ads->canGiveReward) {
    Analytics(181);
    ads->RewardIsGiven();
    TurnWheel();
  }
  // The request ends with this routine, and the next ad is asked for.
}

void SpinnerManager::TurnWheelByPayingGems() {
  SoundManager* sound = SoundManager::Instance();
  if (sound) sound->PlayButtonClickSound();
  if (isBusy()) return;
  ProgressManager* wallet = ProgressManager::Instance();
  LevelManager* lm = LevelManager::Instance();
  if (!wallet || !lm) return;
  if (wallet->totalPlayerGems >= kGemsPrice) {
    // The price is taken and the counter updated before the turn starts, so the prize is added to
    // a balance already reduced.
    SetButtonInteractable(kGemsSpinButton, false);
    wallet->totalPlayerGems -= kGemsPrice;
    lm->UpdateGems();
    Analytics(182);
    TurnWheel();
    return;
  }
  int gems = lm->videoRewardGemsAmount();
  ReferanceManager* refs = ReferanceManager::Instance();
  LevelManager* owner = lm;
  // Every action of the map's dialog hides it first.
  auto hide = [owner] { owner->HideConfirmationPanelOnMapStore(); };
  bool video = RewardManager::IsVideoReady();
  // With too few gems the dialog offers a video instead. That action is filled in only while a
  // video is ready; otherwise an empty function and false take its place.
  lm->conFigureConfirmationPanelOnMapStore(
      "Insufficient Gems! ",
      video ? std::function<void(int)>([owner, hide](int amount) {
        hide();
        owner->ShowRewardedVideo(amount, VideoRewardType::Gems);
      })
            : std::function<void(int)>(),
      video, refs ? refs->rewardedVideoSpriteOnStore : platform::Sprite{}, gems, {}, false, {}, 0, {}, false, {}, 0,
      hide, true, CurrencyType::Gems, "");
  if (sound) sound->PlayErrorSound();
}

platform::Routine SpinnerManager::GiveReward(int sector) {
  LevelManager* lm = LevelManager::Instance();
  Object* panel = rewardBtn.get();
  // Starts at the first icon, leaving the label alone, and clears what the previous prize showed.
  for (int i = kCashIcon; panel && i < panel->transform().childCount(); ++i) Show(Child(panel, i), false);
  if (SoundManager* sound = SoundManager::Instance()) PlaySource(sound->spinSound, false);
  WheelPrize prize = lm ? PrizeOf(sector, lm->videoRewardMoneyAmount(), lm->RPOnEachOrder(), lm->videoRewardGemsAmount())
                        : WheelPrize{};
  bool pays = prize.cash != 0 || prize.rp != 0 || prize.gems != 0;
  // Sector 3 pays three things at once, while the panel has room for one amount and icon, so it
  // pays with the panel still hidden from TurnWheel. Other prizes have one value that is not 0: in
  // sector 5 an rp of 10 shows 20 beside the rp icon.
  if (pays && sector != 3) {
    int amount = prize.cash != 0 ? prize.cash : prize.gems != 0 ? prize.gems : prize.rp;
    int icon = prize.cash != 0 ? kCashIcon : prize.gems != 0 ? kGemsIcon : kRpIcon;
    SetText(Child(panel, kRewardLabel), std::to_string(amount));
    Show(Child(panel, icon), true);
    Show(panel, true);
    if (auto* anim = panel ? panel->GetComponent<platform::Animator>() : nullptr) anim->SetTrigger("ShowPanel");
  } else if (!pays) {
    Show(panel, false);
  }
  if (pays) {
    co_await platform::Seconds{0.5f};
    // Looked up afresh, as the manager found before the wait may be gone by now.
    if (LevelManager* now = LevelManager::Instance()) {
      // The flag belongs to this grant: the shared grant takes it with the grant, even one that has to wait.
      now->isFreeSpinReward = true;
      now->GiveRewardToPlayer(prize.cash, prize.rp, prize.gems, RewardType::Reward);
    }
    // Paying lasts until the grant has flown to the counters: a spin meanwhile would have its prize wait behind.
    auto granting = [] {
      LevelManager* now = LevelManager::Instance();
      return now && (now->_isRespectAnimationRunning || !now->pendingRewards.empty());
    };
    while (granting()) co_await platform::Seconds{0.1f};
  }
  // A blank sector comes here without waiting. The free-spin button is not switched on here, since
  // OnFrame does that when a free spin is on offer.
  isPaying_ = false;
  SetButtonInteractable(kGemsSpinButton, true);
  if (LevelManager* now = LevelManager::Instance()) now->ToggleMapButtonHandle(true);
}

void SpinnerManager::HiderewardButton() {
  // Only starts the animation; the panel itself is switched off by the next TurnWheel.
  if (auto* anim = rewardBtn ? rewardBtn->GetComponent<platform::Animator>() : nullptr) anim->SetTrigger("HidePanel");
}
