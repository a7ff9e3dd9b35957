#pragma once
// The finger: taps that reach a control only when a player's touch would, and listings of what the screen shows,
// for tests and the terminal front end. Included by ui.h.
#include <string>
#include <vector>

#include "platform/math.h"

namespace platform {
class Object;
class Graphic;
class Text;
class Button;
class InputField;
}  // namespace platform

namespace platform::ui {

struct TapResult {
  bool clicked = false;        // a button or pointer trigger took the touch
  std::string reason;          // why not, when it did not
  Object* hit = nullptr;       // the top raycast target at the tap point
  Object* receiver = nullptr;  // the object whose button or trigger took it
  explicit operator bool() const { return clicked; }
};

// Taps the centre of the button's rectangle. Refused, with the reason, when the object is gone, inactive or has no
// enabled button; when the button or a CanvasGroup above it is not interactable; when a CanvasGroup above it has
// alpha 0 or lets touches through; when it is not under an enabled canvas, has no area or its centre is off-screen;
// when nothing of it is a raycast target there, or another raycast target is drawn above it there. Otherwise clicks
// it as TapAt would.
TapResult Tap(Object& buttonObject);

// Touches the top raycast target at the point: the nearest pointer trigger or enabled button at or above it gets
// pointer down, up and click, or the click (when interactable).
TapResult TapAt(Vector2 screenPoint);

// The top raycast target at a point of the current engine's screen, or none. Targets with alpha 0 still block.
Graphic* RaycastAt(Vector2 screenPoint);

struct TextEntry {
  Text* text;
  std::string plain;
};
struct ButtonEntry {
  Button* button;
  std::string label;  // plain text of its first text (itself or below), else its object name
  bool interactable;  // the button's and its CanvasGroups'
};

// What is shown, in drawing order (root canvas sort order, then hierarchy order): enabled widgets on active objects
// under an enabled canvas and no CanvasGroup faded to alpha 0, with an area on screen. Texts with nothing to read or
// alpha 0 are left out; buttons are listed whatever their image's alpha (an invisible tap area is still there).
std::vector<TextEntry> VisibleTexts();
std::vector<TextEntry> VisibleTexts(Object& panel);
std::vector<ButtonEntry> VisibleButtons();
std::vector<ButtonEntry> VisibleButtons(Object& panel);

struct InputEntry {
  InputField* field;
  bool interactable;  // the field's and its CanvasGroups'
};
// Input fields shown, in drawing order, by the rules of the buttons.
std::vector<InputEntry> VisibleInputFields();

// Every object drawn, back to front: root canvas sort order, then hierarchy order.
std::vector<Object*> DrawnObjects();

// One look at the whole screen, from a single walk and sort of the draw order: the listings above and raycasts
// against them, for readers that ask about many widgets of a screen that does not change meanwhile.
struct Screen {
  Screen();
  std::vector<TextEntry> texts;
  std::vector<ButtonEntry> buttons;
  std::vector<InputEntry> inputs;
  std::vector<Object*> drawn;
  Graphic* RaycastAt(Vector2 screenPoint) const;

 private:
  struct Target {
    Vector2 min, max;  // its rectangle on screen
    Graphic* graphic;
  };
  std::vector<Target> targets_;  // what takes touches, back to front
};

}  // namespace platform::ui
