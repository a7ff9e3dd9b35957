#pragma once
// UI widgets as components: plain data with small behaviour; nothing draws. Rectangles and screen points are in the
// canvas's reference units, origin at the bottom left, y up. The tap probe and panel listings are in ui_probe.h.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"

namespace platform {

class Camera;

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  Vector2 min() const { return {x, y}; }
  Vector2 max() const { return {x + width, y + height}; }
  Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  bool HasArea() const { return width > 0 && height > 0; }
  bool Contains(Vector2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
  bool Overlaps(const Rect& o) const {
    return x < o.x + o.width && o.x < x + width && y < o.y + o.height && o.y < y + height;
  }
  bool operator==(const Rect&) const = default;
};

namespace detail {
// Runs one listener under the current engine's guard.
void GuardedCall(std::string_view what, const std::function<void()>& fn);

// The copies of listener lists that invokes walk, one per depth of invokes inside invokes: kept from one invoke to
// the next, so that invoking takes nothing from the heap. A deque, so that a deeper level leaves the others in place.
template <class T>
struct ListenerSnapshots {
  std::deque<std::vector<T>> levels;
  std::size_t depth = 0;
};
}  // namespace detail

// The listeners of a widget event. Those bound when the scene is built are kept apart from those added at run time:
// RemoveAllListeners clears only the run-time ones, and a copied widget (a template instance) keeps only the
// scene bindings, as an authored copy would.
template <class... A>
class UiEvent {
 public:
  using Fn = std::function<void(A...)>;
  using Token = std::uint64_t;

  UiEvent() = default;
  UiEvent(const UiEvent& o) : scene_(o.scene_) {}
  UiEvent& operator=(const UiEvent& o) {
    scene_ = o.scene_;
    runtime_.clear();
    return *this;
  }

  // A run-time listener; the token removes exactly this one (a std::function has no identity).
  Token AddListener(Fn fn) {
    runtime_.push_back(std::make_shared<const Listener>(Listener{++next_, "", "listener", std::move(fn)}));
    return next_;
  }
  void RemoveListener(Token token) {
    std::erase_if(runtime_, [&](const ListenerPtr& l) { return l->token == token; });
  }
  void RemoveAllListeners() { runtime_.clear(); }
  // An authored binding; the name says what it calls ("LevelManager.OnPlay") for validators and error lines.
  void BindInScene(Fn fn, std::string name) {
    std::string label = "scene listener " + name;
    scene_.push_back(std::make_shared<const Listener>(Listener{0, std::move(name), std::move(label), std::move(fn)}));
  }

  std::size_t ListenerCount() const { return runtime_.size(); }
  std::size_t SceneBindingCount() const { return scene_.size(); }
  std::vector<std::string> SceneBindingNames() const {
    std::vector<std::string> out;
    for (auto& l : scene_) out.push_back(l->name);
    return out;
  }

  // Scene bindings first, then run-time listeners, each guarded; listeners added or removed meanwhile take effect
  // at the next invoke.
  void Invoke(A... a) const {
    thread_local detail::ListenerSnapshots<ListenerPtr> snapshots;
    if (snapshots.levels.size() <= snapshots.depth) snapshots.levels.emplace_back();
    std::vector<ListenerPtr>& all = snapshots.levels[snapshots.depth];
    struct Level {
      detail::ListenerSnapshots<ListenerPtr>& s;
      std::vector<ListenerPtr>& all;
      ~Level() {
        all.clear();
        --s.depth;
      }
    } level{snapshots, all};
    ++snapshots.depth;
    all.insert(all.end(), scene_.begin(), scene_.end());
    all.insert(all.end(), runtime_.begin(), runtime_.end());
    for (const ListenerPtr& p : all) {
      const Listener& l = *p;
      detail::GuardedCall(l.label, [&] { l.fn(a...); });
    }
  }

 private:
  struct Listener {
    Token token;
    std::string name;
    std::string label;  // what an error line names
    Fn fn;
  };
  // Shared, so that an invoke's copy of the lists costs no copy of a listener.
  using ListenerPtr = std::shared_ptr<const Listener>;
  std::vector<ListenerPtr> scene_;
  std::vector<ListenerPtr> runtime_;
  Token next_ = 0;
};

// Root of a UI tree. The sort order of a root canvas orders whole trees (higher is drawn on top); a canvas nested in
// another only groups.
class Canvas : public Component {
 public:
  int sortOrder = 0;
  Vector2 referenceSize{1920, 1080};
  // The camera it is drawn through (a character shown behind the UI); none: a screen overlay.
  Ref<Camera> worldCamera;
  Rect ScreenRect() const { return {0, 0, referenceSize.x, referenceSize.y}; }
};

// Placement within the parent's rectangle (the root canvas's reference screen for a canvas's direct children).
// Scale is the object's transform scale, applied about the pivot; rotation is ignored.
class RectTransform : public Component {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition{};
  Vector2 sizeDelta{100, 100};

