/*
 * Keeps the state of a stick, look drags, touches, named buttons and named axes for others to
 * read. Drags and touches are gathered during one frame count and shown during the next; the Sync
 * methods make that switch lazily, on the first write or read of a new count. VirtualButton feeds
 * pointer events into the named buttons.
 */
#include "platform/input.h"

#include <algorithm>
#include <cmath>

namespace platform::input {
namespace {

// With a dead zone of 0.2, 0.2 gives 0, while 0.3 gives 0.3 unscaled, or 1 when snapping.
float Shape(float v, bool on, bool snap, float deadZone) {
  if (!on || std::fabs(v) <= deadZone) return 0;
  if (snap) return v > 0 ? 1.0f : -1.0f;
  return v;
}

}  // namespace

void InputState::TouchJoystick(Vector2 position) {
  float len = position.Length();
  // Limits the stick to the unit circle: (3, 4) has length 5 and becomes (0.6, 0.8).
  stick_ = len > 1 ? position / len : position;
  stickHeld_ = true;
}

void InputState::ReleaseJoystick() {
  stick_ = {};
  stickHeld_ = false;
}

Vector2 InputState::joystick() const {
  const JoystickOptions& o = joystickOptions;
  return {Shape(stick_.x, o.horizontal, o.snapX, o.deadZone), Shape(stick_.y, o.vertical, o.snapY, o.deadZone)};
}

// Drags gathered at frame count F become the drag of frame F + 1; anything older is gone.
void InputState::SyncLook() const {
  std::int64_t now = Now();
  if (gatherStamp_ < now) {
    // Drags of count 7 are shown if the first call after them comes at 8; if it comes at 9 they
    // are dropped.
    if (gatherStamp_ + 1 == now) {
      shown_ = gathering_;
      shownFrame_ = now;
    }
    gathering_ = {};
    gatherStamp_ = now;
  }
}

void InputState::DragLook(Vector2 delta) {
  SyncLook();
  gathering_ += delta;
}

Vector2 InputState::lookDelta() const {
  SyncLook();
  return shownFrame_ == Now() ? shown_ : Vector2{};
}

void InputState::SyncTouches() const {
  std::int64_t now = Now();
  if (touchGatherStamp_ < now) {
    if (touchGatherStamp_ + 1 == now) {
      // Swapping reuses both buffers; the old list that comes back is cleared below.
      shownTouches_.swap(gatheringTouches_);
      touchShownFrame_ = now;
    }
    gatheringTouches_.clear();
    touchGatherStamp_ = now;
  }
}

void InputState::AddTouch(Touch touch) {
  SyncTouches();
  gatheringTouches_.push_back(touch);
}

const std::vector<Touch>& InputState::touches() const {
  // Gives the returned reference something lasting to point to when there is nothing to show.
  static const std::vector<Touch> kNone;
  SyncTouches();
  return touchShownFrame_ == Now() ? shownTouches_ : kNone;
}

void InputState::Press(std::string_view name) {
  auto it = buttons_.find(name);
  if (it == buttons_.end()) it = buttons_.emplace(std::string(name), Button{}).first;
  // A repeated Press while held keeps the first stamp, so it does not count as a new press.
  if (it->second.held) return;
  it->second.held = true;
  it->second.downStamp = Now();
}

void InputState::Release(std::string_view name) {
  auto it = buttons_.find(name);
  if (it == buttons_.end() || !it->second.held) return;
  it->second.held = false;
  it->second.upStamp = Now();
}

bool InputState::held(std::string_view name) const {
  auto it = buttons_.find(name);
  return it != buttons_.end() && it->second.held;
}

bool InputState::down(std::string_view name) const {
  // Looks at the stamp and not at held, so a quick release does not hide the press.
  auto it = buttons_.find(name);
  return it != buttons_.end() && Visible(it->second.downStamp);
}

bool InputState::up(std::string_view name) const {
  auto it = buttons_.find(name);
  return it != buttons_.end() && Visible(it->second.upStamp);
}

void InputState::SetAxis(std::string_view name, float value) {
  auto it = axes_.find(name);
  if (it == axes_.end())
    axes_.emplace(std::string(name), value);
  else
    it->second = value;
}

float InputState::axis(std::string_view name) const {
  auto it = axes_.find(name);
  return it == axes_.end() ? 0.0f : it->second;
}

void VirtualButton::SetInputName(std::string name) {
  if (name == name_) return;
  // Releases under the old name first; otherwise that button would stay held.
  PointerUp();
  name_ = std::move(name);
}

void VirtualButton::PointerDown() {
  if (pressed_ || name_.empty() || !isActiveAndEnabled()) return;
  pressed_ = true;
  engine().GetSystem<InputState>().Press(name_);
}

// Does not ask whether the component is still active, so a press can end after it was disabled.
void VirtualButton::PointerUp() {
  if (!pressed_) return;
  pressed_ = false;
  engine().GetSystem<InputState>().Release(name_);
}

}  // namespace platform::input
