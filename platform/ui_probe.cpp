/*
 * Works out what is visible and what a touch would reach, without drawing anything. A walk over
 * the active objects carries canvas and CanvasGroup state down the tree and yields a list of nodes
 * sorted back to front; hit tests read it from the end, listings from the start. Tap aims at one
 * object and explains why it cannot be pressed, while TapAt starts from a point; both finish in
 * Deliver, which runs the listeners. Screen takes its lists and touch targets from a single walk,
 * so it describes the moment it was built.
 */
#include "platform/ui_probe.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "platform/scene.h"
#include "platform/ui.h"

namespace platform::ui {
namespace {

// What the objects above a widget do to it.
struct Context {
  const Object* canvas = nullptr;       // the root canvas
  const Object* hiddenBy = nullptr;     // a disabled canvas above
  int sortOrder = 0;
  float alpha = 1;                      // product of the CanvasGroup alphas
  const Object* locked = nullptr;       // first CanvasGroup above that is not interactable
  const Object* faded = nullptr;        // first CanvasGroup above with alpha 0
  const Object* passThrough = nullptr;  // first CanvasGroup above that lets touches through
  bool drawn() const { return canvas && !hiddenBy; }
};

// Must be applied from the root downwards: the first canvas met becomes the root, and the locked,
// faded and passThrough fields keep the outermost cause. The object's own components count as well
// as those above it.
void Apply(Context& c, const Object& o) {
  if (auto* cv = o.GetComponent<Canvas>()) {
    if (!c.canvas) {
      c.canvas = &o;
      c.sortOrder = cv->sortOrder;
    }
    // A nested canvas leaves the sort order alone, but when disabled it still hides its subtree.
    if (!cv->enabled() && !c.hiddenBy) c.hiddenBy = &o;
  }
  if (auto* g = o.GetComponent<CanvasGroup>(); g && g->enabled()) {
    // Nested groups multiply: 0.5 inside 0.5 gives 0.25.
    c.alpha *= g->alpha;
    if (!g->interactable && !c.locked) c.locked = &o;
    if (g->alpha <= 0 && !c.faded) c.faded = &o;
    if (!g->blocksRaycasts && !c.passThrough) c.passThrough = &o;
  }
}

Context ContextOf(const Object& o) {
  std::vector<const Object*> chain;
  for (const Transform* t = &o.transform(); t; t = t->parent()) chain.push_back(&t->object());
  Context c;
  // The chain was gathered from the object upwards, so it is read in reverse to start at the root.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) Apply(c, **it);
  return c;
}

struct Node {
  Object* obj;
  Context ctx;
};

// The context is taken by value, so what one child adds does not leak into its siblings. An
// inactive object ends the walk for its whole subtree.
void Collect(Object& o, Context ctx, std::vector<Node>& out) {
  if (!o.activeInHierarchy()) return;
  Apply(ctx, o);
  // Objects outside a canvas are left out but still descended into, since a canvas may sit further
  // down.
  if (ctx.drawn()) out.push_back({&o, ctx});
  for (Transform* child : o.transform().children()) Collect(child->object(), ctx, out);
}

// Objects drawn, back to front: root canvas sort order, then hierarchy order.
std::vector<Node> DrawOrder(Object* panel, Engine& e = engine()) {
  std::vector<Node> out;
  if (panel) {
    const Transform* p = panel->transform().parent();
    // A panel inherits the state of its ancestors, so a faded group or disabled canvas above it
    // still counts.
    Collect(*panel, p ? ContextOf(p->object()) : Context{}, out);
  } else {
    for (Object* root : e.Roots(true)) Collect(*root, Context{}, out);
  }
  // The sort must be stable: within one sort order, parents stay before their children and earlier
  // siblings before later ones, which is what puts later ones on top.
  std::stable_sort(out.begin(), out.end(), [](const Node& a, const Node& b) { return a.ctx.sortOrder < b.ctx.sortOrder; });
  return out;
}

// Alpha is not considered here, so a fully transparent graphic still catches touches.
bool TakesTouchAt(const Node& n, Vector2 p) {
  if (n.ctx.passThrough) return false;
  bool target = false;
  for (Graphic* g : n.obj->GetComponents<Graphic>())
    if (g->raycastTarget && g->isActiveAndEnabled()) target = true;
  if (!target) return false;
  Rect r = ScreenRectOf(*n.obj);
  return r.HasArea() && r.Contains(p);
}

// The result points into the given list and is valid only as long as that list is.
const Node* TopTarget(const std::vector<Node>& nodes, Vector2 p) {
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
    if (TakesTouchAt(*it, p)) return &*it;
  return nullptr;
}

// Touches go to the nearest enabled button or pointer trigger at or above the object hit.
Object* ReceiverOf(Object& hit) {
  for (Transform* t = &hit.transform(); t; t = t->parent()) {
    Object& o = t->object();
    auto* b = o.GetComponent<Button>();
    auto* p = o.GetComponent<PointerTrigger>();
    // Interactability is not checked, so a button that is enabled but not interactable still
    // receives the touch and keeps it from a parent button.
    if ((b && b->isActiveAndEnabled()) || (p && p->isActiveAndEnabled())) return &o;
  }
  return nullptr;
}

std::string PathOf(const Object& o) {
  std::string path = o.name;
  for (const Transform* t = o.transform().parent(); t; t = t->parent()) path = t->object().name + "/" + path;
  return path;
}

std::string PointText(Vector2 p) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "(%.0f, %.0f)", p.x, p.y);
  return buf;
}

