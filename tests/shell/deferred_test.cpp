// Delayed hides and calls on the scene's host, objects switched on after a real-time countdown, and the blink.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "shell/ExtentionMethods.h"
#include "shell/effects/Blink.h"
#include "shell/effects/EnableAfter.h"
#include "shell/effects/ExtentionMethodSport.h"
#include "support/engine_fixture.h"

namespace {

using platform::Object;

// Requests delayed hides, delayed calls, countdowns and blinks, then steps a small engine frame by
// frame and checks when objects switch on or off. The fixture puts the host component on its own
// object and keeps a separate target, so a test can disable or destroy the host without touching
// the target. Static requests end up with that host, which is why its state decides whether
// pending work runs. Hides, calls and blinks are measured in game time, while the countdown is
// measured in unscaled time with the game clock stopped.
class Deferred : public testing_support::EngineTest {
 protected:
  Object& hostObject = engine.CreateObject("Host");
  ExtentionMethodSport& host = hostObject.AddComponent<ExtentionMethodSport>();
  Object& target = engine.CreateObject("Target");

  // Steps until the game time passes `seconds` (or a frame limit), returning the frames run.
  void RunGameSeconds(double seconds) {
    // The microsecond taken off the end keeps rounding in the summed frame times from costing one
    // extra frame. With the game clock stopped the end is not reached and the loop runs to its
    // 100000-frame limit, so tests that stop the clock use StepSeconds.
    double end = engine.time().time() + seconds - 1e-6;
    for (int i = 0; i < 100000 && engine.time().time() < end; ++i) engine.Step();
  }
  // The game time of the first frame at which pred() holds, or -1 within the limit.
  template <class P>
  double WhenTrue(P pred, double limit = 30) {
    // A frame is stepped before the first check, so a condition that already holds is reported one
    // frame late. The result is relative to this call, not to the moment the delay was requested,
    // and -1 falls outside the tolerance of the times expected here.
    double start = engine.time().time();
    for (int i = 0; i < static_cast<int>(limit * 60) + 2; ++i) {
      engine.Step();
      if (pred()) return engine.time().time() - start;
    }
    return -1;
  }
};

TEST_F(Deferred, TheStaticHideDropsASecondRequestWhileTheHostsOwnHideRunsBoth) {
  ExtentionMethods::Hide(target, 1.0f);
  EXPECT_TRUE(ExtentionMethods::isHideRunning(target));
  RunGameSeconds(0.5);
  // Had this request been accepted, it would have hidden the target 0.7 s after the start. The
  // check at 0.8 s therefore tells a dropped request from a pending one, and the first request
  // still ends at 1.0 s, 0.2 s later.
  ExtentionMethods::Hide(target, 0.2f);  // dropped: one is pending
  RunGameSeconds(0.3);
  EXPECT_TRUE(target.activeSelf()) << "the dropped request would have hidden it by now";
  EXPECT_NEAR(WhenTrue([&] { return !target.activeSelf(); }), 0.2, 0.02) << "at the end of the first delay";
  EXPECT_FALSE(ExtentionMethods::isHideRunning(target));

  target.SetActive(true);
  host.Hide(target, 1.0f);
  host.Hide(target, 0.5f);
  EXPECT_NEAR(WhenTrue([&] { return !target.activeSelf(); }), 0.5, 0.02) << "the earlier end hides it";
  EXPECT_TRUE(host.isHideRunning(target)) << "the later one is still pending";
  // Switching the target on again makes the second hide visible: it falls due at 1.0 s, another
  // 0.5 s on.
  target.SetActive(true);
  EXPECT_NEAR(WhenTrue([&] { return !target.activeSelf(); }), 0.5, 0.02);
  EXPECT_FALSE(host.isHideRunning(target));
}

TEST_F(Deferred, AHideOfAnObjectDestroyedMeanwhileNeverMarksALaterObject) {
  // The pointer dangles once the engine has stepped past the Destroy, so it must not be used after
  // that.
  Object* doomed = &engine.CreateObject("Doomed");
  ExtentionMethods::Hide(*doomed, 0.5f);
  platform::Destroy(*doomed);
  engine.Step();  // freed: a new object may take its memory
  // One second takes the clock past the 0.5 s hide that was pending for the freed object.
  RunGameSeconds(1);
  // Creating twenty objects raises the chance that one lands at the freed address. If a mark were
  // kept by address alone, that object's own hide would be dropped as a duplicate and it would
  // stay active.
  for (int i = 0; i < 20; ++i) {
    Object& fresh = engine.CreateObject("Fresh" + std::to_string(i));
    EXPECT_FALSE(ExtentionMethods::isHideRunning(fresh));
    ExtentionMethods::Hide(fresh, 0);
    engine.Step();
    EXPECT_FALSE(fresh.activeSelf()) << "its own hide is never taken for a pending one";
  }
}

TEST_F(Deferred, CallsCarryTheirDataAndAreDroppedWithTheirOwner) {
  std::vector<std::string> calls;
  Object& owner = engine.CreateObject("Owner");
  Object& doomed = engine.CreateObject("Doomed");
  // The delays are deliberately not in request order: 0.5, 0.2 and 0.3 s must give the int call
  // first, then the pair, then the string.
  ExtentionMethods::CallByDelay(owner, [&](const std::string& s) { calls.push_back("s:" + s); }, "hi", 0.5f);
  ExtentionMethods::CallByDelay(owner, [&](int v) { calls.push_back("i:" + std::to_string(v)); }, 7, 0.2f);
  ExtentionMethods::CallByDelay(owner, [&](int a, int b) { calls.push_back(std::to_string(a) + "," + std::to_string(b)); },
                                3, 4, 0.3f);
  ExtentionMethods::CallByDelay(doomed, [&](int) { calls.push_back("doomed"); }, 1, 0.3f);
  // The static calls are all held by the host component, including the one whose owner is about to
  // be destroyed.
  EXPECT_EQ(host.Object_CallByDelay.size(), 4u);
  RunGameSeconds(0.1);
  // The owner goes at about 0.1 s, before its call falls due at 0.3 s, so "doomed" must not appear
  // in the list.
  platform::Destroy(doomed);
  RunGameSeconds(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"i:7", "3,4", "s:hi"}));
  owner.SetActive(false);
  ExtentionMethods::CallByDelay(owner, [&](int) { calls.push_back("inactive owner"); }, 0, 0.1f);
  RunGameSeconds(0.5);
  EXPECT_EQ(calls.back(), "inactive owner") << "an owner that exists decides, active or not";
}

