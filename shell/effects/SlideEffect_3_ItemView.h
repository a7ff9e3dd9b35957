#pragma once
// The store's three-slot carousel: three slots show the centre item and its neighbours; each slide recycles the slot
// that leaves at one side (it shrinks, jumps to the other side and grows back) and tells the subscribers which item
// that slot must show now. One slide at a time, none during the full tutorial or with the store's item panel open.
#include "platform/event_list.h"
#include "platform/object.h"
#include "platform/routine.h"
#include "shell/BasicTransformData.h"

class SlideEffect_3_ItemView : public platform::Component {
 public:
  static constexpr float kSlideSeconds = 0.5f;
  static constexpr float kShortSeconds = 0.1f;

  platform::Ref<platform::Object> SlieObjectsParent;  // children 0, 1, 2 are the slots
  BasicTransformData centerPos, rightPos, leftPos;
  // (isLeft, centre item, item now shown by the recycled slot, slot that was in the centre)
  platform::EventList<bool, int, int, int> slideStartActions;
  platform::EventList<> onDisable;
  int _currentIndex = 0, _lastIndex = 0;  // a cursor moved by the requests; nothing reads it
  int _centerIndex = 0;                   // the slot now in the centre
  int _totalValues = 3;
  bool _isFirstSetCalled = false;
  bool _lastButtonPressedCalledIsLeft = false, _isFirstMove = true;
  bool _isEffectIsRunning = false;
  int count_Left = 0, count_Right = 0;  // copies of _right and _left
  int _center = 0, _left = 0, _right = 0;  // the items shown at the centre, left and right

  // The caller has filled slot 0 with item `center`, slot 1 with the next item and slot 2 with the previous one.
  void FirstSet(int totalValues, int center);
  void FirstSet(int totalValues) { FirstSet(totalValues, 0); }
  // The right item comes to the centre.
  void SlideLeft();
  // The left item comes to the centre.
  void SlideRight();
  // A left slide from the given centre slot, without the blocking conditions.
  void MakeTheSelectedObjectInCenter(int centerIndex, int index);

  // Returns to unplaced and tells the owner.
  void OnDisabled() override;

 private:
  bool Blocked() const;
  platform::Routine Apply_3_SlideEffect(bool isLeft);
  platform::Object* Slot(int i) const;
};

// The cursor one item on (step 1) or back (step -1), wrapping at both ends of a list of `total` items.
void MoveCursor(int& current, int& last, int total, int step);

// Moves a slot's rectangle to a pose's position and its scale to the pose's scale, each over the seconds.
void TweenToPose(platform::Object* slot, const BasicTransformData& pose, float seconds);
void TweenPosition(platform::Object* slot, const BasicTransformData& pose, float seconds);
void TweenScale(platform::Object* slot, platform::Vector3 scale, float seconds);