void Deliver(Object& receiver, Vector2 p, TapResult& r) {
  r.receiver = &receiver;
  // Listeners may destroy the receiver, so the components are held through Ref and tested again
  // between calls.
  Ref<PointerTrigger> trigger(receiver.GetComponent<PointerTrigger>());
  Ref<Button> button(receiver.GetComponent<Button>());
  if (trigger && trigger->isActiveAndEnabled()) {
    PointerData d{p, {}};
    trigger->onDown.Invoke(d);
    // Only existence is tested again: once down is delivered, up and click follow even if a
    // listener disables the trigger.
    if (trigger) trigger->onUp.Invoke(d);
    if (trigger) trigger->onClick.Invoke(d);
    r.clicked = true;
  }
  if (!button || !button->isActiveAndEnabled()) return;
  // Read after the trigger's listeners have run, so a group they have just locked stops the
  // button's click.
  Context ctx = ContextOf(receiver);
  if (button->interactable && !ctx.locked) {
    button->onClick.Invoke();
    r.clicked = true;
  } else if (!r.clicked) {
    r.reason = "'" + PathOf(receiver) + "' is not interactable";
  }
}

bool OnScreen(const Node& n) {
  Rect r = ScreenRectOf(*n.obj);
  // The canvas pointer is never null here, because Collect keeps only nodes that are drawn under
  // one.
  return r.HasArea() && r.Overlaps(n.ctx.canvas->GetComponent<Canvas>()->ScreenRect());
}

std::string Trimmed(std::string s) {
  for (char& c : s)
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
  // std::isspace is undefined for negative values, which a plain char can hold, hence the cast.
  auto notSpace = [](char c) { return !std::isspace(static_cast<unsigned char>(c)); };
  s.erase(s.begin(), std::find_if(s.begin(), s.end(), notSpace));
  // base() turns the reverse iterator into the position just after the last non-space character.
  s.erase(std::find_if(s.rbegin(), s.rend(), notSpace).base(), s.end());
  return s;
}

bool Blank(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
}

std::vector<TextEntry> TextsOf(const std::vector<Node>& nodes) {
  std::vector<TextEntry> out;
  for (const Node& n : nodes) {
    if (n.ctx.alpha <= 0 || !OnScreen(n)) continue;
    for (Text* t : n.obj->GetComponents<Text>()) {
      if (!t->isActiveAndEnabled() || t->color.a <= 0) continue;
      std::string plain = t->Plain();
      // Tested on the plain form, so a text of nothing but tags and spaces is not listed.
      if (!Blank(plain)) out.push_back({t, std::move(plain)});
    }
  }
  return out;
}

// The first active text in the subtree that is not blank gives the label; the object's name is the
// fallback.
std::string LabelOf(const Object& o) {
  for (Text* t : o.GetComponentsInChildren<Text>())
    if (t->isActiveAndEnabled())
      if (std::string label = Trimmed(t->Plain()); !label.empty()) return label;
  return o.name;
}

std::vector<ButtonEntry> ButtonsOf(const std::vector<Node>& nodes) {
  std::vector<ButtonEntry> out;
  for (const Node& n : nodes) {
    auto* b = n.obj->GetComponent<Button>();
    if (!b || !b->isActiveAndEnabled() || n.ctx.alpha <= 0 || !OnScreen(n)) continue;
    // A locked button is still listed, with its flag false, because it can be seen.
    out.push_back({b, LabelOf(*n.obj), b->interactable && !n.ctx.locked});
  }
  return out;
}

std::vector<InputEntry> InputsOf(const std::vector<Node>& nodes) {
  std::vector<InputEntry> out;
  for (const Node& n : nodes) {
    auto* f = n.obj->GetComponent<InputField>();
    if (!f || !f->isActiveAndEnabled() || n.ctx.alpha <= 0 || !OnScreen(n)) continue;
    out.push_back({f, f->interactable && !n.ctx.locked});
  }
  return out;
}

}  // namespace

