// Tweens: eases, timing in frames at 60 per second, loops, ids, replacement, time scale and object lifetime.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/tween.h"
#include "support/engine_fixture.h"

using namespace platform;
using tween::Ease;
using tween::LoopType;

namespace {

class Tweens : public testing_support::EngineTest {
 protected:
  // The order matters: the references below are taken from obj, so it has to be created first.
  Object& obj = engine.CreateObject("box");
  Transform& t = obj.transform();
  RectTransform& rect = obj.AddComponent<RectTransform>();
  Image& image = obj.AddComponent<Image>();
  int completions = 0;
  // Callbacks from here share one counter, so a test sees the total over its tweens. They hold
  // this and must not outlive the fixture.
  std::function<void()> Count() {
    return [this] { ++completions; };
  }
};

struct EaseCase {
  Ease ease;
  const char* name;
};
// The loop over this table tests only what is listed, so a new ease needs a row here.
const EaseCase kEases[] = {
    {Ease::Linear, "Linear"},       {Ease::InSine, "InSine"},         {Ease::OutSine, "OutSine"},
    {Ease::InOutSine, "InOutSine"}, {Ease::InQuad, "InQuad"},         {Ease::OutQuad, "OutQuad"},
    {Ease::InOutQuad, "InOutQuad"}, {Ease::InCubic, "InCubic"},       {Ease::OutCubic, "OutCubic"},
    {Ease::InOutCubic, "InOutCubic"}, {Ease::InQuart, "InQuart"},     {Ease::OutQuart, "OutQuart"},
    {Ease::InOutQuart, "InOutQuart"}, {Ease::InQuint, "InQuint"},     {Ease::OutQuint, "OutQuint"},
    {Ease::InOutQuint, "InOutQuint"}, {Ease::InExpo, "InExpo"},       {Ease::OutExpo, "OutExpo"},
    {Ease::InOutExpo, "InOutExpo"}, {Ease::InCirc, "InCirc"},         {Ease::OutCirc, "OutCirc"},
    {Ease::InOutCirc, "InOutCirc"}, {Ease::InBack, "InBack"},         {Ease::OutBack, "OutBack"},
    {Ease::InOutBack, "InOutBack"}, {Ease::OutBounce, "OutBounce"},   {Ease::OutElastic, "OutElastic"},
};

TEST(TweenEase, EveryEaseStartsAtZeroAndEndsAtOne) {
  for (const EaseCase& c : kEases) {
    // Exact comparison, because tweens are expected to land on their target without rounding.
    // Progress outside 0 to 1 is clamped to the nearer end.
    EXPECT_EQ(tween::Evaluate(c.ease, 0), 0.0f) << c.name;
    EXPECT_EQ(tween::Evaluate(c.ease, 1), 1.0f) << c.name;
    EXPECT_EQ(tween::Evaluate(c.ease, -0.5f), 0.0f) << c.name;
    EXPECT_EQ(tween::Evaluate(c.ease, 1.5f), 1.0f) << c.name;
    // Near the ends the curve joins up with them (no jump at either end).
    EXPECT_NEAR(tween::Evaluate(c.ease, 1e-6f), 0.0f, 0.01f) << c.name;
    // The tolerance allows for steep ends: the usual InCirc formula is still about 0.0014 short at
    // a millionth before the end.
    EXPECT_NEAR(tween::Evaluate(c.ease, 1 - 1e-6f), 1.0f, 0.01f) << c.name;
  }
}

TEST(TweenEase, ShapesInBetween) {
  struct Mid {
    Ease ease;
    float t, value;
  };
  // Worked by hand: InQuad is 0.5 x 0.5 = 0.25, OutQuad is 1 - 0.25 = 0.75, InCubic is 0.125. The
  // in-out eases are symmetric and pass through 0.5 at half time.
  const Mid mids[] = {
      {Ease::Linear, 0.25f, 0.25f},   {Ease::InQuad, 0.5f, 0.25f},     {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutSine, 0.5f, 0.5f},  {Ease::InOutCubic, 0.5f, 0.5f},  {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::InOutBack, 0.5f, 0.5f},
  };
  for (const Mid& m : mids) EXPECT_NEAR(tween::Evaluate(m.ease, m.t), m.value, 1e-5f) << static_cast<int>(m.ease);
  // Only the progress is clamped, not the result. Back and elastic curves leave the range 0 to 1
  // on the way, so code that uses the value must cope with that.
  EXPECT_LT(tween::Evaluate(Ease::InBack, 0.2f), 0.0f);     // pulls back first
  EXPECT_GT(tween::Evaluate(Ease::OutBack, 0.8f), 1.0f);    // overshoots
  EXPECT_GT(tween::Evaluate(Ease::OutElastic, 0.1f), 1.0f);
}

TEST_F(Tweens, RunsItsDurationInFramesAndEndsExactly) {
  t.localScale = {0, 0, 0};
  auto tw = tween::Scale(t, {1.1f, 0.7f, 1}, 0.5f).SetEase(Ease::Linear).OnComplete(Count());
  EXPECT_EQ(t.localScale, (Vector3{0, 0, 0}));  // nothing moves before the next frame
  engine.Step(1);
  // 0.5 s at 60 frames a second is 30 frames, so a linear tween covers a thirtieth of the way in
  // the first.
  EXPECT_NEAR(t.localScale->x, 1.1f / 30, 1e-5f);
  engine.Step(28);
  EXPECT_TRUE(tw.IsActive());
  EXPECT_LT(t.localScale->x, 1.1f);
  engine.Step(1);  // frame 30 = 0.5 s
  EXPECT_EQ(t.localScale, (Vector3{1.1f, 0.7f, 1}));
  EXPECT_FALSE(tw.IsActive());
  EXPECT_EQ(completions, 1);
  // Further frames would show a finished tween that is still updated or reports its end twice.
  engine.Step(10);
  EXPECT_EQ(completions, 1);
}

// Starts a tween from inside a frame.
class Starter : public Component {
 public:
  float* value = nullptr;
  bool started = false;
  // Runs each frame, so the flag keeps it to one tween; value has to be set before the first
  // frame.
  void OnFrame() override {
    if (started) return;
    started = true;
    // 0.01 s is shorter than a frame (about 0.0167 s), so a single update finishes it. Had it been
    // updated in the frame that made it, the test would read 1 straight away.
    tween::Value(0, 1, 0.01f, [this](float v) { *value = v; }).SetEase(Ease::Linear);
  }
};

TEST_F(Tweens, OneMadeInAFrameFirstMovesInTheNext) {
  float v = -1;
  obj.AddComponent<Starter>().value = &v;
  engine.Step(1);
  // Still the caller's -1, not 0: starting a tween does not write its start value either.
  EXPECT_EQ(v, -1);
  engine.Step(1);  // a 0.01 s tween lands on the next frame
  EXPECT_EQ(v, 1);
}

TEST_F(Tweens, DelayWaitsAndTheStartIsReadWhenItEnds) {
  t.localPosition = {0, 0, 0};
  // The delay is 6 frames. Reading the start at creation would give 0 and make the value jump back
  // from 4.
  tween::LocalMoveX(t, 10, 0.5f).SetEase(Ease::Linear).SetDelay(0.1f);
  engine.Step(5);
  EXPECT_EQ(t.localPosition->x, 0);
  t.localPosition = {4, t.localPosition->y, t.localPosition->z};  // moved by something else during the delay
  engine.Step(1);  // delay over: the tween starts from 4
  EXPECT_EQ(t.localPosition->x, 4);
  engine.Step(15);
  // 15 of 30 frames after the delay: 4 + (10 - 4) x 0.5 = 7. A start of 0 would give 5.
  EXPECT_NEAR(t.localPosition->x, 7, 1e-4f);
  engine.Step(15);
  EXPECT_EQ(t.localPosition->x, 10);
}

TEST_F(Tweens, EveryKindLandsExactlyOnItsTarget) {
  Object& other = engine.CreateObject("group");
  auto& group = other.AddComponent<CanvasGroup>();
  Object& parent = engine.CreateObject("parent");
  // The raised parent separates world from local height: MoveY aims at a world y of 2.7, which is
  // a local y of 2.4.
  parent.transform().localPosition = {0, 0.3f, 0};
  Object& child = engine.CreateObject("child", &parent.transform());
  float value = 0;
  // Durations such as 0.37 s (22.2 frames) end between frames, and several eases overshoot, so an
  // exact landing needs the target itself to be written at the end.
  tween::AnchorPos(rect, {1.0f / 3, -7.1f}, 0.37f);
  tween::LocalMove(t, {0.1f, 0.2f, 0.3f}, 0.23f).SetEase(Ease::OutElastic);
  tween::MoveY(child.transform(), 2.7f, 0.3f).SetEase(Ease::InOutBack);
  tween::Scale(other.transform(), {0.3f, 0.3f, 0.3f}, 0.41f).SetEase(Ease::OutBounce);
  tween::Rotate(t, {10, 200, 30}, 0.2f);
  tween::ColorTo(image, {0.1f, 0.2f, 0.3f, 0.9f}, 0.2f);
  tween::Fade(group, 0.35f, 0.1f);
  tween::Value(0, 0.7f, 0.3f, [&](float v) { value = v; }).SetEase(Ease::InExpo);
  // Outlasts the longest tween, 0.41 s.
  engine.StepSeconds(0.5);
  EXPECT_EQ(rect.anchoredPosition, (Vector2{1.0f / 3, -7.1f}));
  EXPECT_EQ(t.localPosition, (Vector3{0.1f, 0.2f, 0.3f}));
  // World height is summed through the parent, so this one check allows for float rounding.
  EXPECT_FLOAT_EQ(child.transform().position().y, 2.7f);
  EXPECT_EQ(other.transform().localScale, (Vector3{0.3f, 0.3f, 0.3f}));
  Quaternion want = Quaternion::Euler({10, 200, 30});
  EXPECT_EQ(t.localRotation->x, want.x);
  EXPECT_EQ(t.localRotation->w, want.w);
  EXPECT_EQ(image.color, (Color{0.1f, 0.2f, 0.3f, 0.9f}));
  EXPECT_EQ(group.alpha, 0.35f);
  EXPECT_EQ(value, 0.7f);
}

TEST_F(Tweens, AxesAndChannelsThatATweenDoesNotMoveAreLeftAlone) {
  t.localPosition = {1, 2, 3};
  tween::LocalMoveX(t, 5, 0.2f);
  tween::LocalMoveY(t, 6, 0.4f);  // a different axis: both run
  // Red rather than white, so that a fade writing more than alpha would show.
  image.color = {1, 0, 0, 1};
  tween::Fade(image, 0, 0.2f);
  engine.StepSeconds(0.4);
  EXPECT_EQ(t.localPosition, (Vector3{5, 6, 3}));
  EXPECT_EQ(image.color, (Color{1, 0, 0, 0}));
}

TEST_F(Tweens, RotationTakesTheShortWayRound) {
  t.SetLocalEulerAngles({0, 350, 0});
  tween::LocalYaw(t, 10, 0.2f).SetEase(Ease::Linear);
  // Half of 12 frames: the short way from 350 to 10 is +20 degrees, so the middle is 360, the same
  // as 0. The long way round would be at 180.
  engine.Step(6);
  float yaw = t.localEulerAngles().y;
  // Rounding can put the angle just above 0 or just below 360; both are right.
  EXPECT_TRUE(yaw < 0.01f || yaw > 359.99f) << yaw;
  engine.Step(6);
  EXPECT_NEAR(t.localEulerAngles().y, 10, 1e-3f);
}

TEST_F(Tweens, LoopsRestartOrPingPong) {
  struct Loop {
    int count;
    LoopType type;
    int frames;     // frames run (0.5 s per loop = 30 frames)
    float x;        // value then
    bool active;
  };
  // At 30 frames a loop, 45 frames is one and a half loops: Restart is at 5 going up, PingPong at
  // 5 coming back. An even number of PingPong loops ends at the start and an odd number at the
  // target. A count of -1 never ends: 600 frames are 20 loops, and 615 are half a loop more.
  const Loop cases[] = {
      {3, LoopType::Restart, 45, 5, true},     {3, LoopType::Restart, 90, 10, false},
      {2, LoopType::PingPong, 30, 10, true},   {2, LoopType::PingPong, 45, 5, true},
      {2, LoopType::PingPong, 60, 0, false},   {3, LoopType::PingPong, 90, 10, false},
      {-1, LoopType::PingPong, 600, 0, true},  {-1, LoopType::Restart, 615, 5, true},
  };
  for (const Loop& c : cases) {
    t.localPosition = {0, 0, 0};
    int done = 0;
    auto tw = tween::LocalMoveX(t, 10, 0.5f).SetEase(Ease::Linear).SetLoops(c.count, c.type).OnComplete([&] { ++done; });
    engine.Step(c.frames);
    std::string what = std::to_string(c.count) + (c.type == LoopType::Restart ? " restart " : " ping-pong ") +
                       std::to_string(c.frames) + " frames";
    EXPECT_NEAR(t.localPosition->x, c.x, 1e-3f) << what;
    EXPECT_EQ(tw.IsActive(), c.active) << what;
    // Completion is reported once after the last loop, not at the end of each.
    EXPECT_EQ(done, c.active ? 0 : 1) << what;
    if (!c.active) {
      EXPECT_EQ(t.localPosition->x, c.x) << what;  // the last loop ends exactly
    }
    // An endless tween would go on moving x in the next case, and its callback refers to done,
    // which goes out of scope here.
    tw.Kill();
  }
}

TEST_F(Tweens, KillPauseAndResumeByIdOrObject) {
  t.localPosition = {0, 0, 0};
  tween::LocalMoveX(t, 10, 1).SetEase(Ease::Linear).SetId("slide").OnComplete(Count());
  engine.Step(30);
  // Kill returns how many tweens it ended; the repeat below finds none and returns 0.
  EXPECT_EQ(tween::Kill("slide"), 1);
  engine.Step(60);
  EXPECT_NEAR(t.localPosition->x, 5, 1e-3f);  // left where it was, no completion
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(tween::Kill("slide"), 0);

  tween::LocalMoveY(t, 4, 1).SetId("lift").OnComplete(Count());
  engine.Step(1);
  EXPECT_EQ(tween::Kill("lift", true), 1);  // completing: lands on the target and reports it
  EXPECT_EQ(t.localPosition->y, 4);
  EXPECT_EQ(completions, 1);

  Object& owner = engine.CreateObject("owner");
  float v = 0;
  // An object can serve as an id. This tween has no target of its own, so the id is what lets
  // Pause and Resume find it through owner.
  tween::Value(0, 1, 1, [&](float x) { v = x; }).SetEase(Ease::Linear).SetId(owner);
  tween::Scale(t, {2, 2, 2}, 1);
  engine.Step(15);
  EXPECT_EQ(tween::Pause(owner), 1);
  EXPECT_EQ(tween::Pause(obj), 1);  // by target
  engine.Step(30);
  // 15 of 60 frames is 0.25, and the 30 paused frames add nothing. After Resume the remaining 45
  // bring it to 1.
  EXPECT_NEAR(v, 0.25f, 1e-4f);
  tween::Resume(owner);
  engine.Step(45);
  EXPECT_EQ(v, 1);
  // Resuming owner left the tween on obj paused. It still exists, so Kill finds it and the system
  // ends up empty.
  EXPECT_LT(t.localScale->x, 2);
  EXPECT_EQ(tween::Kill(obj), 1);
  EXPECT_EQ(engine.GetSystem<tween::TweenSystem>().ActiveCount(), 0u);
}

TEST_F(Tweens, ALaterTweenOnTheSamePropertyReplacesTheEarlier) {
  auto first = tween::AnchorPosX(rect, 100, 1).OnComplete(Count());
  auto second = tween::AnchorPos(rect, {-50, 20}, 0.5f);  // its x overlaps the first
  // Longer than the first tween's full second: if that were still running, x would end at 100
  // instead of -50.
  engine.StepSeconds(1.5);
  EXPECT_FALSE(first.IsActive());
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(rect.anchoredPosition, (Vector2{-50, 20}));

  // A delayed tween replaces only when it starts: a pop in, then a pop out later, both play.
  t.localScale = {0, 0, 0};
  auto in = tween::Scale(t, {1, 1, 1}, 0.2f).SetEase(Ease::OutBack).OnComplete(Count());
  tween::Scale(t, {0, 0, 0}, 0.2f).SetDelay(1);
  // The pop in is over by 0.2 s and the pop out waits until 1 s. Replacing at creation would have
  // cancelled the pop in and left the scale at 0.
  engine.StepSeconds(0.5);
  EXPECT_EQ(t.localScale, (Vector3{1, 1, 1}));
  EXPECT_EQ(completions, 1);
  engine.StepSeconds(1);
  EXPECT_EQ(t.localScale, (Vector3{0, 0, 0}));
}

TEST_F(Tweens, FrozenAtTimeScaleZeroUnlessOnRealTime) {
  t.localPosition = {0, 0, 0};
  tween::LocalMoveX(t, 10, 0.5f);
  tween::LocalMoveY(t, 10, 0.5f).SetRealTime();
  engine.time().SetTimeScale(0);
  engine.StepSeconds(2);
  EXPECT_EQ(t.localPosition->x, 0);
  EXPECT_EQ(t.localPosition->y, 10);
  engine.time().SetTimeScale(1);
  // The frozen tween needs its full 0.5 s now: the time spent at scale 0 was neither used up nor
  // owed.
  engine.StepSeconds(0.5);
  EXPECT_EQ(t.localPosition->x, 10);
}

TEST_F(Tweens, KeepRunningWhenInactiveAndStopWhenDestroyed) {
  t.localPosition = {0, 0, 0};
  obj.SetActive(false);
  // Started while the object is inactive, and it still moves and completes: activity does not gate
  // tweens, only destruction ends them.
  auto moving = tween::LocalMoveX(t, 10, 0.5f).OnComplete(Count());
  engine.StepSeconds(0.5);
  EXPECT_EQ(t.localPosition->x, 10);
  EXPECT_EQ(completions, 1);

  obj.SetActive(true);
  auto fading = tween::Fade(image, 0, 0.5f).OnComplete(Count());
  float v = 0;
  Object& owner = engine.CreateObject("owner");
  // A value tween has no target, so the object passed last ties its lifetime to owner.
  auto value = tween::Value(0, 1, 0.5f, [&](float x) { v = x; }, &owner).OnComplete(Count());
  engine.Step(10);
  Destroy(obj);
  Destroy(owner);
  engine.StepSeconds(1);
  EXPECT_FALSE(fading.IsActive());
  EXPECT_FALSE(value.IsActive());
  EXPECT_LT(v, 1);
  // Still the one from the move: tweens ended by destruction do not report completion.
  EXPECT_EQ(completions, 1);
  fading.Kill(true);  // a handle to a finished tween is harmless
}

TEST_F(Tweens, FailingCallbacksAreLoggedAndEndOnlyThatTween) {
  ExpectErrors();
  // The callback throws after the target has been written, so the scale still lands on 2.
  tween::Scale(t, {2, 2, 2}, 0.1f).OnComplete([] { throw std::runtime_error("popped"); });
  // Lasts longer than the run on purpose: if it survived its first failure, it would log an error
  // in each of the 18 frames.
  auto broken = tween::Value(0, 1, 1, [](float) { throw std::runtime_error("bad update"); });
  // Runs beside the two failing tweens and must still complete, which shows that an exception does
  // not stop the others' updates.
  auto fine = tween::LocalMoveX(t, 3, 0.2f).OnComplete(Count());
  engine.StepSeconds(0.3);
  EXPECT_TRUE(log_.ContainsError("popped"));
  EXPECT_TRUE(log_.ContainsError("bad update"));
  EXPECT_EQ(log_.Errors().size(), 2u);  // the failing update ended its tween at once
  EXPECT_FALSE(broken.IsActive());
  EXPECT_EQ(t.localScale, (Vector3{2, 2, 2}));
  EXPECT_EQ(completions, 1);
}

}  // namespace
