/*
 * Runs a carousel over a list of any positive length with three slots. Slot numbers and item
 * numbers are tracked separately: `_centerIndex` walks through 0 to 2, while `_center`, `_left`
 * and `_right` walk through the list. FirstSet must come before a slide, because requests made
 * earlier move the cursor but start no animation. A slide updates the items, raises the event,
 * then tweens the slots, and a running flag turns away button slides until it ends.
 */
#include "shell/effects/SlideEffect_3_ItemView.h"

#include "platform/tween.h"
#include "platform/ui.h"
#include "shell/LevelManager.h"
#include "shell/Widgets.h"
#include "story/TutorialManager.h"

void TweenPosition(platform::Object* slot, const BasicTransformData& pose, float seconds) {
  if (!slot) return;
  if (auto* rect = slot->GetComponent<platform::RectTransform>())
    platform::tween::AnchorPos(*rect, {pose.position[0], pose.position[1]}, seconds);
}

void TweenScale(platform::Object* slot, platform::Vector3 scale, float seconds) {
  if (slot) platform::tween::Scale(slot->transform(), scale, seconds);
}

// With 5 items, a step of 1 from 4 gives 0 and a step of -1 from 0 gives 4; `last` keeps the value
// before the step. Only steps of one wrap correctly, as an overshoot is set to the end and not
// carried over.
void MoveCursor(int& current, int& last, int total, int step) {
  last = current;
  current += step;
  if (current >= total) current = 0;
  if (current < 0) current = total - 1;
}

void TweenToPose(platform::Object* slot, const BasicTransformData& pose, float seconds) {
  TweenPosition(slot, pose, seconds);
  TweenScale(slot, pose.Scale(), seconds);
}

platform::Object* SlideEffect_3_ItemView::Slot(int i) const { return widgets::Child(SlieObjectsParent, i); }

void SlideEffect_3_ItemView::FirstSet(int totalValues, int center) {
  if (totalValues <= 0) return;  // an empty list has no row to place, and no neighbours to wrap to
  TweenToPose(Slot(0), centerPos, kShortSeconds);
  TweenToPose(Slot(1), rightPos, kShortSeconds);
  TweenToPose(Slot(2), leftPos, kShortSeconds);
  // Neighbours wrap around: with 5 items and centre 0, the right item is 1 and the left is 4. With
  // a single item all three are 0.
  _right = count_Left = center + 1 >= totalValues ? 0 : center + 1;
  _left = count_Right = center - 1 < 0 ? totalValues - 1 : center - 1;
  _center = center;
  _centerIndex = 0;
  _currentIndex = 1;
  _lastIndex = 0;
  _isFirstMove = true;
  _isFirstSetCalled = true;
  _totalValues = totalValues;
}

bool SlideEffect_3_ItemView::Blocked() const {
  if (_isEffectIsRunning || TutorialManager::IsFullTutorialRunning()) return true;
  LevelManager* lm = LevelManager::Instance();
  return lm && lm->_isMapStoreINfoPanelVisible;
}

void SlideEffect_3_ItemView::SlideLeft() {
  if (Blocked()) return;
  _lastButtonPressedCalledIsLeft = true;
  _isFirstMove = false;
  MoveCursor(_currentIndex, _lastIndex, _totalValues, 1);
  if (_isFirstSetCalled) StartRoutine(Apply_3_SlideEffect(true));
}

void SlideEffect_3_ItemView::SlideRight() {
  if (Blocked()) return;
  _lastButtonPressedCalledIsLeft = false;
  _isFirstMove = false;
  MoveCursor(_currentIndex, _lastIndex, _totalValues, -1);
  if (_isFirstSetCalled) StartRoutine(Apply_3_SlideEffect(false));
}

void SlideEffect_3_ItemView::MakeTheSelectedObjectInCenter(int centerIndex, int index) {
  _centerIndex = centerIndex;
  _currentIndex = index;
  if (_isFirstSetCalled) StartRoutine(Apply_3_SlideEffect(true));
}

platform::Routine SlideEffect_3_ItemView::Apply_3_SlideEffect(bool isLeft) {
  // Raised before the first wait, so Blocked refuses SlideLeft and SlideRight while this slide is
  // under way.
  _isEffectIsRunning = true;
  co_await platform::NextFrame{};
  const int last = _totalValues - 1;
  if (isLeft) {
    // The order matters, as each line reads a value the next one overwrites. With 5 items, left 4,
    // centre 0, right 1 becomes left 0, centre 1, right 2.
    _left = _center;
    _center = _right;
    _right = _right + 1 > last ? 0 : _right + 1;
  } else {
    _right = _center;
    _center = _left;
    _left = _left - 1 < 0 ? last : _left - 1;
  }
  count_Left = _right;
  count_Right = _left;
  co_await platform::NextFrame{};
  int recycled = 0;
  if (isLeft) {
    // This is the slot at the left, two places on from the centre modulo 3: with slot 0 in the
    // centre it is slot 2. A right slide recycles the slot one place on, here slot 1.
    recycled = (_centerIndex + 2) % 3;
    // The items are already the new ones, but the slot passed is still the old centre;
    // `_centerIndex` moves on only after its slot has been sent aside.
    slideStartActions.Raise(true, _center, _right, _centerIndex);
    TweenScale(Slot(recycled), {0, 0, 0}, kShortSeconds);
    TweenToPose(Slot(_centerIndex), leftPos, kSlideSeconds);
    _centerIndex = (_centerIndex + 1) % 3;
  } else {
    recycled = (_centerIndex + 1) % 3;
    slideStartActions.Raise(false, _center, _left, _centerIndex);
    TweenScale(Slot(recycled), {0, 0, 0}, kShortSeconds);
    TweenToPose(Slot(_centerIndex), rightPos, kSlideSeconds);
    _centerIndex = _centerIndex - 1 < 0 ? 2 : _centerIndex - 1;
  }
  TweenToPose(Slot(_centerIndex), centerPos, kSlideSeconds);
  // The shrink takes 0.1 s, so after 0.2 s the slot has no size and can cross behind the others
  // unseen. It grows only once the crossing has had its own 0.1 s.
  co_await platform::Seconds{0.2f};
  const BasicTransformData& farSide = isLeft ? rightPos : leftPos;
  TweenPosition(Slot(recycled), farSide, kShortSeconds);
  co_await platform::Seconds{0.1f};
  TweenScale(Slot(recycled), farSide.Scale(), kShortSeconds);
  // The three timed waits add up to 0.6 s, longer than the 0.5 s slide, so the flag drops after
  // the tweens have had time to finish.
  co_await platform::Seconds{0.3f};
  _isEffectIsRunning = false;
}

void SlideEffect_3_ItemView::OnDisabled() {
  StopAllRoutines();
  _isFirstSetCalled = false;
  // A stopped coroutine never reaches its own reset, so without this line a disable in mid-slide
  // would block the buttons afterwards.
  _isEffectIsRunning = false;
  if (LevelManager* lm = LevelManager::Instance()) lm->_isMapStoreINfoPanelVisible = false;
  onDisable.Raise();
}
