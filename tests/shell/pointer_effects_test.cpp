// The attention effects: bobbing arrows that pause and resume, the pulse that gives its scale back when removed,
// panel scale-ins, the press feedback and the marker that keeps to a named client's button; and the phone's
// swipe-up arrow in the city.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/ui.h"
#include "shell/GameMainThread.h"
#include "shell/MobileManager.h"
#include "shell/city_fixture.h"
#include "shell/effects/ArrowEffects.h"
#include "shell/effects/ButtonEffects.h"
#include "support/engine_fixture.h"

namespace {

using platform::Object;

// Puts the effect components on bare objects, steps the engine for a number of frames or seconds
// and checks the positions and scales they write. The fixture gives each test a fresh arrow with a
// rect transform. The moving effects are checked at their ends with a small tolerance, because
// values are sampled once a frame, while held ones are compared exactly. YRange does that sampling
// for the bare arrow and for the phone's arrow in the city.
class Pointers : public testing_support::EngineTest {
 protected:
  Object& arrow = engine.CreateObject("Arrow");
  platform::RectTransform& rect = arrow.AddComponent<platform::RectTransform>();
};

// The low and high anchored y seen over a time.
std::pair<float, float> YRange(platform::Engine& e, const platform::RectTransform& r, double seconds) {
  // The value before the first step counts too, so a tween that starts at one of its ends has that
  // end in the range.
  float low = r.anchoredPosition.y, high = low;
  // Takes a frame as a sixtieth of a second: 1.2 seconds are 72 steps.
  for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
    e.Step();
    low = std::min(low, r.anchoredPosition.y);
    high = std::max(high, r.anchoredPosition.y);
  }
  return {low, high};
}

TEST_F(Pointers, ADownArrowBobsOnlyOnceStartedAndHoldsStillWhilePaused) {
  rect.anchoredPosition = {0, 300};
  auto& bob = arrow.AddComponent<DownArrowEffect>();
  bob.yPosition = 158;
  engine.Step(30);
  EXPECT_FLOAT_EQ(rect.anchoredPosition.y, 300) << "not started by itself";
  bob.PlayEffect();
  engine.StepSeconds(0.5);
  engine.Step();
  EXPECT_NEAR(rect.anchoredPosition.y, 158, 8) << "half a second down";
  // The bob takes about half a second each way, so 1.2 seconds hold a full round and both ends are
  // met wherever the sampling starts.
  auto [low, high] = YRange(engine, rect, 1.2);
  EXPECT_NEAR(low, 158, 1);
  EXPECT_NEAR(high, 300, 1);
  bob.PauseTween();
  const float held = rect.anchoredPosition.y;
  auto paused = YRange(engine, rect, 1);
  // Low and high both equal to the held value mean that no frame of the second moved the arrow.
  EXPECT_EQ(paused.first, held);
  EXPECT_EQ(paused.second, held);
  bob.ResumeTween();
  engine.Step(5);
  EXPECT_NE(rect.anchoredPosition.y, held) << "moving on from where it stood";
}

TEST_F(Pointers, ASceneArrowBobsTheAxisItNamesAndNoOther) {
  struct Case {
    const char* axis;
    int moved;  // 0 x, 1 y, 2 z, -1 none
  };
  // The capital Y shows that case does not matter, and w names no axis, so nothing may move.
  for (Case c : {Case{"x", 0}, Case{"Y", 1}, Case{"z", 2}, Case{"w", -1}}) {
    SCOPED_TRACE(c.axis);
    Object& o = engine.CreateObject(std::string("Marker") + c.axis);
    auto& bob = o.AddComponent<DownArrowEffectOnSceneObject>();
    bob.angleAlong = c.axis;
    bob.value = 2;
    bob.PlayEffect();
    engine.StepSeconds(0.3);
    const platform::Vector3 p = o.transform().localPosition;
    const float axes[3] = {p.x, p.y, p.z};
    // The marker starts at the origin, so a coordinate other than 0 has been moved. Comparing the
    // two truths checks the named axis and the idle ones at once; with -1 all three must be 0.
    for (int a = 0; a < 3; ++a) EXPECT_EQ(axes[a] != 0, a == c.moved) << "axis " << a;
  }
}

