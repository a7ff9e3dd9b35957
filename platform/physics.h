#pragma once
// Colliders, rigid bodies, trigger and collision callbacks, ray casts and overlaps: a small, deterministic stand-in
// for a physics engine. Shapes are spheres, boxes and capsules; the ground is flat at PhysicsWorld::groundHeight;
// solid colliders block movers (rigid bodies, the player body, bikes) axis by axis.
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "platform/object.h"
#include "platform/run_state.h"
#include "platform/scene.h"

namespace platform {

// A set of object layers, one bit per layer (0..31).
using LayerMask = std::uint32_t;
constexpr LayerMask kAllLayers = ~LayerMask{0};
constexpr LayerMask LayerBit(int layer) { return (layer >= 0 && layer < 32) ? (LayerMask{1} << layer) : 0; }
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Whether a query sees trigger volumes.
enum class TriggerMode { Ignore, Collide };

struct Bounds {
  Vector3 min{}, max{};
  Vector3 center() const { return (min + max) * 0.5f; }
  Vector3 size() const { return max - min; }
  bool Intersects(const Bounds& o) const {
    return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y && min.z <= o.max.z &&
           max.z >= o.min.z;
  }
  bool Contains(Vector3 p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
  }
};

// A collider's shape in world space: a capsule (a segment with a radius; a sphere when both ends meet) or an
// oriented box.
struct WorldShape {
  enum class Kind { Capsule, Box };
  Kind kind = Kind::Capsule;
  Vector3 a{}, b{};      // capsule segment
  float radius = 0;      // capsule
  Vector3 center{};      // box centre (capsule: the middle of the segment)
  Vector3 half{};        // box half extents along its own axes
  Quaternion rotation{};  // box
  Bounds bounds() const;
  WorldShape Translated(Vector3 d) const;
  Vector3 ClosestPoint(Vector3 p) const;
  // Overlap, with the surfaces allowed a gap of up to `skin`.
  bool Overlaps(const WorldShape& o, float skin = 0) const;
  // First entry of a ray (unit direction) into the shape within maxDistance; a ray that starts inside finds none.
  bool Raycast(Vector3 origin, Vector3 dir, float maxDistance, float& distance, Vector3& normal) const;
};

class Rigidbody;
class PhysicsWorld;

namespace detail {
// Counts every change of a rigid body's enabled state; with the lookup version it dates a collider's cached body.
inline std::uint64_t bodyVersion = 0;
}  // namespace detail

// Base of the collider shapes. Enabled colliders on active objects take part in callbacks and queries; the layer
// and tag are the object's.
// Tells the physics world that a collider's shape value was written.
struct ShapeHook {
  void operator()() const;
};
template <class T>
using ShapeValue = Watched<T, ShapeHook>;

class Collider : public Component {
 public:
  ShapeValue<bool> isTrigger{ShapeHook{}, false};
  ShapeValue<Vector3> center{ShapeHook{}};  // local offset from the object's pivot
  // The layers of the colliders it meets in contacts and trigger volumes (both sides must accept); queries see it
  // whatever this says. A wide volume that watches for one kind of body meets only its layer.
  LayerMask contactLayers = kAllLayers;

  virtual WorldShape shape() const = 0;
  Bounds bounds() const { return shape().bounds(); }
  Vector3 ClosestPoint(Vector3 p) const { return shape().ClosestPoint(p); }
  // The nearest enabled rigid body on this object or a parent.
  Rigidbody* attachedRigidbody() const {
    const BodyCache& k = *bodyCache_;
    if (k.valid && k.lookupVersion == LookupVersion() && k.bodyVersion == detail::bodyVersion) return k.body;
    return LookUpBody();
  }

  void OnEnabled() final;
  void OnDisabled() final;
  void OnDestroyed() final;

 protected:
  // The authored values the shape is made from, besides the transforms: the world's cache compares them.
  struct ShapeInputs {
    Vector3 center{}, size{};
    float radius = 0, height = 0;
    int direction = 0;
    bool operator==(const ShapeInputs&) const = default;
  };
  virtual ShapeInputs shapeInputs() const = 0;

