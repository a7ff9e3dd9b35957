/*
 * Simulates rewarded ads: requests become events with a due time, and Advance delivers those that
 * are due, running callbacks under the engine's Guard. No callback therefore runs inside the call
 * that asked for it. An ad goes from Ready to Showing to Spent, and a second one is refused while
 * another is on screen. The queue and the service hold ads weakly, so whoever receives an ad has
 * to keep it alive.
 */
#include "platform/ads.h"

#include <algorithm>
#include <utility>

#include "platform/settings.h"

namespace platform {
namespace {
constexpr double kEpsilon = 1e-6;
}

void RewardedAd::Show(std::function<void(const AdReward&)> onRewardEarned) {
  if (ads_) {
    ads_->Show(*this, std::move(onRewardEarned));
    return;
  }
  // Without its engine nothing can present the ad, and no frame would deliver an event: it is simply spent.
  state_ = State::Spent;
}

Ads::Ads(Engine& engine) : engine_(engine) {
  Settings& s = engine.settings();
  testMode_ = s.GetBool("ads_test_mode", true);
  sim_.fill = s.GetBool("ads_fill", true);
  sim_.failLoads = s.GetBool("ads_fail_load", false);
  sim_.failShows = s.GetBool("ads_fail_show", false);
  sim_.loadSeconds = static_cast<float>(std::max(0.0, s.GetDouble("ads_load_seconds", 1.0)));
  sim_.adSeconds = static_cast<float>(std::max(0.0, s.GetDouble("ads_duration_seconds", 5.0)));
}

// Ads can outlive the service. Clearing their back pointer makes a later RewardedAd::Show spend
// the ad rather than follow a dangling pointer.
Ads::~Ads() {
  for (auto& w : handedOut_)
    if (auto ad = w.lock()) ad->ads_ = nullptr;
}

double Ads::Now() const { return engine_.time().unscaledTime(); }

void Ads::Queue(Event e) {
  e.seq = ++seq_;
  events_.push_back(std::move(e));
}

void Ads::Initialize(InitCallback onComplete, Ref<Component> owner) {
  Event e;
  e.kind = Event::Kind::Init;
  e.due = Now();
  e.init = std::move(onComplete);
  // Notes whether an owner was given at all, so that no owner can be told from one that has since
  // gone.
  e.owner = {static_cast<bool>(owner), owner};
  Queue(std::move(e));
}

void Ads::LoadRewarded(std::string unitId, LoadCallback done, Ref<Component> owner) {
  Event e;
  e.kind = Event::Kind::Load;
  // Decided at the time of asking: a load requested right after Initialize, before an Advance has
  // delivered it, is refused even though initialisation completes first.
  e.notInitialized = !initialized_;
  // Refused at once when not initialised, though still answered in a later Advance.
  e.due = Now() + (e.notInitialized ? 0.0 : std::max(0.0f, sim_.loadSeconds));
  e.unit = std::move(unitId);
  e.load = std::move(done);
  e.owner = {static_cast<bool>(owner), owner};
  Queue(std::move(e));
}

void Ads::Show(RewardedAd& ad, std::function<void(const AdReward&)> onReward) {
  Event e;
  e.due = Now();
  e.ad = ad.weak_from_this();
  // The order picks the error: showing the ad that is already on screen gives AlreadyShown, not
  // AnotherAdShowing. A refused show leaves the ad's state alone and drops the reward callback.
  if (ad.state_ != RewardedAd::State::Ready) {
    e.error = {AdErrorCode::AlreadyShown, "the ad was already shown"};
  } else if (anyShowing()) {
    e.error = {AdErrorCode::AnotherAdShowing, "another ad is on screen"};
  } else if (sim_.failShows) {
    e.error = {AdErrorCode::ShowFailed, "the ad could not be presented (simulated)"};
  } else {
    ad.state_ = RewardedAd::State::Showing;
    ad.closedEarly_ = false;
    ad.onReward_ = std::move(onReward);
    showing_ = ad.weak_from_this();
    e.kind = Event::Kind::Opened;
    // Queued as a copy because e is reused for Finish. At time 10 with ads of 5 seconds, Opened is
    // due at 10 and Finish at 15; with 0 seconds both are due at 10 and the sequence number keeps
    // Opened first.
    Queue(e);
    e.kind = Event::Kind::Finish;
    e.due = Now() + std::max(0.0f, sim_.adSeconds);
    Queue(std::move(e));
    return;
  }
  e.kind = Event::Kind::FailedShow;
  Queue(std::move(e));
}

void Ads::CloseShowingAd() {
  auto ad = showing_.lock();
  if (!ad) return;
  ad->closedEarly_ = true;
  // Only brings Finish forward, say from 15 to 12; the close is still delivered by Advance,
  // without a reward.
  for (auto& e : events_)
    if (e.kind == Event::Kind::Finish && e.ad.lock() == ad) e.due = std::min(e.due, Now());
}

void Ads::Advance() {
  if (events_.empty()) return;
  const double now = Now();
  for (auto it = events_.begin(); it != events_.end();) {
    if (it->due <= now + kEpsilon) {
      due_.push_back(std::move(*it));
      it = events_.erase(it);
    } else {
      ++it;
    }
  }
  std::sort(due_.begin(), due_.end(), [](const Event& a, const Event& b) {
    return a.due != b.due ? a.due < b.due : a.seq < b.seq;
  });
  // Handlers may ask for more (load the next ad when one closes): that waits for a later Advance.
  std::vector<Event> work;
  work.swap(due_);
  for (auto& e : work) Deliver(e);
  work.clear();
  // Hands the emptied buffer back so that its capacity is reused next time.
  due_.swap(work);
}

void Ads::Deliver(Event& e) {
  switch (e.kind) {
    case Event::Kind::Init:
      initialized_ = true;
      if (e.init && e.owner.alive()) engine_.Guard("ads initialisation callback", e.init);
      return;

    case Event::Kind::Load: {
      if (!e.load || !e.owner.alive()) return;
      AdError error;
      if (e.notInitialized) {
        error = {AdErrorCode::Internal, "the ads service is not initialised"};
      } else if (e.unit.empty()) {
        error = {AdErrorCode::InvalidRequest, "no ad unit id"};
      } else if (!testMode_) {
        error = {AdErrorCode::NoFill, "no fill: no ad network outside test mode"};
      } else if (sim_.failLoads) {
        error = {AdErrorCode::NetworkError, "network error (simulated)"};
      } else if (!sim_.fill) {
        error = {AdErrorCode::NoFill, "no fill"};
      } else {
        auto ad = std::make_shared<RewardedAd>();
        ad->ads_ = this;
        ad->unit_ = e.unit;
        // Drops the entries of ads already gone, so the list does not grow with each load.
        std::erase_if(handedOut_, [](const std::weak_ptr<RewardedAd>& w) { return w.expired(); });
        handedOut_.push_back(ad);
        engine_.Guard("ads load callback", [&] { e.load(ad, nullptr); });
        return;
      }
      // The error lives only for this call, so a callback that needs it later has to copy it.
      engine_.Guard("ads load callback", [&] { e.load(nullptr, &error); });
      return;
    }

    case Event::Kind::FailedShow: {
      auto ad = e.ad.lock();
      if (!ad || !ad->onFailedToShow) return;
      auto cb = ad->onFailedToShow;  // a copy: the handler may replace itself
      engine_.Guard("ads failed-to-show callback", [&] { cb(e.error); });
      return;
    }

    case Event::Kind::Opened: {
      auto ad = e.ad.lock();
      if (!ad) return;
      if (auto cb = ad->onOpened) engine_.Guard("ads opened callback", cb);
      return;
    }

    case Event::Kind::Finish: {
      auto ad = e.ad.lock();
      if (!ad || ad->state_ != RewardedAd::State::Showing) return;
      // The state and showing_ are settled before the callbacks, so a handler finds this ad spent
      // and off the screen.
      ad->state_ = RewardedAd::State::Spent;
      if (showing_.lock() == ad) showing_.reset();
      auto onReward = std::move(ad->onReward_);
      ad->onReward_ = nullptr;
      // The reward comes before the close, and an ad closed early gets only the close.
      if (!ad->closedEarly_ && onReward) engine_.Guard("ads reward callback", [&] { onReward(sim_.reward); });
      if (auto cb = ad->onClosed) engine_.Guard("ads closed callback", cb);
      return;
    }
  }
}

}  // namespace platform