TEST_F(Pointers, APulseRemovedMidwayGivesTheButtonItsScaleBack) {
  // A scale other than 1, so that resetting to a fixed 1 would not pass for giving the old scale
  // back.
  arrow.transform().localScale = {2, 2, 1};
  arrow.AddComponent<ScaleBtnEffect>();
  engine.StepSeconds(0.2);
  EXPECT_GT(arrow.transform().localScale->x, 2);
  platform::Destroy(*arrow.GetComponent<ScaleBtnEffect>());
  engine.Step();
  const platform::Vector3 s = arrow.transform().localScale;
  EXPECT_EQ(s.x, 2);
  EXPECT_EQ(s.y, 2);
  // More frames after the removal: a tween that outlived its component would change the scale
  // again.
  engine.Step(20);
  EXPECT_EQ(arrow.transform().localScale->x, 2) << "the pulse is gone";
}

TEST_F(Pointers, AToggledScaleEffectGrowsFromNothingAndShrinksWhenSwitchedOff) {
  // Switched off while the effect is set up, so that switching it on is what starts the growth,
  // with the flag and sizes already in place.
  arrow.SetActive(false);
  auto& grow = arrow.AddComponent<CoustomScaleEffect>();
  grow.isScaleUpAndDownOnToggle = true;
  grow.maxScaleUp = {1, 1, 1};
  grow.upTime = 0.5f;
  arrow.SetActive(true);
  // Read with no step in between: the scale must be 0 at once, or the full-size object would flash
  // for a frame.
  EXPECT_EQ(arrow.transform().localScale->x, 0);
  engine.StepSeconds(0.6);
  EXPECT_FLOAT_EQ(arrow.transform().localScale->x, 1);
  // No target was set, so the effect falls back to its own object.
  EXPECT_EQ(grow.target.get(), &arrow);
}

// The feedback comes with a pointer trigger of its own; a button that has one already is left without it.
TEST_F(Pointers, ThePressEffectAddsItsTriggerOnlyWhereThereIsNone) {
  auto& press = arrow.AddComponent<PressEffect>();
  press.minScale = {0.8f, 0.8f};
  engine.Step();
  auto* trigger = arrow.GetComponent<platform::PointerTrigger>();
  ASSERT_NE(trigger, nullptr);
  // Invoked on the trigger itself, so the test covers the effect's listeners without a real
  // pointer.
  trigger->onDown.Invoke(platform::PointerData{});
  engine.StepSeconds(0.4);
  EXPECT_FLOAT_EQ(arrow.transform().localScale->x, 0.8f);
  trigger->onUp.Invoke(platform::PointerData{});
  engine.StepSeconds(0.4);
  EXPECT_FLOAT_EQ(arrow.transform().localScale->x, 1);

  Object& other = engine.CreateObject("Other");
  other.AddComponent<platform::PointerTrigger>();
  other.AddComponent<PressEffect>();
  engine.Step();
  EXPECT_EQ(other.GetComponents<platform::PointerTrigger>().size(), 1u);
  // The trigger that was there stays the single one, and the effect adds no listener to it.
  EXPECT_EQ(other.GetComponent<platform::PointerTrigger>()->onDown.ListenerCount(), 0u);
}

// The contact list is rebuilt as chats come and go: the marker finds its client's button again by its label.
TEST_F(Pointers, TheMarkerKeepsToTheNamedClientsButton) {
  engine.CreateObject("MainThread").AddComponent<GameMainThread>();
  // A row is found by its tag and told apart by the text of its child label.
  auto client = [&](const std::string& label, platform::Vector3 at) -> Object& {
    Object& b = engine.CreateObject("Row");
    b.tag = "ClientButton";
    b.transform().SetPosition(at);
    engine.CreateObject("Label", &b.transform()).AddComponent<platform::Text>().text = label;
    return b;
  };
  client("Anna", {1, 0, 0});
  // Padding and odd case in the label must not stop the match with "Bob". Anna's row comes first,
  // so taking the first tagged row would be caught.
  Object& bob = client("  bOB ", {2, 0, 0});
  Object& marker = engine.CreateObject("Marker");
  auto& adjust = marker.AddComponent<AdjustButton>();
  adjust.isClient = true;
  adjust.ClientName = "Bob";
  adjust.ClientTag = "ClientButton";
  engine.Step(3);
  EXPECT_EQ(adjust.button.get(), &bob);
  EXPECT_EQ(marker.transform().position().x, 2);

  platform::Destroy(bob);
  // The new row stands elsewhere, so the marker's position shows that it follows the rebuilt
  // button and not the old place.
  Object& rebuilt = client("Bob", {5, 0, 0});
  engine.Step(4);
  EXPECT_EQ(adjust.button.get(), &rebuilt);
  EXPECT_EQ(marker.transform().position().x, 5);
}

