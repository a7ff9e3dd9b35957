#pragma once
// Turns finger swipes that start over its own rectangle into up, down, left or right events. One set of points
// serves every finger, so several fingers at once overwrite each other's.
#include "platform/math.h"
#include "platform/object.h"
#include "platform/ui.h"

class SwipeController : public platform::Component {
 public:
  platform::UiEvent<> swipeUpEvent, swipeDownEvent, swipeLeftEvent, swipeRightEvent;
  platform::Vector2 fingerDown{}, fingerUp{};
  platform::Vector2 touchPos{};  // where the touch began
  bool detectSwipeOnlyAfterRelease = false;
  float SWIPE_THRESHOLD = 20;  // pixels

  void OnFrame() override;

  void OnSwipeUp() { swipeUpEvent.Invoke(); }
  void OnSwipeDown() { swipeDownEvent.Invoke(); }
  void OnSwipeLeft() { swipeLeftEvent.Invoke(); }
  void OnSwipeRight() { swipeRightEvent.Invoke(); }

 private:
  void CheckSwipe();
};
