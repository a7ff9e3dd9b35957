/*
 * Reads the frame's touches and compares the latest point with a reference point to recognise a
 * swipe. Each recognised swipe moves the reference, so one long drag can raise several events
 * unless detection waits for release.
 */
#include "shell/effects/SwipeController.h"

#include <cmath>

#include "platform/input.h"

void SwipeController::OnFrame() {
  for (const platform::input::Touch& touch : engine().GetSystem<platform::input::InputState>().touches()) {
    switch (touch.phase) {
      case platform::input::TouchPhase::Began:
        fingerUp = fingerDown = touchPos = touch.position;
        break;
      case platform::input::TouchPhase::Moved:
        if (!detectSwipeOnlyAfterRelease) {
          fingerDown = touch.position;
          CheckSwipe();
        }
        break;
      case platform::input::TouchPhase::Ended:
        fingerDown = touch.position;
        CheckSwipe();
        break;
    }
  }
}

void SwipeController::CheckSwipe() {
  // The starting point decides, so a swipe may end outside the rectangle.
  if (!platform::ScreenRectOf(object()).Contains(touchPos)) return;
  const float dy = std::fabs(fingerDown.y - fingerUp.y);
  const float dx = std::fabs(fingerDown.x - fingerUp.x);
  // The larger axis must exceed the threshold: a move of (30, 12) is a right swipe, while (25, 25)
  // is neither.
  if (dy > SWIPE_THRESHOLD && dy > dx) {
    if (fingerDown.y > fingerUp.y)
      OnSwipeUp();
    else
      OnSwipeDown();
  } else if (dx > SWIPE_THRESHOLD && dx > dy) {
    if (fingerDown.x > fingerUp.x)
      OnSwipeRight();
    else
      OnSwipeLeft();
  } else {
    return;
  }
  // Further movement is measured from here.
  fingerUp = fingerDown;
}