// A notice shown on the phone makes its swipe-up arrow bob to 158 and back; the full view stops it where it is and
// the next notice moves it on, with the same effect.
class PhoneArrow : public testing_support::CityTest {};

TEST_F(PhoneArrow, TheSwipeUpArrowBobsWhileANoticeShowsAndHoldsInTheFullView) {
  EnterCity();
  MobileManager& phone = *MobileManager::Instance();
  phone.canShowMobile = true;
  Object& arrow = Obj("SwipeUpArrow");
  auto& rect = *arrow.GetComponent<platform::RectTransform>();
  const float start = rect.anchoredPosition.y;
  phone.ShowMobileForNotify(false);
  // Looked up after the notice, which is what has to put the effect on the arrow.
  auto* bob = arrow.GetComponent<DownArrowEffect>();
  ASSERT_NE(bob, nullptr);
  EXPECT_EQ(bob->yPosition, 158);
  auto [low, high] = YRange(*engine, rect, 1.2);
  EXPECT_NEAR(low, 158, 1);
  EXPECT_NEAR(high, start, 1);

  phone.ShowFullMobileView();
  const float held = rect.anchoredPosition.y;
  auto still = YRange(*engine, rect, 1);
  EXPECT_EQ(still.first, held);
  EXPECT_EQ(still.second, held);

  phone.ShowMobileForNotify(false);
  engine->Step(5);
  EXPECT_NE(rect.anchoredPosition.y, held);
  // Two notices have been shown, and a second effect would fight the first over the same position.
  EXPECT_EQ(arrow.GetComponents<DownArrowEffect>().size(), 1u);
}

// The three looping tweens that start by themselves: each waits as authored, then keeps moving toward its end.
TEST_F(Pointers, TheSelfStartingLoopsWaitThenMoveTowardTheirEnds) {
  Object& left = engine.CreateObject("Left");
  auto& leftRect = left.AddComponent<platform::RectTransform>();
  auto& nudge = left.AddComponent<LeftArrowEffect>();
  nudge.Xpos = 50;
  Object& wipe = engine.CreateObject("Wipe");
  auto& wipeRect = wipe.AddComponent<platform::RectTransform>();
  auto& wiper = wipe.AddComponent<WhipeEffect>();
  wiper.endPos = {300, 0};
  Object& pulse = engine.CreateObject("Pulse");
  pulse.transform().localScale = {1, 3, 1};
  pulse.AddComponent<ArrowEffect>();

  // The checks follow one running clock. The nudge waits 0.25 seconds and moves for 0.5, so it is
  // at 50 by 0.75 and back by 1.25. The wipe starts at 2 and is read at 2.75, partway to 300.
  engine.StepSeconds(0.2);
  EXPECT_EQ(leftRect.anchoredPosition.x, 0) << "a quarter second before the nudge";
  engine.StepSeconds(0.55);
  EXPECT_NEAR(leftRect.anchoredPosition.x, 50, 1);
  engine.StepSeconds(0.5);
  EXPECT_NEAR(leftRect.anchoredPosition.x, 0, 1) << "and back";
  EXPECT_EQ(wipeRect.anchoredPosition.x, 0) << "the wipe waits two seconds";
  engine.StepSeconds(1.5);
  const float early = wipeRect.anchoredPosition.x;
  EXPECT_GT(early, 0);
  // Above the wipe's end of 300, so the first sample replaces it.
  float low = 1000;
  for (int i = 0; i < 60; ++i) {
    engine.Step();
    low = std::min(low, wipeRect.anchoredPosition.x);
  }
  EXPECT_LT(low, early) << "a restart loop jumps back to the start";
  float lowZ = 1;
  for (int i = 0; i < 60; ++i) {
    engine.Step();
    lowZ = std::min(lowZ, pulse.transform().localScale->z);
    // The end value equals the height the object already has, so y must hold at 3 while z shrinks.
    EXPECT_NEAR(pulse.transform().localScale->y, 3, 1e-3f) << "toward its own world height, which it has";
  }
  EXPECT_NEAR(lowZ, 0, 0.05f) << "the pulse reaches a flat z";
}

}  // namespace