TEST_F(Deferred, ADelayOfZeroActsInTheNextFrameNotInsideTheRequest) {
  int called = 0;
  ExtentionMethods::CallByDelay(target, [&](int) { ++called; }, 0, 0);
  ExtentionMethods::Hide(target, 0);
  // Checked before any step: running the callback inside the request would already show 1 here.
  EXPECT_EQ(called, 0);
  EXPECT_TRUE(target.activeSelf());
  engine.Step();
  EXPECT_EQ(called, 1);
  EXPECT_FALSE(target.activeSelf());
}

TEST_F(Deferred, AStoppedGameClockHoldsHidesAndCalls) {
  int called = 0;
  ExtentionMethods::CallByDelay(target, [&](int) { ++called; }, 0, 0.5f);
  ExtentionMethods::Hide(target, 0.5f);
  engine.time().SetTimeScale(0);
  engine.StepSeconds(3);
  EXPECT_EQ(called, 0);
  EXPECT_TRUE(target.activeSelf());
  engine.time().SetTimeScale(1);
  // The stopped 3 s count for nothing, so the full 0.5 s delay still has to pass after the clock
  // restarts.
  engine.StepSeconds(0.6);
  EXPECT_EQ(called, 1);
  EXPECT_FALSE(target.activeSelf());
}

