#pragma once
// The three-slot carousel of the store's pages: slot children 0, 1 and 2 of SlieObjectsParent show the centre row
// and its two neighbours; a slide recycles the slot that leaves at one side to the other side, and tells its
// subscribers which row the recycled slot must now show.
#include "platform/event_list.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/routine.h"

class SlideEffect_3_ItemView : public platform::Component {
 public:
  // Where a slot rests: anchored position and scale.
  struct Pose {
    platform::Vector2 position;
    platform::Vector3 scale{1, 1, 1};
  };

  platform::Ref<platform::Object> SlieObjectsParent;
  Pose centerPos, rightPos, leftPos;
  // (left slide?, new centre row, row the recycled slot now shows, slot that held the centre before the slide)
  platform::EventList<bool, int, int, int> slideStartActions;
  platform::EventList<> onDisable;

  int _currentIndex = 0, _lastIndex = 0;
  int _centerIndex = 0;
  int _totalValues = 3;
  bool _isFirstSetCalled = false;
  bool _lastButtonPressedCalledIsLeft = false, _isFirstMove = true;
  bool _isEffectIsRunning = false;
  int count_Left = 0, count_Right = 0;
  int _center = 0, _left = 0, _right = 0;

  // Places the carousel for a list of total rows with row center in the middle; the caller has filled the slots.
  // An empty list places nothing: there is no row to show.
  void FirstSet(int total, int center = 0);
  // The right row comes to the centre; refused while a slide runs, the full tutorial runs or an item's info panel
  // of the store shows.
  void SlideLeft();
  void SlideRight();
  void MakeTheSelectedObjectInCenter(int centerIndex, int index);

  void OnDisabled() override;

 private:
  bool Blocked() const;
  platform::Routine Apply_3_SlideEffect(bool isLeft);
  platform::Object* Slot(int i) const;
  void TweenTo(int slot, const Pose& pose, float seconds, bool position, bool scale);
};
