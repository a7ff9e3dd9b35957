/*
 * Turns anchors, pivots and scales into screen rectangles, and gives the value widgets, the grid
 * and the gradient their behaviour. A rectangle is worked out afresh on each request: the code
 * recurses up to the root canvas, then composes scale and offset on the way back down, so there is
 * no cache to invalidate. The notifying setters store the new value first and call listeners
 * second, and only when the value differs.
 */
#include "platform/ui.h"

#include <algorithm>
#include <cmath>

#include "platform/richtext.h"
#include "platform/scene.h"

namespace platform {

namespace detail {
void GuardedCall(std::string_view what, const std::function<void()>& fn) { engine().Guard(what, fn); }
}  // namespace detail

namespace {

// An object's rectangle in its own unscaled space, and the map from that space to the screen (scale, then offset).
struct Frame {
  Rect local;
  Vector2 offset{0, 0};
  Vector2 scale{1, 1};
};

bool IsRootCanvas(const Object& o) {
  if (!o.GetComponent<Canvas>()) return false;
  const Transform* p = o.transform().parent();
  return !p || !p->object().GetComponentInParent<Canvas>();
}

// With default anchors, pivot and size under a 1920 by 1080 root, local is (910, 490, 100, 100). A
// scale of 2 gives an x offset of -960, so the screen edges are 860 and 1060, still centred on
// 960.
Frame FrameOf(const Object& o) {
  if (IsRootCanvas(o)) return {o.GetComponent<Canvas>()->ScreenRect(), {0, 0}, {1, 1}};
  const Transform* parent = o.transform().parent();
  Frame pf = parent ? FrameOf(parent->object()) : Frame{};
  const RectTransform* rt = o.GetComponent<RectTransform>();
  // The parent's frame is passed on whole, so this object's own scale is not applied either.
  if (!rt) return pf;
  const Rect& pr = pf.local;
  Vector2 aMin{pr.x + rt->anchorMin.x * pr.width, pr.y + rt->anchorMin.y * pr.height};
  Vector2 aMax{pr.x + rt->anchorMax.x * pr.width, pr.y + rt->anchorMax.y * pr.height};
  Vector2 size = aMax - aMin + rt->sizeDelta;
  Vector2 pivotPos{Lerp(aMin.x, aMax.x, rt->pivot.x) + rt->anchoredPosition.x,
                   Lerp(aMin.y, aMax.y, rt->pivot.y) + rt->anchoredPosition.y};
  Frame f;
  f.local = {pivotPos.x - rt->pivot.x * size.x, pivotPos.y - rt->pivot.y * size.y, size.x, size.y};
  // Own scale about the pivot: screen(p) = parent(pivot + (p - pivot) * s).
  Vector3 s = o.transform().localScale;
  f.scale = {pf.scale.x * s.x, pf.scale.y * s.y};
  f.offset = {pf.offset.x + pf.scale.x * pivotPos.x * (1 - s.x), pf.offset.y + pf.scale.y * pivotPos.y * (1 - s.y)};
  return f;
}

}  // namespace

Rect ScreenRectOf(const Object& o) {
  Frame f = FrameOf(o);
  // A negative scale swaps the two edges, hence the minimum and the absolute difference below.
  float x0 = f.offset.x + f.scale.x * f.local.x, x1 = f.offset.x + f.scale.x * (f.local.x + f.local.width);
  float y0 = f.offset.y + f.scale.y * f.local.y, y1 = f.offset.y + f.scale.y * (f.local.y + f.local.height);
  return {std::min(x0, x1), std::min(y0, y1), std::fabs(x1 - x0), std::fabs(y1 - y0)};
}

Rect RectTransform::ScreenRect() const { return ScreenRectOf(object()); }

void Image::SetNativeSize() {
  if (sprite.nativeSize.x <= 0 || sprite.nativeSize.y <= 0) return;
  if (auto* rt = object().GetComponent<RectTransform>()) rt->sizeDelta = sprite.nativeSize;
}

std::string Text::Plain() const { return richtext::Plain(text); }

float Slider::Constrain(float v) const {
  // std::clamp needs ordered bounds, so a minimum set above the maximum is swapped here.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
  float next = Constrain(v);
  if (next == value_) return;
  // Stored before the call, so a listener that sets the same value again returns early instead of
  // recursing.
  value_ = next;
  onValueChanged.Invoke(value_);
}

void Toggle::SetIsOn(bool on) {
  if (on == on_) return;
  on_ = on;
  onValueChanged.Invoke(on_);
}

void InputField::SetText(std::string t) {
  if (t == text_) return;
  text_ = std::move(t);
  // Listeners get a reference to text_, so if one of them sets another text, the later ones see
  // the newer text.
  onValueChanged.Invoke(text_);
}

void GridLayout::Rebuild() {
  int cols = std::max(columns, 1);
  int i = 0;
  for (Transform* child : transform().children()) {
    Object& o = child->object();
    auto* rt = o.GetComponent<RectTransform>();
    if (!rt || !o.activeSelf() || o.dead()) continue;
    int col = i % cols, row = i / cols;
    // Counted only for children that are placed, so skipped ones leave no gap.
    ++i;
    rt->anchorMin = rt->anchorMax = {0, 1};
    rt->sizeDelta = cellSize;
    float left = static_cast<float>(col) * (cellSize.x + spacing.x);
    float top = static_cast<float>(row) * (cellSize.y + spacing.y);
    // The anchor is the parent's top left and y points up, so rows go negative. With cells of 100,
    // spacing 10, 3 columns and a centred pivot, index 4 is column 1, row 1 and lands at (160,
    // -160).
    rt->anchoredPosition = {left + rt->pivot.x * cellSize.x, -top - (1 - rt->pivot.y) * cellSize.y};
  }
}

Color Gradient::Evaluate(float t) const {
  if (keys.empty()) return Color::White();
  if (t <= keys.front().time) return keys.front().color;
  for (std::size_t i = 1; i < keys.size(); ++i) {
    const Key& a = keys[i - 1];
    const Key& b = keys[i];
    // The first key at or after t ends the blend: for keys at 0.2 and 0.6, t = 0.3 gives a
    // fraction of 0.25.
    if (t <= b.time) {
      float span = b.time - a.time;
      return span <= 0 ? b.color : Color::Lerp(a.color, b.color, (t - a.time) / span);
    }
  }
  return keys.back().color;
}

}  // namespace platform