TEST_F(Deferred, AnInactiveHostDropsWhatIsPendingAndNoHostRunsNothing) {
  int called = 0;
  ExtentionMethods::CallByDelay(target, [&](int) { ++called; }, 0, 0.5f);
  ExtentionMethods::Hide(target, 0.5f);
  hostObject.SetActive(false);
  engine.StepSeconds(1);
  EXPECT_EQ(called, 0);
  EXPECT_TRUE(target.activeSelf());

  // The step lets the destruction take effect, so the next two requests find no host. Together
  // they log a single warning, and neither is kept for later.
  platform::Destroy(hostObject);
  engine.Step();
  ExtentionMethods::Hide(target, 0);
  ExtentionMethods::CallByDelay(target, [&](int) { ++called; }, 0, 0);
  engine.StepSeconds(1);
  EXPECT_EQ(called, 0);
  EXPECT_TRUE(target.activeSelf());
  EXPECT_EQ(log_.Warnings().size(), 1u) << "said once";
}

// Enables the component's object at t = 0 (real time, the game clock stopped) and records each moment its objects
// are switched on (switching them off again after each) and when the count ends.
struct EnableCase {
  // The count in whole seconds. The expected values follow one pattern: on at time - 1 and at
  // time, leaving out second 0, and ended at time + 1. A time of 5 gives 4, 5 and 6.
  int time;
  std::vector<double> on;
  double ended;
};

class EnableAfterTimes : public Deferred, public testing::WithParamInterface<EnableCase> {};

TEST_P(EnableAfterTimes, ObjectsComeOnNearTheEndOfTheRealTimeCount) {
  const EnableCase& c = GetParam();
  Object& holder = engine.CreateObject("Holder");
  // The holder is inactive while the component is added and filled in, so the count begins at
  // SetActive(true) with its time and objects in place.
  holder.SetActive(false);
  EnableAfter& after = holder.AddComponent<EnableAfter>();
  after.time = c.time;
  target.SetActive(false);
  // The null entry checks that an empty slot is skipped without stopping the rest of the list.
  after.objectsToEnable = {&target, nullptr};
  engine.time().SetTimeScale(0);
  holder.SetActive(true);
  double start = engine.time().unscaledTime(), ended = -1;
  std::vector<double> on;
  // 480 frames are eight seconds at 60 frames a second, enough for the longest case, which ends at
  // 6 s.
  for (int i = 0; i < 60 * 8; ++i) {
    engine.Step();
    double t = engine.time().unscaledTime() - start;
    if (target.activeSelf()) {
      on.push_back(t);
      // Switching the target off again lets the next switch-on be seen as a separate event.
      target.SetActive(false);
    }
    // The routine count covers the whole engine, so this moment is right as long as no other
    // routine runs in the test. The first frame without one is kept.
    if (ended < 0 && engine.RoutineCount() == 0) ended = t;
  }
  ASSERT_EQ(on.size(), c.on.size());
  for (std::size_t i = 0; i < on.size(); ++i) EXPECT_NEAR(on[i], c.on[i], 0.02);
  EXPECT_NEAR(ended, c.ended, 0.02);
}

INSTANTIATE_TEST_SUITE_P(Times, EnableAfterTimes,
                         testing::Values(EnableCase{0, {}, 1}, EnableCase{1, {1}, 2}, EnableCase{2, {1, 2}, 3},
                                         EnableCase{5, {4, 5}, 6}));

