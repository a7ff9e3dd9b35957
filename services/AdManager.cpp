#include "services/AdManager.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/log.h"
#include "platform/settings.h"
#include "shell/SoundManager.h"

bool AdManager::isAlreadyLoad = false;

namespace {
const bool kResetRegistered = (platform::ProcessState::OnReset([] { AdManager::isAlreadyLoad = false; }), true);

std::string AmountText(double amount) {
  if (std::isfinite(amount) && amount == std::floor(amount) && std::fabs(amount) < 1e15)
    return std::to_string(static_cast<long long>(amount));
  return std::to_string(amount);
}
}  // namespace

// ---- the request

RewardedVideoRequest::RewardedVideoRequest(AdManager& ads, int id) : ads_(&ads), id_(id) {}

RewardedVideoRequest::RewardedVideoRequest(RewardedVideoRequest&& o) noexcept
    : ads_(std::move(o.ads_)), id_(std::exchange(o.id_, 0)) {}

RewardedVideoRequest& RewardedVideoRequest::operator=(RewardedVideoRequest&& o) noexcept {
  if (this != &o) {
    Release();
    ads_ = std::move(o.ads_);
    id_ = std::exchange(o.id_, 0);
  }
  return *this;
}

RewardedVideoRequest::~RewardedVideoRequest() { Release(); }

void RewardedVideoRequest::Release() {
  if (id_ != 0)
    if (AdManager* ads = ads_.get()) ads->EndRequest(id_);
  id_ = 0;
  ads_.reset();
}

// ---- the manager

platform::Ads& AdManager::ads() { return engine().GetSystem<platform::Ads>(); }

void AdManager::OnCreated() {
  (void)kResetRegistered;
  if (isAlreadyLoad) {
    platform::Destroy(object());
    return;
  }
  object().KeepAcrossSceneLoads();
  isAlreadyLoad = true;
  primary_ = true;
  const platform::Settings& settings = engine().settings();
  isTestMode = settings.GetBool("ads_test_mode", true);
  rewardedVideoAdId = settings.GetString("ads_rewarded_unit", "");
}

void AdManager::OnFirstRun() {
  if (!primary_) return;
  platform::Ref<AdManager> self(this);
  ads().Initialize(
      [self] {
        if (self) self->LoadRequestRewardedVideoAd();
      },
      platform::Ref<platform::Component>(this));
}

void AdManager::OnAppPause(bool paused) {
  SoundManager* sound = SoundManager::Instance();
  if (!sound) return;
  if (paused) {
    sound->SoundMute(true);
    return;
  }
  // Lifting the pause's mute gives back what the player's settings say, not sound that was turned off.
  sound->SetSettingValues();
}

bool AdManager::isRewardedVideoLoaded() const { return rewardedAd && rewardedAd->CanShow(); }

void AdManager::LoadRequestRewardedVideoAd() {
  if (isRewardedVideoAdRequested || isRewardedVideoLoaded()) return;
  // The ad on screen stays held until it closes: releasing it would drop the close its request waits for.
  if (rewardedAd && rewardedAd->showing()) return;
  rewardedAd.reset();
  std::string unit = isTestMode ? platform::Ads::kTestRewardedUnit : rewardedVideoAdId;
  isRewardedVideoAdRequested = true;
  int load = ++lastLoad_;
  platform::Ref<AdManager> self(this);
  ads().LoadRewarded(
      std::move(unit),
      [self, load](std::shared_ptr<platform::RewardedAd> ad, const platform::AdError* error) {
        if (self) self->OnLoaded(load, std::move(ad), error);
      },
      platform::Ref<platform::Component>(this));
  engine().CallDelayed(
      &object(), kLoadTimeoutSeconds,
      [self, load] {
        if (!self || !self->isRewardedVideoAdRequested || self->lastLoad_ != load) return;
        platform::log::Warning("Rewarded ad load had no answer; asking again later.");
        self->isRewardedVideoAdRequested = false;
        self->LoadFailed();
      },
      true);
}

void AdManager::OnLoaded(int load, std::shared_ptr<platform::RewardedAd> ad, const platform::AdError* error) {
  // The answer to a load given up on: a newer one is on its way or done.
  if (load != lastLoad_ || !isRewardedVideoAdRequested) return;
  isRewardedVideoAdRequested = false;
  if (error) {
    platform::log::Warning("Rewarded ad failed to load with error: " + platform::log::Printable(error->message));
    LoadFailed();
    return;
  }
  if (!ad) {
    platform::log::Warning("Rewarded ad failed to load.");
    LoadFailed();
    return;
  }
  platform::log::Info("Rewarded ad loaded.");
  rewardedAd = std::move(ad);
  Attach(*rewardedAd);
  retryDelay_ = kFirstRetrySeconds;
}

void AdManager::LoadFailed() {
  // Nothing else would ask again while no video can be offered: try later, waiting longer after each failure.
  platform::Ref<AdManager> self(this);
  engine().CallDelayed(
      &object(), retryDelay_,
      [self] {
        if (self) self->LoadRequestRewardedVideoAd();
      },
      true);
  retryDelay_ = std::min(retryDelay_ * 2, kRetryCapSeconds);
}

void AdManager::Attach(platform::RewardedAd& ad) {
  platform::Ref<AdManager> self(this);
  ad.onOpened = [self] {
    if (self) self->isRewardedVideoAdClose = false;
    platform::log::Info("Rewarded ad opening.");
  };
  ad.onClosed = [self] {
    platform::log::Info("Rewarded ad closed.");
    if (!self) return;
    self->isRewardedVideoAdClose = true;
    // Nobody waits any more (the wait died with its scene): the next ad is asked for here.
    if (!self->isVideoRequestPending()) self->LoadRequestRewardedVideoAd();
  };
  ad.onFailedToShow = [self](const platform::AdError& error) {
    platform::log::Warning("Rewarded ad failed to show with error: " + platform::log::Printable(error.message));
    // Closed without a reward: the wait ends and grants nothing.
    if (self) self->isRewardedVideoAdClose = true;
  };
}

RewardedVideoRequest AdManager::ShowRewardedAd() {
  if (isVideoRequestPending()) {
    platform::log::Info("Rewarded ad is already on its way.");
    return {};
  }
  if (!isRewardedVideoLoaded()) {
    platform::log::Info("Rewarded ad is not ready yet.");
    return {};
  }
  // The flags now belong to this show alone.
  isRewardedVideoAdClose = false;
  canGiveReward = false;
  pendingRequest_ = ++lastRequest_;
  platform::Ref<AdManager> self(this);
  rewardedAd->Show([self](const platform::AdReward& reward) {
    platform::log::Info("Rewarded ad granted a reward: " + AmountText(reward.amount));
    if (self) self->canGiveReward = true;
  });
  return RewardedVideoRequest(*this, pendingRequest_);
}

void AdManager::EndRequest(int id) {
  if (pendingRequest_ != id) return;
  pendingRequest_ = 0;
  LoadRequestRewardedVideoAd();
}
