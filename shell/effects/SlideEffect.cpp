/*
 * Animates three children between a centre, a right and a left pose. Three index fields record
 * which child holds which place; a click rotates those indices immediately, and a coroutine then
 * moves the children to match them. FirstCall restores the starting order and poses. The child
 * that crosses from one side to the other is shrunk before its move and regrown after it.
 */
#include "shell/effects/SlideEffect.h"

#include "platform/ui.h"
#include "shell/Widgets.h"

platform::Object* SlideEffect::Child(int i) const { return widgets::Child(&object(), i); }

void SlideEffect::ToPose(int child, const BasicTransformData& pose, platform::tween::Ease ease, bool scale,
                         float seconds) {
  platform::Object* o = Child(child);
  if (!o) return;
  if (auto* rect = o->GetComponent<platform::RectTransform>())
    platform::tween::AnchorPos(*rect, {pose.position[0], pose.position[1]}, seconds).SetEase(ease);
  platform::tween::Rotate(o->transform(), pose.Rotation(), seconds).SetEase(ease);
  if (scale) platform::tween::Scale(o->transform(), pose.Scale(), seconds).SetEase(ease);
}

void SlideEffect::FirstCall(int totalItems, int centerItemIndex) {
  (void)totalItems;
  (void)centerItemIndex;
  centerImageIndexInUi = 0;
  rightImageIndexInUi = 1;
  leftImageIndexInUi = 2;
  ToPose(0, center, easeTypeCenter, true, moveTime);
  ToPose(1, right, easeTypeRight, true, moveTime);
  ToPose(2, left, easeTypeLeft, true, moveTime);
}

void SlideEffect::LeftButtonClick() {
  // The old places are copied first because each assignment overwrites one that a later line
  // needs. From centre 0, right 1, left 2, a left click gives centre 1, right 2, left 0.
  const int oldCenter = centerImageIndexInUi, oldRight = rightImageIndexInUi, oldLeft = leftImageIndexInUi;
  centerImageIndexInUi = oldRight;
  rightImageIndexInUi = oldLeft;
  leftImageIndexInUi = oldCenter;
  StartRoutine(ApplymoveAnimation(true));
}

void SlideEffect::RightButtonClick() {
  const int oldCenter = centerImageIndexInUi, oldRight = rightImageIndexInUi, oldLeft = leftImageIndexInUi;
  centerImageIndexInUi = oldLeft;
  rightImageIndexInUi = oldCenter;
  leftImageIndexInUi = oldRight;
  StartRoutine(ApplymoveAnimation(false));
}

platform::Routine SlideEffect::ApplymoveAnimation(bool isLeft) {
  co_await platform::NextFrame{};
  using platform::tween::Scale;
  if (isLeft) {
    // The indices are already rotated, so the child now called right is the one still standing at
    // the left.
    if (platform::Object* o = Child(rightImageIndexInUi)) Scale(o->transform(), {0, 0, 0}, 0.1f).SetEase(easeTypeRight);
  } else {
    if (platform::Object* o = Child(leftImageIndexInUi)) Scale(o->transform(), {0, 0, 0}, moveTime).SetEase(easeTypeLeft);
  }
  co_await platform::Seconds{0.1f};
  // The crossing child gets position and rotation but no scale here, since a scale tween to its
  // pose would work against the shrink; the other two are scaled as they move.
  ToPose(centerImageIndexInUi, center, easeTypeCenter, true, moveTime);
  ToPose(rightImageIndexInUi, right, easeTypeRight, !isLeft, moveTime);
  ToPose(leftImageIndexInUi, left, easeTypeLeft, isLeft, moveTime);
  co_await platform::Seconds{moveTime};
  // Growing starts only after the travel time has passed, so the crossing child regains its size
  // at its new side.
  const int recycled = isLeft ? rightImageIndexInUi : leftImageIndexInUi;
  const BasicTransformData& pose = isLeft ? right : left;
  if (platform::Object* o = Child(recycled))
    Scale(o->transform(), pose.Scale(), 0.1f).SetEase(isLeft ? easeTypeRight : easeTypeLeft);
  co_await platform::Seconds{moveTime};
}