 private:
  friend class PhysicsWorld;
  // The collider's place in the world's table of cached shapes while it takes part.
  struct Slot {
    int index = -1;
  };
  // The attached body as last looked up, with the versions it was looked up at.
  struct BodyCache {
    Rigidbody* body = nullptr;
    std::uint64_t lookupVersion = 0, bodyVersion = 0;
    bool valid = false;
  };
  RunState<bool> registered_;
  RunState<Slot> slot_;
  // How many ignored pairs name it (more, never fewer, once a partner was destroyed): most colliders are in none.
  mutable RunState<int> ignoredPairs_;
  mutable RunState<BodyCache> bodyCache_;
  Rigidbody* LookUpBody() const;
};

class SphereCollider : public Collider {
 public:
  ShapeValue<float> radius{ShapeHook{}, 0.5f};
  WorldShape shape() const override;

 protected:
  ShapeInputs shapeInputs() const override { return {center, {}, radius, 0, 0}; }
};

class BoxCollider : public Collider {
 public:
  ShapeValue<Vector3> size{ShapeHook{}, 1.0f, 1.0f, 1.0f};
  WorldShape shape() const override;

 protected:
  ShapeInputs shapeInputs() const override { return {center, size, 0, 0, 0}; }
};

class CapsuleCollider : public Collider {
 public:
  ShapeValue<float> radius{ShapeHook{}, 0.5f};
  ShapeValue<float> height{ShapeHook{}, 2.0f};  // end to end, caps included
  ShapeValue<int> direction{ShapeHook{}, 1};    // the local axis it stands along: 0 x, 1 y, 2 z
  WorldShape shape() const override;

 protected:
  ShapeInputs shapeInputs() const override { return {center, {}, radius, height, direction}; }
};

enum class ForceMode { Force, Impulse, VelocityChange };

// A body the world moves (unless kinematic). Kinematic bodies are moved by their owners (agents, the player body,
// bikes), which write the velocity they move at so that contacts report a relative speed.
// How a body is kept from passing through thin colliders at speed; the stand-in steps every mode alike.
enum class CollisionDetectionMode { Discrete, Continuous, ContinuousDynamic, ContinuousSpeculative };

class Rigidbody : public Component {
 public:
  float mass = 1;
  CollisionDetectionMode collisionDetectionMode = CollisionDetectionMode::Discrete;
  bool isKinematic = false;
  bool useGravity = true;
  bool freezeRotation = false;
  Vector3 velocity{};
  Vector3 angularVelocity{};  // a rotation vector: its axis, and its length in degrees per second

  // Force: applied over the next fixed step; Impulse and VelocityChange: at once. Ignored when kinematic.
  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
  Vector3 position() const { return transform().position(); }

  void OnEnabled() final;
  void OnDisabled() final;

 private:
  friend class PhysicsWorld;
  struct Run {
    bool registered = false;
    Vector3 force{};
    bool hasImpact = false;  // blocked since the last fixed step: contacts report the speed before the block
    Vector3 impactVelocity{};
  };
  RunState<Run> run_;
};

// A rag-doll switch: while off, the bodies of the limbs (rigid bodies below this object) are kinematic.
class Ragdoll : public Component {
 public:
  bool isOn() const { return on_; }
  void SetOn(bool on);
  void OnCreated() override { SetOn(on_); }

