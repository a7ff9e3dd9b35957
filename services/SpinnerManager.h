#pragma once
// The lucky wheel: eight sectors, a weighted draw of where it stops, a 4 s turn and the prize of the sector that ends
// under the pointer. It spins for free on the delivery schedule, after a rewarded video, or for 2 gems, and never
// while it turns or pays.
#include <functional>
#include <vector>

#include "platform/object.h"
#include "platform/routine.h"
#include "shell/Singleton.h"

class LevelManager;
class ReferanceManager;
class RewardedVideoRequest;

// What one sector pays.
struct WheelPrize {
  int cash = 0, rp = 0, gems = 0;
  bool operator==(const WheelPrize&) const = default;
};

class SpinnerManager : public Singleton<SpinnerManager> {
 public:
  static constexpr float kTurnSeconds = 4;
  static constexpr int kGemsPrice = 2;
  // Children of the wheel screen and of the reward panel.
  static constexpr int kGemsSpinButton = 4;
  static constexpr int kFreeSpinButton = 5;

  platform::Ref<platform::Object> _spinnerPanel, Circle, rewardBtn;
  platform::Ref<LevelManager> _levelManager;
  platform::Ref<ReferanceManager> _referanceManager;
  bool _isStarted = false;
  std::vector<float> _sectorsAngles{45, 90, 180, 270, 360};
  float _finalAngle = 0;
  float _startAngle = 0;
  float _currentLerpRotationTime = 0;
  // The wheel's angle as last set, not wrapped to one turn.
  float rotationZ = 0;
  // The draw of a spin: a whole number in [lo, hi]. The engine's seeded generator unless set.
  std::function<int(int lo, int hi)> draw;

  void OnFirstRun() override;
  void OnFrame() override;

  void TurnWheelWithButton();
  void TurnWheelWithRewardedAd();
  void TurnWheelByPayingGems();
  // The end of the wheel's grant animation.
  void HiderewardButton();
  // The wheel's screen over the map, opened from the map (0) or the main menu (1), and its close; they come with the
  // wheel's screen on the map.
  void showSpinButton(int openedFrom) { (void)openedFrom; }
  void CloseSpinPanel() {}
  // Writes the sectors' labels from the economy values of now.
  void WriteSectorLabels();

  // Turning, paying, or waiting for its video: a spin asked for now is ignored.
  bool isBusy() const { return _isStarted || isPaying_ || isWaitingForVideo_; }

  // Where a spin ends for r in 1..99 and a pick among the five common angles (0..4).
  static float FinalAngleFor(int r, int pick);
  // The sector of a stop angle (multiples of 45 in [0, 360)), or -1: no prize.
  static int SectorOf(float angle);
  static WheelPrize PrizeOf(int sector, int videoCash, int rpOnEachOrder, int videoGems);
  // The wheel's angle at t in [0, 1] of the turn (smoother step).
  static float RotationAt(float start, float final, float t);

 private:
  void TurnWheel();
  void SetButtonInteractable(int child, bool on);
  platform::Routine WaitForVideo(RewardedVideoRequest request);
  platform::Routine GiveReward(int sector);
  int Draw(int lo, int hi);
  bool isPaying_ = false;
  bool isWaitingForVideo_ = false;
};
