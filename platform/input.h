#pragma once
// Touch input of one engine: the on-screen joystick, the look field and virtual buttons and axes by name. The front
// end and tests inject touches and presses between frames (or game code inside one); what is injected shows in the
// next frame, and "down" and "up" last exactly that frame.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/math.h"
#include "platform/scene.h"

namespace platform::input {

struct JoystickOptions {
  bool horizontal = true;  // an axis that is off always reads 0
  bool vertical = true;
  bool snapX = false;  // a snapped axis reads -1, 0 or 1
  bool snapY = false;
  float deadZone = 0;  // values this close to 0 read 0
};

enum class TouchPhase { Began, Moved, Ended };

// One finger on the screen in one frame.
struct Touch {
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  Vector2 position{};  // screen pixels of the reference screen
};

// Where the pointer cursor of a desktop build may go: anywhere, held at the window's centre, or kept inside it.
enum class CursorLockMode { None, Locked, Confined };

class InputState : public EngineSystem {
 public:
  explicit InputState(Engine& engine) : engine_(engine) {}

  // ---- the pointer cursor (state only; a phone has none to show)
  bool cursorVisible = true;
  CursorLockMode cursorLockState = CursorLockMode::None;

  // ---- joystick
  JoystickOptions joystickOptions;
  // Where the finger holds the stick, -1..1 on each axis (kept inside the unit circle); it stays until released.
  void TouchJoystick(Vector2 position);
  void ReleaseJoystick();
  bool joystickHeld() const { return stickHeld_; }
  Vector2 joystick() const;
  float horizontal() const { return joystick().x; }
  float vertical() const { return joystick().y; }

  // ---- look field
  void DragLook(Vector2 delta);
  // The drag injected since the previous frame; zero in a frame without one.
  Vector2 lookDelta() const;

  // ---- touches: those given during a frame are the next frame's
  void AddTouch(Touch touch);
  const std::vector<Touch>& touches() const;

  // ---- virtual buttons
  void Press(std::string_view name);
  void Release(std::string_view name);
  void Tap(std::string_view name) {
    Press(name);
    Release(name);
  }
  bool held(std::string_view name) const;
  bool down(std::string_view name) const;
  bool up(std::string_view name) const;

  // ---- virtual axes (0 when never set)
  void SetAxis(std::string_view name, float value);
  float axis(std::string_view name) const;

 private:
  struct Button {
    bool held = false;
    std::int64_t downStamp = -2;  // frame count when it went down
    std::int64_t upStamp = -2;
  };
  std::int64_t Now() const { return static_cast<std::int64_t>(engine_.time().frameCount()); }
  bool Visible(std::int64_t stamp) const { return stamp + 1 == Now(); }
  void SyncLook() const;

  Engine& engine_;
  bool stickHeld_ = false;
  Vector2 stick_{};
  std::map<std::string, Button, std::less<>> buttons_;
  std::map<std::string, float, std::less<>> axes_;
  // Drags gathered at one frame count, and those that the current frame shows.
  mutable Vector2 gathering_{};
  mutable std::int64_t gatherStamp_ = -2;
  mutable Vector2 shown_{};
  mutable std::int64_t shownFrame_ = -2;
  void SyncTouches() const;
  mutable std::vector<Touch> gatheringTouches_, shownTouches_;
  mutable std::int64_t touchGatherStamp_ = -2;
  mutable std::int64_t touchShownFrame_ = -2;
};

// A HUD button that drives one input name. Renaming releases the old name if this button held it; the new name is
// pressed at the next pointer down. A disabled button lets go of its name.
class VirtualButton : public Component {
 public:
  VirtualButton() = default;
  explicit VirtualButton(std::string name) : name_(std::move(name)) {}
  VirtualButton(const VirtualButton& o) : Component(o), name_(o.name_) {}

  const std::string& inputName() const { return name_; }
  void SetInputName(std::string name);
  void PointerDown();
  void PointerUp();
  bool pressed() const { return pressed_; }

  void OnDisabled() override { PointerUp(); }

 private:
  std::string name_;
  bool pressed_ = false;
};

// The current engine's input, for game code.
inline InputState& State() { return engine().GetSystem<InputState>(); }

}  // namespace platform::input
