/*
 * Creates the widget objects that scene builders assemble into a screen. Each creating function
 * makes an object, under its parent except for a root canvas, adds its components and returns a
 * reference, so that the result can be the parent of the next call. The anchors set here decide
 * what Column does later: it moves children with a point anchor and passes over stretched ones, so
 * it has to run after the children were added.
 */
#include "scenes/ui_builder.h"

namespace build {

namespace {
// Anchors in opposite corners with a zero size delta make the rectangle follow its parent's at any
// size.
platform::RectTransform& Stretch(Object& o) {
  auto& rt = o.AddComponent<platform::RectTransform>();
  rt.anchorMin = {0, 0};
  rt.anchorMax = {1, 1};
  rt.sizeDelta = {0, 0};
  return rt;
}
}  // namespace

Object& Canvas(Engine& e, std::string name, int sortOrder) {
  Object& o = e.CreateObject(std::move(name));
  auto& c = o.AddComponent<platform::Canvas>();
  c.sortOrder = sortOrder;
  return o;
}

Object& Panel(Engine& e, std::string name, Object& parent, bool active) {
  Object& o = e.CreateObject(std::move(name), &parent.transform());
  Stretch(o);
  auto& img = o.AddComponent<platform::Image>();
  img.color = platform::Color(0.08f, 0.08f, 0.1f, 0.95f);
  o.SetActive(active);
  return o;
}

Object& Group(Engine& e, std::string name, Object& parent, bool active) {
  Object& o = e.CreateObject(std::move(name), &parent.transform());
  Stretch(o);
  o.SetActive(active);
  return o;
}

Object& Label(Engine& e, std::string name, Object& parent, std::string text) {
  Object& o = e.CreateObject(std::move(name), &parent.transform());
  auto& rt = o.AddComponent<platform::RectTransform>();
  rt.sizeDelta = {1600, 70};
  o.AddComponent<platform::Text>(std::move(text));
  return o;
}

Object& Picture(Engine& e, std::string name, Object& parent, std::string sprite) {
  Object& o = e.CreateObject(std::move(name), &parent.transform());
  auto& rt = o.AddComponent<platform::RectTransform>();
  rt.sizeDelta = {80, 80};
  auto& img = o.AddComponent<platform::Image>();
  img.sprite = platform::Sprite::Named(std::move(sprite));
  // A picture lets touches through, so one laid over a button does not block its taps.
  img.raycastTarget = false;
  return o;
}

Object& Button(Engine& e, std::string name, Object& parent, std::string label, std::function<void()> onClick,
               std::string bind) {
  Object& o = e.CreateObject(std::move(name), &parent.transform());
  auto& rt = o.AddComponent<platform::RectTransform>();
  rt.sizeDelta = {520, 80};
  o.AddComponent<platform::Image>();
  auto& b = o.AddComponent<platform::Button>();
  // An empty handler binds nothing. The fallback name is read from the object, because `name` was
  // already moved into it above.
  if (onClick) b.onClick.BindInScene(std::move(onClick), bind.empty() ? o.name : std::move(bind));
  Object& text = e.CreateObject("Label", &o.transform());
  Stretch(text);
  text.AddComponent<platform::Text>(std::move(label));
  return o;
}

void Column(Object& parent, float top, float step) {
  float y = top;
  for (platform::Transform* t : parent.transform().children()) {
    auto* rt = t->object().GetComponent<platform::RectTransform>();
    if (!rt || rt->anchorMin.x != rt->anchorMax.x) continue;  // stretched children keep their place
    rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
    rt->anchoredPosition = {0, y};
    // Only a placed child uses up a step, so skipped ones leave no gap: with the defaults the
    // first three sit at 460, 370 and 280.
    y -= step;
  }
}

void Place(Object& o, float x, float y, float w, float h) {
  auto* rt = o.GetComponent<platform::RectTransform>();
  if (!rt) rt = &o.AddComponent<platform::RectTransform>();
  rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
  rt->anchoredPosition = {x, y};
  rt->sizeDelta = {w, h};
}

}  // namespace build
