#pragma once
// Rewarded ads with the contract of a mobile ads SDK, served by a local simulator: there is no ad network here.
// Every callback arrives on the frame thread in the Ads system's Advance step, never inside the call that caused
// it, and in the order a real SDK keeps: a load ends in loaded or failed to load; a show ends in either
// opened, (reward earned,) closed, or in failed to show alone. Simulated time is real (unscaled) time, so an ad
// plays on while the game's time scale is 0.
//
// Settings read when the system is made (tests may change simulation() afterwards):
//   "ads_test_mode"        bool, default true: test ads are served. Off, loads reach no ad network and find no fill.
//   "ads_fill"             bool, default true: a load finds an ad.
//   "ads_load_seconds"     number, default 1: from the load request to its answer.
//   "ads_duration_seconds" number, default 5: from opened to reward earned and closed.
//   "ads_fail_load"        bool, default false: loads fail with a network error.
//   "ads_fail_show"        bool, default false: shows fail to present.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/scene.h"

namespace platform {

enum class AdErrorCode { Internal, InvalidRequest, NetworkError, NoFill, AlreadyShown, AnotherAdShowing, ShowFailed };

struct AdError {
  AdErrorCode code = AdErrorCode::Internal;
  std::string message;
};

struct AdReward {
  std::string type = "Reward";
  double amount = 1;
};

struct AdsSimulation {
  bool fill = true;
  bool failLoads = false;
  bool failShows = false;
  float loadSeconds = 1;
  float adSeconds = 5;
  AdReward reward;
};

class Ads;

// A loaded rewarded ad. Its events are dropped once nobody holds the ad any more.
class RewardedAd : public std::enable_shared_from_this<RewardedAd> {
 public:
  const std::string& unitId() const { return unit_; }
  // Loaded and not yet shown: each ad is shown at most once.
  bool CanShow() const { return state_ == State::Ready; }
  bool showing() const { return state_ == State::Showing; }
  // Shows the ad; onRewardEarned runs when the player has watched it to the end, before onClosed.
  void Show(std::function<void(const AdReward&)> onRewardEarned);

  std::function<void()> onOpened;
  std::function<void(const AdError&)> onFailedToShow;
  std::function<void()> onClosed;

 private:
  friend class Ads;
  enum class State { Ready, Showing, Spent };
  Ads* ads_ = nullptr;  // none once the engine is gone
  std::string unit_;
  State state_ = State::Ready;
  bool closedEarly_ = false;
  std::function<void(const AdReward&)> onReward_;
};

class Ads : public EngineSystem {
 public:
  // The unit that serves test ads.
  static constexpr const char* kTestRewardedUnit = "test-rewarded";

  using InitCallback = std::function<void()>;
  // Exactly one of ad and error is set.
  using LoadCallback = std::function<void(std::shared_ptr<RewardedAd> ad, const AdError* error)>;

  explicit Ads(Engine& engine);
  ~Ads() override;  // ads still held elsewhere can no longer be shown

  bool testMode() const { return testMode_; }
  AdsSimulation& simulation() { return sim_; }

  // Completes in the next Advance. An owner given here drops the callback once it is gone.
  void Initialize(InitCallback onComplete, Ref<Component> owner = nullptr);
  bool initialized() const { return initialized_; }
  // Before initialisation has completed a load fails (Internal).
  void LoadRewarded(std::string unitId, LoadCallback done, Ref<Component> owner = nullptr);
  // The player closes the ad on screen before its end: it closes without a reward.
  void CloseShowingAd();
  bool anyShowing() const { return !showing_.expired(); }

  void Advance() override;

 private:
  friend class RewardedAd;
  struct Owner {
    bool has = false;
    Ref<Component> ref;
    bool alive() const { return !has || static_cast<bool>(ref); }
  };
  // Everything the simulator will answer, delivered by due time and then by request order.
  struct Event {
    enum class Kind { Init, Load, FailedShow, Opened, Finish };
    Kind kind = Kind::Init;
    double due = 0;
    std::uint64_t seq = 0;
    Owner owner;
    InitCallback init;
    LoadCallback load;
    std::string unit;
    bool notInitialized = false;
    std::weak_ptr<RewardedAd> ad;
    AdError error;
  };

  void Show(RewardedAd& ad, std::function<void(const AdReward&)> onReward);
  void Queue(Event e);
  void Deliver(Event& e);
  double Now() const;

  Engine& engine_;
  bool testMode_ = true;
  AdsSimulation sim_;
  bool initialized_ = false;
  std::uint64_t seq_ = 0;
  std::vector<Event> events_;
  std::vector<Event> due_;
  std::vector<std::weak_ptr<RewardedAd>> handedOut_;  // ads handed out, cut off from this system when it goes
  std::weak_ptr<RewardedAd> showing_;
};

}  // namespace platform