  // The rectangle on screen, through every parent up to the root canvas. An object with no RectTransform takes its
  // parent's rectangle.
  Rect ScreenRect() const;
  bool Contains(Vector2 screenPoint) const { return ScreenRect().Contains(screenPoint); }
};

// Screen rectangle of any object: its RectTransform's, else its parent's, up to the root canvas.
Rect ScreenRectOf(const Object& o);

// A drawable widget: colour as authored (not clamped), and whether it takes touches.
class Graphic : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = true;
  float alpha() const { return color.a; }
  void SetAlpha(float a) { color.a = a; }
};

struct Sprite {
  std::string name;       // "cash", or "<atlas>_<index>" for an atlas sprite
  std::string atlas;      // "Map Atlas 2"
  int index = -1;         // number within the atlas
  Vector2 nativeSize{};   // (0, 0): unknown
  static Sprite Named(std::string name, Vector2 nativeSize = {}) { return {std::move(name), "", -1, nativeSize}; }
  static Sprite FromAtlas(std::string atlas, int index, Vector2 nativeSize = {}) {
    return {atlas + "_" + std::to_string(index), atlas, index, nativeSize};
  }
  bool empty() const { return name.empty(); }
  bool operator==(const Sprite&) const = default;
};

class Image : public Graphic {
 public:
  Sprite sprite;
  float fillAmount() const { return fill_; }
  void SetFillAmount(float v) { fill_ = Clamp01(v); }
  // The rectangle's size becomes the sprite's native size (when known and the object has a RectTransform).
  void SetNativeSize();

 private:
  float fill_ = 1;
};

// Rich text kept exactly as written; Plain() is what a reader sees. Texts take no touches unless asked, so a label
// laid over a control does not swallow its taps.
class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }
  explicit Text(std::string t) : Text() { text = std::move(t); }
  std::string text;
  int fontSize = 36;
  void SetText(std::string t) { text = std::move(t); }
  void Append(std::string_view more) { text += more; }
  std::string Plain() const;
};

class Button : public Component {
 public:
  bool interactable = true;
  UiEvent<> onClick;
};

class Slider : public Component {
 public:
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  UiEvent<float> onValueChanged;

  float value() const { return value_; }
  // Clamps to the range (and rounds for whole numbers); notifies only when the value changes.
  void SetValue(float v);
  void SetValueWithoutNotify(float v) { value_ = Constrain(v); }

 private:
  float Constrain(float v) const;
  float value_ = 0;
};

class Toggle : public Component {
 public:
  UiEvent<bool> onValueChanged;
  bool isOn() const { return on_; }
  void SetIsOn(bool on);  // notifies when it changes
  void SetIsOnWithoutNotify(bool on) { on_ = on; }

 private:
  bool on_ = false;
};

class ScrollView : public Component {
 public:
  Ref<RectTransform> content;
  Vector2 normalizedPosition{0, 1};  // (0, 1): left and top
};

class InputField : public Component {
 public:
  bool interactable = true;
  UiEvent<const std::string&> onValueChanged;
  UiEvent<const std::string&> onEndEdit;
  const std::string& text() const { return text_; }
  void SetText(std::string t);  // notifies when it changes
  void SetTextWithoutNotify(std::string t) { text_ = std::move(t); }
  void EndEdit() { onEndEdit.Invoke(text_); }

 private:
  std::string text_;
};

struct PointerData {
  Vector2 position;  // screen point
  Vector2 delta;     // movement since the last drag event
};

class PointerTrigger : public Component {
 public:
  UiEvent<const PointerData&> onDown, onUp, onEnter, onExit, onClick, onBeginDrag, onDrag, onEndDrag;
};

// Fades, locks and lets touches through a whole subtree.
class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
};

// Places the active children with a RectTransform on a grid, row by row from the top left, only when Rebuild() is
// called, so it never fights tweens that move the cells between rebuilds.
class GridLayout : public Component {
 public:
  Vector2 cellSize{100, 100};
  Vector2 spacing{};
  int columns = 1;
  void Rebuild();
};

struct Gradient {
  struct Key {
    float time;  // 0..1, keys in rising order
    Color color;
  };
  std::vector<Key> keys;
  // Blends the neighbouring keys; before the first key its colour, after the last key its colour; white when empty.
  Color Evaluate(float t) const;
};

}  // namespace platform

#include "platform/ui_probe.h"
