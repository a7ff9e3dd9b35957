#pragma once
// The older carousel of three children of its own object, which also turns them and eases each position its own
// way. There is no running flag: a click during a slide starts a second one beside it.
#include "platform/object.h"
#include "platform/routine.h"
#include "platform/tween.h"
#include "shell/BasicTransformData.h"

class SlideEffect : public platform::Component {
 public:
  BasicTransformData center, right, left;
  platform::tween::Ease easeTypeCenter = platform::tween::Ease::Linear, easeTypeRight = platform::tween::Ease::Linear,
                        easeTypeLeft = platform::tween::Ease::Linear;
  float moveTime = 0.5f;
  // The child of this object at each position.
  int centerImageIndexInUi = 0, rightImageIndexInUi = 1, leftImageIndexInUi = 2;

  void FirstCall(int totalItems, int centerItemIndex);
  // The children rotate one place to the left (the right one comes to the centre), then move.
  void LeftButtonClick();
  void RightButtonClick();

 private:
  platform::Routine ApplymoveAnimation(bool isLeft);
  platform::Object* Child(int i) const;
  // Position, rotation and, when asked, scale of a child to a pose with an ease.
  void ToPose(int child, const BasicTransformData& pose, platform::tween::Ease ease, bool scale, float seconds);
};