 private:
  bool on_ = false;
};

struct Collision {
  Collider* collider = nullptr;      // the other collider
  Collider* thisCollider = nullptr;  // the receiver's own collider
  Vector3 relativeVelocity{};        // the other's velocity minus this one's
  float relativeSpeed = 0;
  Vector3 contactPoint{};
  Object& object() const { return collider->object(); }
  Rigidbody* rigidbody() const { return collider->attachedRigidbody(); }
};

// Query results point at colliders that stay valid until the end of the frame.
struct RaycastHit {
  Collider* collider = nullptr;
  Vector3 point{};
  float distance = 0;
  Vector3 normal{};
  Object& object() const { return collider->object(); }
  Rigidbody* rigidbody() const { return collider->attachedRigidbody(); }
};

struct MoveResult {
  Vector3 moved{};
  bool blockedX = false, blockedY = false, blockedZ = false;
  bool grounded = false;  // stopped while moving down, by the ground or by a solid below
  bool blockedHorizontally() const { return blockedX || blockedZ; }
};

// The physics of one engine. Each fixed step integrates the non-kinematic bodies and then reports, in the order of
// the colliders' creation, first every exit and then every enter and stay, to the enabled components of both
// objects (and of the rigid body's object when the collider is on a child). Trigger callbacks fire for a trigger
// overlapping any other collider; collision callbacks for two touching solid colliders when at least one has a rigid
// body. Colliders of one rigid body never meet, nor, without bodies, colliders above and below each other in one
// hierarchy. A collider that is disabled, deactivated or destroyed exits its contacts at once (a destroyed object's own
// components, already disabled, receive nothing).
class PhysicsWorld : public EngineSystem {
 public:
  explicit PhysicsWorld(Engine& engine) : engine_(engine) {}
  int Order() const override { return -30; }

  Vector3 gravity{0, -9.81f, 0};
  float groundHeight = 0;

