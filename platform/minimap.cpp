/*
 * Keeps map icons in step with the world. Maps and items register with MinimapSystem when created;
 * its Advance scrolls the following maps, then creates and places icons on the first active map,
 * then drops dead references. Between those passes an item shows, hides or destroys its own icon
 * as its state changes.
 */
#include "platform/minimap.h"

#include <algorithm>

namespace platform {

// ---- Minimap

void Minimap::SetZoom(float z) { zoom_ = std::clamp(z, minZoom, std::max(minZoom, maxZoom)); }

// Measured from the map's centre, before zoom; world z becomes map y. With a world from 0 to 100
// and a map 200 wide, x = 75 gives (75 - 50) / 100 * 200 = 50.
Vector2 Minimap::WorldToMap(Vector3 world) const {
  Vector2 span = worldMax - worldMin;
  if (span.x <= 0 || span.y <= 0) return {};
  Vector2 centre = (worldMin + worldMax) * 0.5f;
  return {(world.x - centre.x) / span.x * mapSize.x, (world.z - centre.y) / span.y * mapSize.y};
}

// In FollowTarget mode Advance would overwrite the drag.
void Minimap::DragBy(Vector2 delta) {
  if (mode == MinimapMode::World) contentPosition += delta;
}

Minimap* Minimap::Main() { return platform::engine().GetSystem<MinimapSystem>().Main(); }

void Minimap::OnCreated() { engine().GetSystem<MinimapSystem>().Add(*this); }

// ---- MapItem

void MapItem::ShowIcon(bool show) {
  shown_ = show;
  if (Object* i = icon()) i->SetActive(show && isActiveAndEnabled());
}

Vector3 MapItem::TargetPosition() const {
  Object* t = target.get();
  return (t ? t->transform() : transform()).position();
}

Vector2 MapItem::mapPosition() const {
  Minimap* m = engine().GetSystem<MinimapSystem>().Main();
  return m ? m->WorldToMap(TargetPosition()) : Vector2{};
}

// The flag is cleared first, so an OnDisabled during destruction cannot call back in here. The
// icon is a separate object and needs its own Destroy.
void MapItem::Remove() {
  run_->removing = false;
  if (Object* i = icon()) Destroy(*i);
  Destroy(static_cast<Component&>(*this));
}

void MapItem::RemoveAtEndOfFrame() {
  if (run_->removing || destroyed()) return;
  if (!object().activeInHierarchy()) return Remove();
  run_->removing = true;
  StartRoutine(RemoveLater());
}

Routine MapItem::RemoveLater() {
  co_await EndOfFrame{};
  Remove();
}

void MapItem::OnCreated() { engine().GetSystem<MinimapSystem>().Add(*this); }

// A first icon waits for the next frame: enabled in frame 10, it is created by Advance in frame 11
// or later.
void MapItem::OnEnabled() {
  if (Object* i = icon())
    i->SetActive(shown_);
  else
    run_->iconFrame = engine().time().frameCount() + 1;
}

void MapItem::OnDisabled() {
  // Tested before the removing flag, so a component already destroyed only cleans up its icon.
  if (destroyed()) {
    if (Object* i = icon()) Destroy(*i);
  } else if (run_->removing) {
    Remove();  // deactivation stopped the end-of-frame routine
  } else if (Object* i = icon()) {
    i->SetActive(false);
  }
}

// ---- MinimapSystem

Minimap* MinimapSystem::Main() const {
  for (auto& m : maps_)
    if (Minimap* p = m.get(); p && p->isActiveAndEnabled()) return p;
  return nullptr;
}

void MinimapSystem::Advance() {
  Minimap* map = Main();
  for (std::size_t i = 0; i < maps_.size(); ++i) {
    Minimap* m = maps_[i].get();
    if (!m || !m->isActiveAndEnabled() || m->mode != MinimapMode::FollowTarget) continue;
    // Moves the content opposite to the target to centre it: map point (50, 0) at zoom 2 gives
    // (-100, 0).
    if (Object* t = m->target.get()) m->contentPosition = m->WorldToMap(t->transform().position()) * -m->zoom();
  }
  const std::uint64_t frame = engine_.time().frameCount();
  for (std::size_t i = 0; i < items_.size(); ++i) {
    MapItem* item = items_[i].get();
    if (!item || !item->isActiveAndEnabled() || item->run_->removing) continue;
    Object* icon = item->icon();
    // Without a map the icon is created unparented and stays unplaced until one is active.
    if (!icon && frame >= item->run_->iconFrame) {
      icon = &engine_.CreateObject(item->object().name + " icon", map ? &map->transform() : nullptr);
      icon->SetActive(item->shown_);
      item->run_->icon = icon;
    }
    if (icon && map) {
      Vector2 p = map->WorldToMap(item->TargetPosition());
      icon->transform().localPosition = {p.x, p.y, 0};
    }
  }
  std::erase_if(maps_, [](const Ref<Minimap>& r) { return !r; });
  std::erase_if(items_, [](const Ref<MapItem>& r) { return !r; });
}

}  // namespace platform
