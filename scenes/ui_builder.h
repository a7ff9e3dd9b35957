#pragma once
// Small helpers that scene builders use to lay out widget trees.
#include <functional>
#include <string>

#include "platform/scene.h"
#include "platform/ui.h"

namespace build {

using platform::Engine;
using platform::Object;

// A root canvas of the reference screen (1920 x 1080); a higher sort order draws on top.
Object& Canvas(Engine& e, std::string name, int sortOrder = 0);
// Fills its parent; with a background image that takes touches, so what lies below cannot be tapped.
Object& Panel(Engine& e, std::string name, Object& parent, bool active = true);
// Fills its parent and takes no touches: a container.
Object& Group(Engine& e, std::string name, Object& parent, bool active = true);
Object& Label(Engine& e, std::string name, Object& parent, std::string text);
Object& Picture(Engine& e, std::string name, Object& parent, std::string sprite);
// A button with an image and a label child; `bind` names what the authored binding calls.
Object& Button(Engine& e, std::string name, Object& parent, std::string label, std::function<void()> onClick = {},
               std::string bind = {});
// Lays the children that have a rectangle out in a column from the top of the parent, `step` apart.
void Column(Object& parent, float top = 460, float step = 90);
// Places one object in its parent's rectangle, centred at (x, y) from the centre, of size (w, h).
void Place(Object& o, float x, float y, float w, float h);
// Place, handing the object back so a builder can create, place and keep it in one line.
inline Object& At(Object& o, float x, float y, float w, float h) {
  Place(o, x, y, w, h);
  return o;
}

}  // namespace build
