// The rewarded-ads simulator: callback orders for a watched ad, no fill, failures to show and early closes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ads.h"
#include "platform/settings.h"
#include "support/engine_fixture.h"

using platform::AdError;
using platform::AdErrorCode;
using platform::AdReward;
using platform::Ads;
using platform::RewardedAd;

namespace {

const char* CodeName(AdErrorCode c) {
  switch (c) {
    case AdErrorCode::Internal: return "Internal";
    case AdErrorCode::InvalidRequest: return "InvalidRequest";
    case AdErrorCode::NetworkError: return "NetworkError";
    case AdErrorCode::NoFill: return "NoFill";
    case AdErrorCode::AlreadyShown: return "AlreadyShown";
    case AdErrorCode::AnotherAdShowing: return "AnotherAdShowing";
    case AdErrorCode::ShowFailed: return "ShowFailed";
  }
  // Reached only by a value that matches none of the cases above, so an unexpected code still
  // gives a readable mismatch.
  return "?";
}

// Fixture whose callbacks all append to one list, events. Tests compare that whole list, so a
// missing, extra or misplaced callback fails them, not just a wrong one.
class AdsSim : public testing_support::EngineTest {
 protected:
  Ads& ads() { return engine.GetSystem<Ads>(); }

  // Initialises, then loads one ad and steps until its answer; the ad is null on a failed load.
  std::shared_ptr<RewardedAd> Load(std::string unit = Ads::kTestRewardedUnit) {
    // Initialises only once per test, so a second Load adds no second "initialised". The step is
    // needed because the answer is never given inside the call.
    if (!ads().initialized()) {
      ads().Initialize([this] { events.push_back("initialised"); });
      engine.Step(1);
    }
    std::shared_ptr<RewardedAd> got;
    bool answered = false;
    // A null error means the load succeeded. The callback writes to locals of Load by reference,
    // so its answer has to arrive while the loop below is still stepping, which sets an upper
    // limit of 600 steps on the load time a test may choose.
    ads().LoadRewarded(unit, [&](std::shared_ptr<RewardedAd> ad, const AdError* error) {
      answered = true;
      got = ad;
      events.push_back(error ? std::string("failed to load: ") + CodeName(error->code) : "loaded");
    });
    for (int i = 0; i < 600 && !answered; ++i) engine.Step(1);
    return got;
  }
  // Sets the handlers before Show so that none of the show's events can be missed. They capture
  // the fixture and not the ad, so they do not keep the ad alive. The reward amount is cut to an
  // int, which gives text such as "reward Reward 1".
  void Watch(RewardedAd& ad) {
    ad.onOpened = [this] { events.push_back("opened"); };
    ad.onClosed = [this] { events.push_back("closed"); };
    ad.onFailedToShow = [this](const AdError& e) { events.push_back(std::string("failed to show: ") + CodeName(e.code)); };
    ad.Show([this](const AdReward& r) { events.push_back("reward " + r.type + " " + std::to_string(int(r.amount))); });
  }
  // Empties the list as it returns it, so each check covers just the events since the previous
  // Take.
  std::vector<std::string> Take() {
    auto out = events;
    events.clear();
    return out;
  }
  std::vector<std::string> events;
};

using V = std::vector<std::string>;

TEST_F(AdsSim, WatchedAdOpensRewardsAndClosesInThatOrder) {
  ads().simulation().loadSeconds = 1;
  ads().simulation().adSeconds = 5;
  ads().Initialize([this] { events.push_back("initialised"); });
  EXPECT_TRUE(events.empty()) << "nothing is answered inside the call";
  engine.Step(1);
  EXPECT_EQ(Take(), V{"initialised"});

  std::shared_ptr<RewardedAd> ad;
  ads().LoadRewarded(Ads::kTestRewardedUnit, [&](std::shared_ptr<RewardedAd> a, const AdError*) {
    ad = a;
    events.push_back("loaded");
  });
  // 0.9 s is short of the 1 s load time; the next 0.15 s brings the total to 1.05 s and the
  // answer.
  engine.StepSeconds(0.9);
  EXPECT_TRUE(events.empty()) << "loading takes its time";
  engine.StepSeconds(0.15);
  EXPECT_EQ(Take(), V{"loaded"});
  ASSERT_TRUE(ad);
  EXPECT_TRUE(ad->CanShow());

  Watch(*ad);
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(ad->showing());
  engine.time().SetTimeScale(0);  // a paused game does not stop an ad on screen
  engine.Step(1);
  EXPECT_EQ(Take(), V{"opened"});
  // One frame plus 4.8 s is still under the 5 s ad; the 0.3 s after it passes the end, where the
  // reward comes before the close.
  engine.StepSeconds(4.8);
  EXPECT_TRUE(events.empty());
  engine.StepSeconds(0.3);
  EXPECT_EQ(Take(), (V{"reward Reward 1", "closed"}));
  EXPECT_FALSE(ad->CanShow());
  EXPECT_FALSE(ads().anyShowing());

  Watch(*ad);  // a spent ad cannot be shown again
  engine.Step(1);
  EXPECT_EQ(Take(), V{"failed to show: AlreadyShown"});
}

TEST_F(AdsSim, LoadsThatFindNoAd) {
  struct Case {
    const char* name;
    platform::AdsSimulation sim;
    const char* unit;
    const char* expected;
  };
  platform::AdsSimulation noFill;
  noFill.fill = false;
  platform::AdsSimulation network;
  network.failLoads = true;
  const Case cases[] = {
      {"no fill", noFill, Ads::kTestRewardedUnit, "failed to load: NoFill"},
      {"network error", network, Ads::kTestRewardedUnit, "failed to load: NetworkError"},
      {"no unit id", {}, "", "failed to load: InvalidRequest"},
  };
  for (const Case& c : cases) {
    // Replaces the whole simulation, so a flag set by one case cannot carry over into the next.
    ads().simulation() = c.sim;
    EXPECT_EQ(Load(c.unit), nullptr) << c.name;
    auto got = Take();
    // Only the first pass through Load initialises, so this entry is removed to let every case
    // compare against the load result alone.
    std::erase(got, "initialised");
    EXPECT_EQ(got, V{c.expected}) << c.name;
  }
}

TEST_F(AdsSim, LoadBeforeInitialisationFails) {
  // Starts false and is set only in the callback, so the test also fails if no answer comes at
  // all.
  bool failed = false;
  ads().LoadRewarded(Ads::kTestRewardedUnit, [&](std::shared_ptr<RewardedAd> ad, const AdError* e) {
    failed = !ad && e && e->code == AdErrorCode::Internal;
  });
  engine.Step(1);
  EXPECT_TRUE(failed);
}

TEST_F(AdsSim, FailureToShowIsTheOnlyEvent) {
  auto ad = Load();
  ASSERT_TRUE(ad);
  // Drops the "initialised" and "loaded" entries left by Load, so the later comparison sees only
  // what the show produced.
  Take();
  ads().simulation().failShows = true;
  Watch(*ad);
  // Stepping well past the first answer gives a stray open, reward or close time to turn up; the
  // exact comparison then rules them out.
  engine.StepSeconds(10);
  EXPECT_EQ(Take(), V{"failed to show: ShowFailed"});
  EXPECT_TRUE(ad->CanShow()) << "a failed show leaves the ad as it was";
}

TEST_F(AdsSim, ClosedEarlyGivesNoReward) {
  auto ad = Load();
  ASSERT_TRUE(ad);
  Take();
  Watch(*ad);
  engine.StepSeconds(1);
  // Closes the ad after one second on screen. The step that follows delivers the close, and the
  // ten seconds after that show that the reward is cancelled and not merely late.
  ads().CloseShowingAd();
  engine.Step(1);
  EXPECT_EQ(Take(), (V{"opened", "closed"}));
  engine.StepSeconds(10);
  EXPECT_TRUE(Take().empty());
}

TEST_F(AdsSim, OneAdOnScreenAtATime) {
  auto first = Load();
  // Several ads may be loaded side by side; the limit of one applies to showing them.
  auto second = Load();
  ASSERT_TRUE(first && second);
  Take();
  Watch(*first);
  // The first ad already counts as showing before any step, so this second Show is refused. Both
  // answers arrive in the next step, in the order of the Show calls.
  Watch(*second);
  engine.Step(1);
  EXPECT_EQ(Take(), (V{"opened", "failed to show: AnotherAdShowing"}));
}

TEST_F(AdsSim, EventsOfADroppedAdOrAGoneOwnerAreDropped) {
  auto ad = Load();
  ASSERT_TRUE(ad);
  Take();
  Watch(*ad);
  // Releases the test's reference while the show is still waiting for its first step. None of the
  // handlers run after that, and the ad no longer counts as showing, so it cannot block a later
  // one.
  ad.reset();
  engine.StepSeconds(10);
  EXPECT_TRUE(Take().empty());
  EXPECT_FALSE(ads().anyShowing());

  auto& owner = engine.CreateObject("ad manager").AddComponent<platform::Component>();
  bool called = false;
  // The last argument ties the callback to a component. Destroying that component's object while
  // the load is pending drops the answer.
  ads().LoadRewarded(Ads::kTestRewardedUnit, [&](std::shared_ptr<RewardedAd>, const AdError*) { called = true; },
                     &owner);
  platform::Destroy(owner.object());
  engine.StepSeconds(3);
  EXPECT_FALSE(called);
}

TEST_F(AdsSim, SettingsDriveTheSimulator) {
  platform::Settings& s = engine.settings();
  s.Set("ads_fill", false);
  s.Set("ads_fail_show", true);
  s.Set("ads_load_seconds", 0.25);
  s.Set("ads_duration_seconds", 30);
  auto& sim = ads().simulation();
  EXPECT_FALSE(sim.fill);
  EXPECT_TRUE(sim.failShows);
  // No setting was given for this one, so it keeps its default and shows that the other keys leave
  // it alone.
  EXPECT_FALSE(sim.failLoads);
  EXPECT_FLOAT_EQ(sim.loadSeconds, 0.25f);
  EXPECT_FLOAT_EQ(sim.adSeconds, 30.0f);
  EXPECT_TRUE(ads().testMode());
}

TEST_F(AdsSim, OutsideTestModeThereIsNoFill) {
  // The fill flag is left untouched, so the NoFill below comes from the test mode setting alone.
  // Initialisation is still answered as usual.
  engine.settings().Set("ads_test_mode", false);
  EXPECT_EQ(Load(), nullptr);
  EXPECT_EQ(Take(), (V{"initialised", "failed to load: NoFill"}));
}

}  // namespace
