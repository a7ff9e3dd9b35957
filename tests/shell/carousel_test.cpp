// The store's carousel: which items each slot shows after slides, what blocks a slide, a disable in the middle of
// one; and the swipe detector's threshold.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "platform/input.h"
#include "platform/ui.h"
#include "shell/effects/SlideEffect_3_ItemView.h"
#include "shell/effects/SwipeController.h"
#include "story/TutorialManager.h"
#include "support/engine_fixture.h"

namespace {

using platform::Object;

// A carousel of three slots that are reused for any number of items. The tests slide it and
// compare its item numbers, its centre slot and what it told its listener.
class Carousel : public testing_support::EngineTest {
 protected:
  Carousel() {
    Object& slots = engine.CreateObject("Slots");
    for (int i = 0; i < 3; ++i) {
      Object& slot = engine.CreateObject("Slot" + std::to_string(i), &slots.transform());
      slot.AddComponent<platform::RectTransform>();
    }
    carousel.SlieObjectsParent = &slots;
    carousel.centerPos.position = {0, 0, 0};
    carousel.rightPos.position = {400, 0, 0};
    carousel.rightPos.scale = {0.7f, 0.7f, 1};
    carousel.leftPos.position = {-400, 0, 0};
    carousel.leftPos.scale = {0.7f, 0.7f, 1};
    // Listeners are keyed by owner and name, which lets a test remove this one later by the same
    // pair.
    carousel.slideStartActions.Add(this, "Heard", [this](bool left, int centre, int shown, int slot) {
      heard.emplace_back(left, centre, shown, slot);
    });
  }
  // Runs one slide to its end: two frames to get going, then 0.6 seconds of movement with a little
  // to spare. A shorter wait would leave the effect running and the next request would be ignored.
  void Slide(bool left) {
    if (left)
      carousel.SlideLeft();
    else
      carousel.SlideRight();
    engine.Step(2);
    engine.StepSeconds(0.62);
  }
  // Slots are found by their order under the parent, which is the order of their creation: 0, 1,
  // 2.
  platform::RectTransform& Rect(int slot) {
    return *carousel.SlieObjectsParent->transform().GetChild(slot).object().GetComponent<platform::RectTransform>();
  }
  SlideEffect_3_ItemView& carousel = engine.CreateObject("Carousel").AddComponent<SlideEffect_3_ItemView>();
  std::vector<std::tuple<bool, int, int, int>> heard;
};

TEST_F(Carousel, SlidesMoveTheItemsAndTellWhichItemTheRecycledSlotShows) {
  struct Step {
    bool left;
    int center, leftItem, rightItem, centerSlot;
    // Direction, centre item, item the recycled slot shows, and last the slot that was in the
    // centre before the slide. From item 0 of 5 a left slide tells {true, 1, 2, 0}: item 1 is
    // central, item 2 comes in, slot 0 leaves the centre.
    std::tuple<bool, int, int, int> told;
  };
  struct Case {
    int total, start;
    std::vector<Step> steps;
  };
  const std::vector<Case> cases = {
      {5, 0, {{true, 1, 0, 2, 1, {true, 1, 2, 0}}, {true, 2, 1, 3, 2, {true, 2, 3, 1}}, {false, 1, 0, 2, 1, {false, 1, 0, 2}}}},
      {5, 4, {{true, 0, 4, 1, 1, {true, 0, 1, 0}}, {false, 4, 3, 0, 0, {false, 4, 3, 1}}, {false, 3, 2, 4, 2, {false, 3, 2, 0}}}},
      {3, 0, {{true, 1, 0, 2, 1, {true, 1, 2, 0}}, {true, 2, 1, 0, 2, {true, 2, 0, 1}}, {true, 0, 2, 1, 0, {true, 0, 1, 2}}}},
      {1, 0, {{true, 0, 0, 0, 1, {true, 0, 0, 0}}, {false, 0, 0, 0, 0, {false, 0, 0, 1}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("total " + std::to_string(c.total) + " from " + std::to_string(c.start));
    // Starts over without a disable in between: the centre goes back to slot 0 whatever slot the
    // previous case ended on.
    carousel.FirstSet(c.total, c.start);
    engine.StepSeconds(0.2);
    for (const Step& s : c.steps) {
      heard.clear();
      Slide(s.left);
      EXPECT_EQ(carousel._center, s.center);
      EXPECT_EQ(carousel._left, s.leftItem);
      EXPECT_EQ(carousel._right, s.rightItem);
      // The two are crossed: a left slide brings in the item waiting on the right, so count_Left
      // equals _right.
      EXPECT_EQ(carousel.count_Left, carousel._right);
      EXPECT_EQ(carousel.count_Right, carousel._left);
      EXPECT_EQ(carousel._centerIndex, s.centerSlot);
      ASSERT_EQ(heard.size(), 1u);
      EXPECT_EQ(heard[0], s.told);
    }
  }
}

// Five weapons from the first: after a left slide slot 1 is in the centre and slot 2, recycled, waits on the
// right at the right pose's scale; a request meanwhile is ignored.
TEST_F(Carousel, ASlideTakesTwoFramesAndSixTenthsAndIgnoresRequestsMeanwhile) {
  carousel.FirstSet(5, 0);
  engine.StepSeconds(0.2);
  carousel.SlideLeft();
  engine.Step(2);
  engine.StepSeconds(0.3);
  // Asked for half way through, and dropped rather than queued: by the end only the left slide has
  // been told.
  carousel.SlideRight();
  EXPECT_TRUE(carousel._isEffectIsRunning);
  engine.StepSeconds(0.32);
  EXPECT_FALSE(carousel._isEffectIsRunning);
  EXPECT_EQ(heard, (std::vector<std::tuple<bool, int, int, int>>{{true, 1, 2, 0}}));
  EXPECT_FLOAT_EQ(Rect(1).anchoredPosition.x, 0);
  EXPECT_FLOAT_EQ(Rect(2).anchoredPosition.x, 400);
  EXPECT_FLOAT_EQ(Rect(2).transform().localScale->x, 0.7f);
  EXPECT_FLOAT_EQ(Rect(0).anchoredPosition.x, -400);
}

// Three separate blocks are tried in turn; the full second after each request gives a wrongly
// started slide time to be heard.
TEST_F(Carousel, NothingSlidesUnplacedDuringTheTutorialOrWhileDisabled) {
  carousel.SlideLeft();
  engine.StepSeconds(1);
  EXPECT_TRUE(heard.empty()) << "before FirstSet only the cursor moves";
  EXPECT_EQ(carousel._currentIndex, 1);

  auto& tutorial = engine.CreateObject("Tutorial").AddComponent<TutorialManager>();
  carousel.FirstSet(3);
  tutorial.isFullTutorialIsRunning = true;
  carousel.SlideLeft();
  engine.StepSeconds(1);
  EXPECT_TRUE(heard.empty());
  tutorial.isFullTutorialIsRunning = false;

  // Disabled in the middle of a slide: unplaced, the owner told (and unsubscribing from inside), then placed again.
  int told = 0;
  // Removes itself while being called, so onDisable must cope with a listener leaving during the
  // call. It also captures the local counter by reference and must not stay subscribed after the
  // test returns.
  carousel.onDisable.Add(this, "Closed", [&] {
    ++told;
    carousel.slideStartActions.Remove(this, "Heard");
    carousel.onDisable.Remove(this, "Closed");
  });
  carousel.SlideLeft();
  // Three frames take the slide past its two starting frames, so the disable lands in the
  // movement.
  engine.Step(3);
  carousel.SetEnabled(false);
  EXPECT_FALSE(carousel._isEffectIsRunning);
  EXPECT_FALSE(carousel._isFirstSetCalled);
  EXPECT_EQ(told, 1);
  EXPECT_TRUE(carousel.slideStartActions.empty());
  carousel.SetEnabled(true);
  // Disabling cleared the placement, so without this call the next slide would move only the
  // cursor.
  carousel.FirstSet(3);
  carousel.SlideLeft();
  engine.Step(2);
  EXPECT_TRUE(carousel._isEffectIsRunning);
}

class Swipe : public testing_support::EngineTest {
 protected:
  Swipe() {
    Object& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<platform::Canvas>();
    Object& area = engine.CreateObject("Area", &canvas.transform());
    auto& rect = area.AddComponent<platform::RectTransform>();
    rect.sizeDelta = {600, 600};  // the middle of the 1920 x 1080 screen
    swipe = &area.AddComponent<SwipeController>();
    swipe->swipeUpEvent.AddListener([this] { events.push_back("up"); });
    swipe->swipeDownEvent.AddListener([this] { events.push_back("down"); });
    swipe->swipeLeftEvent.AddListener([this] { events.push_back("left"); });
    swipe->swipeRightEvent.AddListener([this] { events.push_back("right"); });
  }
  // Two frames after each touch let the detector handle it before the next one arrives.
  void Touch(platform::input::TouchPhase phase, platform::Vector2 at) {
    engine.GetSystem<platform::input::InputState>().AddTouch({0, phase, at});
    engine.Step(2);
  }
  // Sends no Moved phase in between, so the swipe has to be recognised when the finger lifts.
  std::vector<std::string> Drag(platform::Vector2 from, platform::Vector2 by) {
    events.clear();
    Touch(platform::input::TouchPhase::Began, from);
    Touch(platform::input::TouchPhase::Ended, from + by);
    return events;
  }
  SwipeController* swipe = nullptr;
  std::vector<std::string> events;
};

// The limit is strict: 20 does nothing, 21 counts. The other axis must stay within it, so {5, -30}
// is "down" while {40, 40} is nothing.
TEST_F(Swipe, OnlyAMoveBeyondTheThresholdAlongOneAxisCounts) {
  const platform::Vector2 middle{960, 540};
  using Events = std::vector<std::string>;
  EXPECT_EQ(Drag(middle, {20, 0}), Events{});
  EXPECT_EQ(Drag(middle, {21, 0}), Events{"right"});
  EXPECT_EQ(Drag(middle, {-21, 0}), Events{"left"});
  EXPECT_EQ(Drag(middle, {0, 30}), Events{"up"});
  EXPECT_EQ(Drag(middle, {5, -30}), Events{"down"});
  EXPECT_EQ(Drag(middle, {40, 40}), Events{}) << "a diagonal";
  EXPECT_EQ(Drag({100, 100}, {100, 0}), Events{}) << "began outside the area";
}

// While the finger moves, each swipe is measured from the point of the last one.
TEST_F(Swipe, ContinuedMovementCountsFromTheLastSwipe) {
  using platform::input::TouchPhase;
  // The move to 990 is 30 from the start and counts. 1005 is only 15 further, but 1015 is 25 from
  // 990 and counts again. Measuring from 960 throughout would give three swipes, from the previous
  // touch only one.
  Touch(TouchPhase::Began, {960, 540});
  Touch(TouchPhase::Moved, {990, 540});
  Touch(TouchPhase::Moved, {1005, 540});
  Touch(TouchPhase::Moved, {1015, 540});
  EXPECT_EQ(events, (std::vector<std::string>{"right", "right"}));
}

}  // namespace
