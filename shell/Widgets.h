#pragma once
// Steps along the scene's widget trees that every screen takes. Each takes none quietly, so a part missing from a
// scene leaves that part of the screen undone instead of stopping the rest.
#include <functional>
#include <string>

#include "platform/object.h"
#include "platform/tween.h"
#include "platform/ui.h"

namespace widgets {

// The child at a position, or none.
inline platform::Object* Child(platform::Object* o, int i) {
  platform::Transform* t = o ? o->transform().ChildOrNull(i) : nullptr;
  return t ? &t->object() : nullptr;
}
inline platform::Object* Child(const platform::Ref<platform::Object>& o, int i) { return Child(o.get(), i); }

inline void Show(platform::Object* o, bool on) {
  if (o) o->SetActive(on);
}

// The text of a label object (its own Text).
inline void SetText(platform::Object* o, const std::string& text) {
  if (auto* t = o ? o->GetComponent<platform::Text>() : nullptr) t->SetText(text);
}

// Replaces the run-time click handlers of a button with one action (none: no handler).
inline void OnClick(platform::Object* o, std::function<void()> action) {
  auto* b = o ? o->GetComponent<platform::Button>() : nullptr;
  if (!b) return;
  b->onClick.RemoveAllListeners();
  if (action) b->onClick.AddListener(std::move(action));
}

inline platform::RectTransform* Rect(platform::Object* o) {
  return o ? o->GetComponent<platform::RectTransform>() : nullptr;
}

// Slides the anchored position along one axis.
inline void MoveX(platform::Object* o, float x, float seconds, platform::tween::Ease ease = platform::tween::kDefaultEase,
                  float delay = 0) {
  if (auto* r = Rect(o)) platform::tween::AnchorPosX(*r, x, seconds).SetEase(ease).SetDelay(delay);
}
inline void MoveY(platform::Object* o, float y, float seconds, platform::tween::Ease ease = platform::tween::kDefaultEase,
                  float delay = 0) {
  if (auto* r = Rect(o)) platform::tween::AnchorPosY(*r, y, seconds).SetEase(ease).SetDelay(delay);
}

}  // namespace widgets
