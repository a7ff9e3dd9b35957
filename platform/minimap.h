#pragma once
// The minimap widget as state, and the items that put icons on it. Like real minimap kits, an item's icon object
// is made the frame after the item is enabled, so code must cope with it being missing for a frame.
#include <cstdint>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/run_state.h"
#include "platform/routine.h"
#include "platform/scene.h"

namespace platform {

enum class MinimapMode { FollowTarget, World };

class Minimap : public Component {
 public:
  bool fullScreen = false;
  MinimapMode mode = MinimapMode::FollowTarget;
  Ref<Object> target;  // followed in FollowTarget mode
  float cameraHeight = 100;
  // The world rectangle the map shows (x and z) and the map's size in map units.
  Vector2 worldMin{-500, -500};
  Vector2 worldMax{500, 500};
  Vector2 mapSize{1000, 1000};
  // Where the map content sits; in FollowTarget mode it keeps the target in the middle, each frame.
  Vector2 contentPosition{};
  float minZoom = 0.5f;
  float maxZoom = 4;
  // Where the map stands, how it is turned and how large it is while full screen (the device layout's).
  Vector3 fullMapPosition{}, fullMapRotation{};
  Vector2 fullMapSize{};

  float zoom() const { return zoom_; }
  void SetZoom(float z);
  // Map units from the map's centre; x follows world x, y follows world z.
  Vector2 WorldToMap(Vector3 world) const;
  // Moves the content by a drag, in World mode (in FollowTarget mode the target holds it).
  void DragBy(Vector2 delta);

  // The first live minimap of the current engine, or none.
  static Minimap* Main();

  void OnCreated() override;

 private:
  float zoom_ = 1;
};

// How an icon draws the eye: not at all, or pulsing.
enum class MapIconEffect { None = 0, Pulsing };

class MapItem : public Component {
 public:
  int iconSprite = 0;  // sprite index in the map atlas
  MapIconEffect iconEffect = MapIconEffect::None;
  Color color{};
  float size = 1;
  Ref<Object> target;  // whose position the icon follows; none: this object

  void ShowIcon(bool show);
  bool shown() const { return shown_; }
  // The icon object, under the minimap; none until the frame after the item is enabled.
  Object* icon() const { return run_->icon.get(); }
  Vector2 mapPosition() const;  // on the main minimap

  // Takes the icon and this item off the map now, or after every hook of this frame has run.
  void Remove();
  void RemoveAtEndOfFrame();
  bool removing() const { return run_->removing; }

  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  friend class MinimapSystem;
  Routine RemoveLater();
  Vector3 TargetPosition() const;

  bool shown_ = true;
  // Run-time state is not copied with the authored values.
  struct Run {
    Ref<Object> icon;
    std::uint64_t iconFrame = 0;  // the frame from which the icon may be made
    bool removing = false;
  };
  RunState<Run> run_;
};

// Makes due icons, keeps followed content centred, and moves icons to their targets.
class MinimapSystem final : public EngineSystem {
 public:
  explicit MinimapSystem(Engine& e) : engine_(e) {}
  int Order() const override { return 80; }
  void Advance() override;
  void Add(Minimap& m) { maps_.emplace_back(&m); }
  void Add(MapItem& i) { items_.emplace_back(&i); }
  Minimap* Main() const;

 private:
  Engine& engine_;
  std::vector<Ref<Minimap>> maps_;
  std::vector<Ref<MapItem>> items_;
};

}  // namespace platform