// The object's own state is checked first, then its groups and canvas, then its place on screen,
// so the reason names the first obstacle in that order. The object needs an enabled button; a
// pointer trigger alone is not enough.
TapResult Tap(Object& o) {
  TapResult r;
  auto fail = [&](const std::string& why) {
    r.reason = "'" + PathOf(o) + "' " + why;
    return r;
  };
  if (o.dead()) return fail("is destroyed");
  if (!o.activeInHierarchy()) {
    if (!o.activeSelf()) return fail("is inactive");
    // The object itself is active here, so the walk looks for the nearest inactive ancestor to
    // name.
    const Transform* t = o.transform().parent();
    while (t && t->object().activeSelf()) t = t->parent();
    return fail("is hidden: '" + (t ? PathOf(t->object()) : std::string("?")) + "' is inactive");
  }
  auto* button = o.GetComponent<Button>();
  if (!button) return fail("has no button");
  if (!button->enabled()) return fail("has its button disabled");
  if (!button->interactable) return fail("is not interactable");
  Context ctx = ContextOf(o);
  if (ctx.locked) return fail("is not interactable: the CanvasGroup of '" + PathOf(*ctx.locked) + "' is not");
  if (ctx.faded) return fail("is hidden: the CanvasGroup of '" + PathOf(*ctx.faded) + "' has alpha 0");
  if (ctx.passThrough)
    return fail("takes no touches: the CanvasGroup of '" + PathOf(*ctx.passThrough) + "' lets them through");
  if (!ctx.canvas) return fail("is not under a canvas");
  if (ctx.hiddenBy) return fail("is hidden: the canvas of '" + PathOf(*ctx.hiddenBy) + "' is disabled");
  Rect rect = ScreenRectOf(o);
  if (!rect.HasArea()) return fail("has no area on screen");
  // Only the centre is tried, so a button covered there fails even if its edges are free.
  Vector2 p = rect.center();
  if (!ctx.canvas->GetComponent<Canvas>()->ScreenRect().Contains(p)) return fail("is off-screen, centre at " + PointText(p));

  auto nodes = DrawOrder(nullptr, o.engine());
  const Node* top = TopTarget(nodes, p);
  // Set before the checks below, so a failed result still tells what was hit.
  r.hit = top ? top->obj : nullptr;
  // The hit may be a child graphic such as a label; what matters is that its touches arrive at
  // this object.
  if (!top || ReceiverOf(*top->obj) != &o) {
    // Tells a button with nothing to touch at that point from one that is covered. When own is
    // true some node takes the touch, so top is not null in the second message.
    bool own = std::any_of(nodes.begin(), nodes.end(), [&](const Node& n) {
      return n.obj->transform().IsChildOf(o.transform()) && TakesTouchAt(n, p);
    });
    if (!own) return fail("has no raycast target at its centre " + PointText(p));
    return fail("is covered by '" + PathOf(*top->obj) + "' at " + PointText(p));
  }
  Deliver(o, p, r);
  return r;
}

TapResult TapAt(Vector2 p) {
  TapResult r;
  auto nodes = DrawOrder(nullptr);
  const Node* top = TopTarget(nodes, p);
  if (!top) {
    r.reason = "nothing takes touches at " + PointText(p);
    return r;
  }
  r.hit = top->obj;
  Object* receiver = ReceiverOf(*top->obj);
  if (!receiver) {
    r.reason = "'" + PathOf(*top->obj) + "' at " + PointText(p) + " has no button or pointer trigger";
    return r;
  }
  Deliver(*receiver, p, r);
  return r;
}

Graphic* TargetGraphic(const Node* top) {
  if (!top) return nullptr;
  for (Graphic* g : top->obj->GetComponents<Graphic>())
    if (g->raycastTarget && g->isActiveAndEnabled()) return g;
  return nullptr;
}

// The node list lives until the end of the full expression, and the returned graphic belongs to
// its object, not to the list.
Graphic* RaycastAt(Vector2 p) { return TargetGraphic(TopTarget(DrawOrder(nullptr), p)); }

std::vector<TextEntry> VisibleTexts() { return TextsOf(DrawOrder(nullptr)); }
std::vector<TextEntry> VisibleTexts(Object& panel) { return TextsOf(DrawOrder(&panel)); }
std::vector<ButtonEntry> VisibleButtons() { return ButtonsOf(DrawOrder(nullptr)); }
std::vector<ButtonEntry> VisibleButtons(Object& panel) { return ButtonsOf(DrawOrder(&panel)); }
std::vector<InputEntry> VisibleInputFields() { return InputsOf(DrawOrder(nullptr)); }

std::vector<Object*> DrawnObjects() {
  std::vector<Object*> out;
  for (const Node& n : DrawOrder(nullptr)) out.push_back(n.obj);
  return out;
}

Screen::Screen() {
  std::vector<Node> nodes = DrawOrder(nullptr);
  texts = TextsOf(nodes);
  buttons = ButtonsOf(nodes);
  inputs = InputsOf(nodes);
  for (const Node& n : nodes) {
    drawn.push_back(n.obj);
    // The same filters as in TakesTouchAt, applied once, leave only rectangles to compare in later
    // raycasts.
    if (n.ctx.passThrough) continue;
    Rect r = ScreenRectOf(*n.obj);
    if (Graphic* g = TargetGraphic(&n); g && r.HasArea()) targets_.push_back({r.min(), r.max(), g});
  }
}

Graphic* Screen::RaycastAt(Vector2 p) const {
  // Targets were stored back to front, so the reverse walk finds the topmost first; edges count as
  // inside.
  for (auto it = targets_.rbegin(); it != targets_.rend(); ++it)
    if (p.x >= it->min.x && p.y >= it->min.y && p.x <= it->max.x && p.y <= it->max.y) return it->graphic;
  return nullptr;
}

}  // namespace platform::ui