TEST_F(Deferred, DisablingAnEnableAfterMidCountStopsItAndHidesItsObjects) {
  Object& holder = engine.CreateObject("Holder");
  holder.SetActive(false);
  EnableAfter& after = holder.AddComponent<EnableAfter>();
  after.time = 2;
  after.objectsToEnable = {&target};
  holder.SetActive(true);
  // With a time of 2 the object comes on at 1 s, so at 1.5 s it is on and the count is still
  // running.
  engine.StepSeconds(1.5);
  EXPECT_TRUE(target.activeSelf());
  after.SetEnabled(false);
  EXPECT_FALSE(target.activeSelf());
  engine.StepSeconds(3);
  EXPECT_FALSE(target.activeSelf()) << "the count stopped";
  after.SetEnabled(true);
  // A resumed count would show the object sooner; a restarted one shows it 1 s after enabling,
  // between the checks at 0.9 and 1.1 s.
  engine.StepSeconds(0.9);
  EXPECT_FALSE(target.activeSelf());
  engine.StepSeconds(0.2);
  EXPECT_TRUE(target.activeSelf()) << "a fresh count from the start";
}

class BlinkTest : public Deferred {
 protected:
  // The shown state of `o` at each half second from 0 to 3.5 s after `start` is called.
  std::vector<int> Timeline(Object& o, const std::function<void()>& start) {
    std::vector<int> shown;
    start();
    double t0 = engine.time().time();
    for (int k = 0; k <= 7; ++k) {
      // Samples fall 0.05 s after each half second, clear of the toggles. The wait is worked out
      // from t0 each time, so frame rounding does not add up over the eight samples.
      RunGameSeconds(t0 + k * 0.5 + 0.05 - engine.time().time());
      shown.push_back(o.activeSelf());
    }
    return shown;
  }
};

TEST_F(BlinkTest, ToggleFiveTimesThenShownForGoodFromEitherStart) {
  Blink& blink = engine.CreateObject("Blink").AddComponent<Blink>();
  // Toggles at 0, 0.5, 1, 1.5 and 2 s give 0 1 0 1 0. The state then holds at 2.5 s, and at 3 s
  // the object is shown whatever the last toggle left.
  EXPECT_EQ(Timeline(target, [&] { blink._Blink(&target); }), (std::vector<int>{0, 1, 0, 1, 0, 0, 1, 1}));
  target.SetActive(false);
  EXPECT_EQ(Timeline(target, [&] { blink._Blink(&target); }), (std::vector<int>{1, 0, 1, 0, 1, 1, 1, 1}));
}

TEST_F(BlinkTest, BlinkingItsOwnObjectRunsToTheEndAndAStoppedClockHoldsIt) {
  Object& self = engine.CreateObject("Message");
  Blink& blink = self.AddComponent<Blink>();
  // A null argument blinks the component's own object. The sequence must go on while that object
  // is inactive, or the first toggle would leave it hidden.
  EXPECT_EQ(Timeline(self, [&] { blink._Blink(nullptr); }), (std::vector<int>{0, 1, 0, 1, 0, 0, 1, 1}));

  blink._Blink(nullptr);
  EXPECT_FALSE(self.activeSelf());
  engine.time().SetTimeScale(0);
  engine.StepSeconds(2);
  EXPECT_FALSE(self.activeSelf());
  engine.time().SetTimeScale(1);
  RunGameSeconds(3.1);
  EXPECT_TRUE(self.activeSelf());
}

TEST_F(BlinkTest, ABlinkOnEnableBlinksItsOwnObjectAndASecondRejectionOverlaps) {
  Object& self = engine.CreateObject("Message");
  self.SetActive(false);
  Blink& blink = self.AddComponent<Blink>();
  blink.isBlinkOnEnable = true;
  // The target is set first to show that the first run replaces it with the component's own
  // object; the target itself stays shown.
  blink.Massageobject = &target;
  self.SetActive(true);
  engine.Step();  // first run: blinks itself, hiding it
  EXPECT_FALSE(self.activeSelf());
  EXPECT_EQ(blink.Massageobject.get(), &self);
  RunGameSeconds(1.2);
  // The first sequence ends near 3 s and this one about 1.2 s later, so the 5 s wait covers both.
  blink._Blink(&self);
  RunGameSeconds(5);
  EXPECT_TRUE(self.activeSelf()) << "both sequences end shown";
  EXPECT_TRUE(target.activeSelf());
}

}  // namespace