  std::optional<RaycastHit> Raycast(Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
                                    LayerMask mask = kAllLayers, TriggerMode triggers = TriggerMode::Collide) const;
  // Every hit, nearest first (equal distances in creation order).
  std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
                                     LayerMask mask = kAllLayers, TriggerMode triggers = TriggerMode::Collide) const;
  void RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask, TriggerMode triggers,
                  std::vector<RaycastHit>& out) const;
  // Colliders touching the sphere, in creation order.
  std::vector<Collider*> OverlapSphere(Vector3 center, float radius, LayerMask mask = kAllLayers,
                                       TriggerMode triggers = TriggerMode::Collide) const;
  void OverlapSphere(Vector3 center, float radius, LayerMask mask, TriggerMode triggers,
                     std::vector<Collider*>& out) const;
  void IgnoreCollision(const Collider& a, const Collider& b, bool ignore = true);
  bool IsIgnored(const Collider& a, const Collider& b) const;

  // Moves an object by delta, keeping its solid colliders out of the other solid ones and above the ground, axis by
  // axis (so a mover slides along walls). A solid it already overlaps does not hold it. When `body` is given and a
  // solid stopped it, its next contacts report the velocity it had before.
  MoveResult Move(Object& mover, Vector3 delta, Rigidbody* body = nullptr);
  // Colliders taking part now, in creation order.
  const std::vector<Collider*>& colliders() const { return colliders_; }
  bool InContact(const Collider& a, const Collider& b) const;

  void FixedStep(float dt) override;
  void OnObjectDisabled(Object& o) override;

  // Called by the colliders and bodies as they are enabled and disabled.
  void Register(Collider& c);
  void Unregister(Collider& c);
  void Register(Rigidbody& b);
  void Unregister(Rigidbody& b);
  void Forget(const Collider& c);

 private:
  enum class Kind : std::uint8_t { Trigger, Collision };
  enum class Phase : std::uint8_t { Enter, Stay, Exit };
  struct Pair {
    std::uint64_t lo = 0, hi = 0;  // collider ids, lo < hi
    Kind kind = Kind::Trigger;
    Collider* a = nullptr;  // the one with id lo
    Collider* b = nullptr;
    bool operator<(const Pair& o) const { return lo != o.lo ? lo < o.lo : hi < o.hi; }
  };
  struct Event {
    Phase phase;
    Pair pair;
    Vector3 relativeVelocity;  // b's velocity minus a's
    Vector3 point;
  };
  // ---- broad phase: every query first brings the cached shapes up to date. The engine lists the transforms written
  // since (colliders below them are looked at: their local poses up to the root compared with those the shape was
  // made from); a written shape value has every collider looked at. Colliders that kept still for a while are filed
  // in a grid of cells over the ground plane; the others are tested one by one.
  static constexpr int kMaxDepth = 4;  // a collider deeper in a hierarchy is made anew whenever it is looked at
  struct Pose {
    const Transform* transform = nullptr;
    Vector3 position{}, scale{};
    Quaternion rotation{};
  };
  struct Track {
    // What a query reads of every track it passes comes first, together.
    Bounds bounds;
    std::uint32_t stamp = 0;  // the last query that visited it, so that a query meets it once
    int gridSlot = -1;       // in the grid's still list; -1 while moving
    Collider* collider = nullptr;
    WorldShape shape;
    int depth = 0;               // of the poses below; 0: nothing cached
    std::uint64_t changedAt = 0;  // the frame its shape was last made in
    Collider::ShapeInputs inputs;
    Pose chain[kMaxDepth];
    // A moving one's still neighbours: those meeting nearBox (its box grown by a margin) in the grid's layout
    // nearLayout, with their bounds, which hold while the layout does.
    struct Near {
      Bounds bounds;
      std::uint32_t index;
    };
    std::vector<Near> near;
    Bounds nearBox;
    std::uint64_t nearLayout = ~std::uint64_t{0};
  };
  struct Grid {
    std::vector<std::uint32_t> still;     // track indices, as filed (those gone moving since are skipped)
    std::size_t left = 0;                 // filed tracks gone moving since the grid was filed
    std::vector<std::uint32_t> start;     // the items of bucket b are items[start[b] .. start[b + 1])
    std::vector<std::uint32_t> items;     // track indices
    std::vector<std::uint32_t> oversize;  // track indices of still colliders too large for cells
    std::vector<std::uint32_t> fill;      // reused while filing
    std::uint32_t mask = 0;               // bucket count - 1
    // The still ones that can meet other still ones (triggers and those with bodies), and the pairs of still ones
    // that touch but for their layers, made again when the grid, a body, a lookup, a shape value or the ignored
    // pairs changed.
    std::vector<std::uint32_t> meeting;
    std::vector<Pair> stillPairs;
    std::uint64_t meetingKey[4] = {~0ull, ~0ull, ~0ull, ~0ull};
  };
  Track& TrackOf(const Collider& c) const { return tracks_[c.slot_->index]; }
  void AddTrack(Collider& c);
  void DropTrack(Collider& c);
  void Refresh() const;
  // Makes the track's shape anew unless its inputs are those it was made from.
  void CheckTrack(Track& k) const;
  void RemakeTrack(Track& k) const;
  bool IsStill(const Track& k) const;
  // Takes a filed track out of the grid's use, as one that moves.
  void Unfile(Track& k) const;
  // Every hit of a ray on the cached shapes as they stand.
  void QueryRay(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask, TriggerMode triggers,
                std::vector<RaycastHit>& out) const;
  void RebuildGrid() const;
  // Calls visit(Track&) for each taking-part collider on the transform and below it.
  template <class F>
  void ForEachTrackBelow(Transform& t, F&& visit) const;
  // Calls visit(Track&) once for each taking-part collider whose cached bounds meet the box (only the still ones
  // unless withMoving).
  template <class F>
  void ForEachNear(const Bounds& box, F&& visit, bool withMoving = true) const;
  // ForEachNear(box, visit, false) for a moving track's box, from its list of still neighbours.
  template <class F>
  void ForEachStillNear(Track& k, const Bounds& box, F&& visit) const;
  // Whether two colliders touch, their layers aside (out: the pair); Consider also asks the layers and files it.
  bool Touching(Track& a, Track& b, Pair& out) const;
  static bool LayersMeet(const Collider& a, const Collider& b);
  void Consider(Track& a, Track& b);

  void Integrate(float dt);
  void Detect();
  // `current`: the pair is known to be in pairs_ still, as it is while no callback of the step ended a contact.
  void Deliver(const Event& e, bool current = false);
  void DeliverSide(Collider& self, Rigidbody* selfBody, Collider& other, const Event& e, bool sideA);
  void ExitPairsOf(const std::vector<Collider*>& gone);
  bool Accepts(const Collider& c, LayerMask mask, TriggerMode triggers) const;
  // The contact's point from the colliders' shapes: the cached ones when `cached` (inside Detect, where every track
  // is up to date), else made anew.
  Event MakeEvent(Phase phase, const Pair& p, bool cached = false) const;
  static Vector3 EffectiveVelocity(const Rigidbody* b);
  static std::pair<std::uint64_t, std::uint64_t> Key(const Collider& a, const Collider& b);

  Engine& engine_;
  std::vector<Collider*> colliders_;   // sorted by id
  std::vector<Rigidbody*> bodies_;     // sorted by id
  std::vector<Pair> pairs_;            // current contacts, sorted
  std::vector<std::pair<std::uint64_t, std::uint64_t>> ignored_;  // sorted
  std::uint64_t ignoredVersion_ = 0;  // counts the changes of ignored_
  mutable std::vector<Track> tracks_;         // one per taking-part collider, in no order
  mutable std::vector<std::uint32_t> moving_;  // track indices of those not in the grid
  mutable Grid grid_;
  mutable bool gridDirty_ = true;
  // Counts the changes of which tracks are filed and which move: a filing of the grid, or a filed track gone moving.
  mutable std::uint64_t layout_ = 0;
  mutable std::uint32_t stamp_ = 0;
  mutable std::uint64_t seenShapeWrites_ = 0;
  mutable std::uint64_t stillLookFrame_ = ~std::uint64_t{0};  // the frame the moving tracks were last looked at
  // Reused between steps.
  std::vector<Pair> next_;
  std::vector<Event> events_;
  std::vector<Rigidbody*> bodyScratch_;
  // The storage of the lists that ending contacts make, borrowed for each use, so that a collider switched off or on
  // takes nothing from the heap.
  std::vector<Collider*> goneScratch_;
  std::vector<Rigidbody*> goneBodiesScratch_;
  std::vector<Event> exitsScratch_;
  std::vector<std::pair<float, std::uint32_t>> sweep_;  // moving tracks by their lowest x, in Detect
  std::uint64_t sweepLayout_ = ~std::uint64_t{0};     // the layout sweep_ lists the moving tracks of
  std::size_t exitEvents_ = 0;   // the exits that lead events_; the rest follow pairs_ one to one
  std::uint64_t pairEdits_ = 0;  // counts the changes of pairs_ outside Detect
  struct MoveScratch {
    std::vector<WorldShape> mine, others;
    std::vector<const Collider*> mineColliders, otherColliders;
    std::vector<char> skip;
  } move_;
};

// The current engine's physics, for game code.
struct Physics {
  static PhysicsWorld& World() { return engine().GetSystem<PhysicsWorld>(); }
  static std::optional<RaycastHit> Raycast(Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
                                           LayerMask mask = kAllLayers, TriggerMode triggers = TriggerMode::Collide) {
    return World().Raycast(origin, direction, maxDistance, mask, triggers);
  }
  static std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
                                            LayerMask mask = kAllLayers,
                                            TriggerMode triggers = TriggerMode::Collide) {
    return World().RaycastAll(origin, direction, maxDistance, mask, triggers);
  }
  static std::vector<Collider*> OverlapSphere(Vector3 center, float radius, LayerMask mask = kAllLayers,
                                              TriggerMode triggers = TriggerMode::Collide) {
    return World().OverlapSphere(center, radius, mask, triggers);
  }
  static void IgnoreCollision(const Collider& a, const Collider& b, bool ignore = true) {
    World().IgnoreCollision(a, b, ignore);
  }
};

}  // namespace platform
