/*
 * Slides three slots through centre, right and left poses, using the tween helpers and durations
 * of the item-tracking carousel. The cursor moves on each request, while the centre slot moves
 * inside the coroutine, so the event can report the new cursor with the old centre slot. FirstSet
 * enables the animation and disabling withdraws it; between the two states requests still move the
 * cursor.
 */
#include "shell/effects/SlideEffect_3_ItemView1.h"

#include "shell/Widgets.h"
#include "shell/effects/SlideEffect_3_ItemView.h"

platform::Object* SlideEffect_3_ItemView1::Slot(int i) const { return widgets::Child(SlieObjectsParent, i); }

void SlideEffect_3_ItemView1::FirstSet(int totalValues) {
  TweenToPose(Slot(0), centerPos, SlideEffect_3_ItemView::kShortSeconds);
  TweenToPose(Slot(1), rightPos, SlideEffect_3_ItemView::kShortSeconds);
  TweenScale(Slot(2), {0, 0, 0}, SlideEffect_3_ItemView::kShortSeconds);
  // The cursor starts one ahead of the centre slot, so with 3 or more items the first left slide
  // reports slot 0 and cursor 2.
  _currentIndex = 1;
  _lastIndex = 0;
  _centerIndex = 0;
  _isFirstSetCalled = true;
  _totalValues = totalValues;
}

void SlideEffect_3_ItemView1::SlideLeft() {
  MoveCursor(_currentIndex, _lastIndex, _totalValues, 1);
  if (_isFirstSetCalled) StartRoutine(Slide(true));
}

void SlideEffect_3_ItemView1::SlideRight() {
  MoveCursor(_currentIndex, _lastIndex, _totalValues, -1);
  if (_isFirstSetCalled) StartRoutine(Slide(false));
}

void SlideEffect_3_ItemView1::MakeTheSelectedObjectInCenter(int centerIndex, int index) {
  _centerIndex = centerIndex;
  _currentIndex = index;
  if (_isFirstSetCalled) StartRoutine(Slide(true));
}

platform::Routine SlideEffect_3_ItemView1::Slide(bool isLeft) {
  // Raised before the centre slot changes and before the recycled slot starts to shrink.
  slideStartActions.Raise(isLeft, _centerIndex, _currentIndex);
  co_await platform::NextFrame{};
  constexpr float kSlide = SlideEffect_3_ItemView::kSlideSeconds, kShort = SlideEffect_3_ItemView::kShortSeconds;
  // With slot 0 in the centre, a left slide recycles slot 2 and a right slide recycles slot 1.
  const int recycled = isLeft ? (_centerIndex + 2) % 3 : (_centerIndex + 1) % 3;
  TweenScale(Slot(recycled), {0, 0, 0}, kShort);
  TweenToPose(Slot(_centerIndex), isLeft ? leftPos : rightPos, kSlide);
  _centerIndex = isLeft ? (_centerIndex + 1) % 3 : (_centerIndex - 1 < 0 ? 2 : _centerIndex - 1);
  TweenToPose(Slot(_centerIndex), centerPos, kSlide);
  // The wait outlasts the 0.1 s shrink, so the slot changes sides while it has no size.
  co_await platform::Seconds{0.2f};
  const BasicTransformData& farSide = isLeft ? rightPos : leftPos;
  TweenPosition(Slot(recycled), farSide, kShort);
  co_await platform::Seconds{0.1f};
  TweenScale(Slot(recycled), farSide.Scale(), kShort);
}

void SlideEffect_3_ItemView1::OnDisabled() {
  _isFirstSetCalled = false;
  onDisable.Raise();
}
