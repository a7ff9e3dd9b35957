#pragma once
// The leaner three-slot carousel: the same slot movement, never blocked, no item bookkeeping; its subscribers hear
// (isLeft, centre slot, cursor) as a slide starts. Slides may overlap.
#include "platform/event_list.h"
#include "platform/object.h"
#include "platform/routine.h"
#include "shell/BasicTransformData.h"

class SlideEffect_3_ItemView1 : public platform::Component {
 public:
  platform::Ref<platform::Object> SlieObjectsParent;
  BasicTransformData centerPos, rightPos, leftPos;
  platform::EventList<bool, int, int> slideStartActions;
  platform::EventList<> onDisable;
  int _currentIndex = 0, _lastIndex = 0;
  int _centerIndex = 0;
  int _totalValues = 3;
  bool _isFirstSetCalled = false;

  // Slot 0 to the centre, slot 1 to the right; slot 2 starts shrunk (no left slot yet).
  void FirstSet(int totalValues);
  void SlideLeft();
  void SlideRight();
  void MakeTheSelectedObjectInCenter(int centerIndex, int index);
  void OnDisabled() override;

 private:
  platform::Routine Slide(bool isLeft);
  platform::Object* Slot(int i) const;
};
