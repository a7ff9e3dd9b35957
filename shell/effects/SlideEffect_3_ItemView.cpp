#include "shell/effects/SlideEffect_3_ItemView.h"

#include "platform/tween.h"
#include "platform/ui.h"
#include "shell/LevelManager.h"
#include "story/TutorialManager.h"

platform::Object* SlideEffect_3_ItemView::Slot(int i) const {
  platform::Transform* t = SlieObjectsParent ? SlieObjectsParent->transform().ChildOrNull(i) : nullptr;
  return t ? &t->object() : nullptr;
}

void SlideEffect_3_ItemView::TweenTo(int slot, const Pose& pose, float seconds, bool position, bool scale) {
  platform::Object* o = Slot(slot);
  if (!o) return;
  if (position)
    if (auto* rect = o->GetComponent<platform::RectTransform>()) platform::tween::AnchorPos(*rect, pose.position, seconds);
  if (scale) platform::tween::Scale(o->transform(), pose.scale, seconds);
}

void SlideEffect_3_ItemView::FirstSet(int total, int center) {
  if (total <= 0) return;
  TweenTo(0, centerPos, 0.1f, true, true);
  TweenTo(1, rightPos, 0.1f, true, true);
  TweenTo(2, leftPos, 0.1f, true, true);
  _right = count_Left = center + 1 >= total ? 0 : center + 1;
  _left = count_Right = center - 1 < 0 ? total - 1 : center - 1;
  _center = center;
  _centerIndex = 0;
  _currentIndex = 1;
  _lastIndex = 0;
  _isFirstMove = true;
  _isFirstSetCalled = true;
  _totalValues = total;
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
  _lastIndex = _currentIndex;
  _currentIndex = _currentIndex + 1 >= _totalValues ? 0 : _currentIndex + 1;
  if (_isFirstSetCalled) StartRoutine(Apply_3_SlideEffect(true));
}

void SlideEffect_3_ItemView::SlideRight() {
  if (Blocked()) return;
  _lastButtonPressedCalledIsLeft = false;
  _isFirstMove = false;
  _lastIndex = _currentIndex;
  _currentIndex = _currentIndex - 1 < 0 ? _totalValues - 1 : _currentIndex - 1;
  if (_isFirstSetCalled) StartRoutine(Apply_3_SlideEffect(false));
}

void SlideEffect_3_ItemView::MakeTheSelectedObjectInCenter(int centerIndex, int index) {
  _centerIndex = centerIndex;
  _currentIndex = index;
  if (_isFirstSetCalled) StartRoutine(Apply_3_SlideEffect(true));
}

platform::Routine SlideEffect_3_ItemView::Apply_3_SlideEffect(bool isLeft) {
  _isEffectIsRunning = true;
  co_await platform::NextFrame{};
  int total = _totalValues > 0 ? _totalValues : 1;
  if (isLeft) {
    _left = _center;
    _center = _right;
    _right = _right + 1 >= total ? 0 : _right + 1;
  } else {
    _right = _center;
    _center = _left;
    _left = _left - 1 < 0 ? total - 1 : _left - 1;
  }
  count_Left = _right;
  count_Right = _left;
  co_await platform::NextFrame{};
  int recycled;
  if (isLeft) {
    recycled = (_centerIndex + 2) % 3;
    slideStartActions.Raise(true, _center, _right, _centerIndex);
    TweenTo(recycled, {{}, {0, 0, 0}}, 0.1f, false, true);
    TweenTo(_centerIndex, leftPos, 0.5f, true, true);
    _centerIndex = (_centerIndex + 1) % 3;
  } else {
    recycled = (_centerIndex + 1) % 3;
    slideStartActions.Raise(false, _center, _left, _centerIndex);
    TweenTo(recycled, {{}, {0, 0, 0}}, 0.1f, false, true);
    TweenTo(_centerIndex, rightPos, 0.5f, true, true);
    _centerIndex = _centerIndex - 1 < 0 ? 2 : _centerIndex - 1;
  }
  TweenTo(_centerIndex, centerPos, 0.5f, true, true);
  co_await platform::Seconds{0.2f};
  const Pose& far = isLeft ? rightPos : leftPos;
  TweenTo(recycled, far, 0.1f, true, false);
  co_await platform::Seconds{0.1f};
  TweenTo(recycled, far, 0.1f, false, true);
  co_await platform::Seconds{0.3f};
  _isEffectIsRunning = false;
}

void SlideEffect_3_ItemView::OnDisabled() {
  _isFirstSetCalled = false;
  _isEffectIsRunning = false;
  if (LevelManager* lm = LevelManager::Instance()) lm->_isMapStoreINfoPanelVisible = false;
  onDisable.Raise();
}
