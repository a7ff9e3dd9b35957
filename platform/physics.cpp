#include "platform/physics.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "platform/log.h"

namespace platform {
namespace {

constexpr float kEps = 1e-6f;
// Solid colliders closer than this count as touching, since movers are stopped just short of the surface.
constexpr float kContactSkin = 0.01f;
// Longest piece of a move checked at once, so thin walls cannot be jumped over in one frame.
constexpr float kMaxMoveStep = 0.25f;

float Axis(Vector3 v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }
Vector3 Unit(int i) { return i == 0 ? Vector3{1, 0, 0} : (i == 1 ? Vector3{0, 1, 0} : Vector3{0, 0, 1}); }
Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
Vector3 Min(Vector3 a, Vector3 b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
Vector3 Max(Vector3 a, Vector3 b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }

Vector3 ClosestOnSegment(Vector3 p, Vector3 a, Vector3 b) {
  Vector3 ab = b - a;
  float len2 = ab.SqrLength();
  if (len2 < kEps) return a;
  float t = std::clamp(Vector3::Dot(p - a, ab) / len2, 0.0f, 1.0f);
  return a + ab * t;
}

// Closest points of two segments.
float SegmentSegmentSq(Vector3 p1, Vector3 q1, Vector3 p2, Vector3 q2) {
  Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  float a = d1.SqrLength(), e = d2.SqrLength(), f = Vector3::Dot(d2, r);
  float s = 0, t = 0;
  if (a <= kEps && e <= kEps) {
  } else if (a <= kEps) {
    t = std::clamp(f / e, 0.0f, 1.0f);
  } else {
    float c = Vector3::Dot(d1, r);
    if (e <= kEps) {
      s = std::clamp(-c / a, 0.0f, 1.0f);
    } else {
      float b = Vector3::Dot(d1, d2);
      float denom = a * e - b * b;
      s = denom > kEps ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
      t = (b * s + f) / e;
      if (t < 0) {
        t = 0;
        s = std::clamp(-c / a, 0.0f, 1.0f);
      } else if (t > 1) {
        t = 1;
        s = std::clamp((b - c) / a, 0.0f, 1.0f);
      }
    }
  }
  return ((p1 + d1 * s) - (p2 + d2 * t)).SqrLength();
}

Vector3 ToBox(const WorldShape& box, Vector3 p) { return box.rotation.Inverse() * (p - box.center); }

float PointBoxLocalSq(Vector3 p, Vector3 h) {
  float d = 0;
  for (int i = 0; i < 3; ++i) {
    float v = Axis(p, i), e = Axis(h, i);
    if (v < -e) d += (v + e) * (v + e);
    if (v > e) d += (v - e) * (v - e);
  }
  return d;
}

// The squared distance from a segment to a box, exactly: along the segment it is a sum of one quadratic per axis
// that changes only where the segment crosses a face plane, so its least value lies at an end, at a crossing, or at
// the vertex of the quadratic between two crossings.
float SegmentBoxSq(Vector3 a, Vector3 b, const WorldShape& box) {
  // A sphere: its one point (the pieces below would come to the same value).
  if (a == b) return PointBoxLocalSq(ToBox(box, a), box.half);
  Vector3 la = ToBox(box, a), lb = ToBox(box, b);
  Vector3 d = lb - la;
  auto f = [&](float t) { return PointBoxLocalSq(la + d * t, box.half); };
  float cuts[8];
  int n = 0;
  cuts[n++] = 0;
  cuts[n++] = 1;
  for (int i = 0; i < 3; ++i) {
    float di = Axis(d, i), ai = Axis(la, i), h = Axis(box.half, i);
    if (di == 0) continue;
    for (float face : {-h, h})
      if (float t = (face - ai) / di; t > 0 && t < 1) cuts[n++] = t;
  }
  // Eight at most: sorted in place by swaps.
  for (int k = 1; k < n; ++k)
    for (int m = k; m > 0 && cuts[m] < cuts[m - 1]; --m) std::swap(cuts[m], cuts[m - 1]);
  float best = std::min(f(0), f(1));
  for (int k = 0; k + 1 < n; ++k) {
    float t0 = cuts[k], t1 = cuts[k + 1];
    if (!(t1 > t0)) continue;
    float mid = (t0 + t1) * 0.5f;
    float A = 0, B = 0;  // of the distance squared, A t^2 + B t + C, on this piece
    for (int i = 0; i < 3; ++i) {
      float di = Axis(d, i), ai = Axis(la, i), h = Axis(box.half, i);
      float p = ai + di * mid;
      float face = p > h ? h : (p < -h ? -h : p);
      if (face == p) continue;  // inside this axis's slab along the whole piece
      A += di * di;
      B += 2 * di * (ai - face);
    }
    best = std::min(best, f(t0));
    if (A > 0) best = std::min(best, f(std::clamp(-B / (2 * A), t0, t1)));
  }
  return best;
}

// Separating axes of two oriented boxes.
bool BoxBox(const WorldShape& A, const WorldShape& B, float skin) {
  Vector3 ax[3] = {A.rotation * Unit(0), A.rotation * Unit(1), A.rotation * Unit(2)};
  Vector3 bx[3] = {B.rotation * Unit(0), B.rotation * Unit(1), B.rotation * Unit(2)};
  float ea[3] = {A.half.x + skin, A.half.y + skin, A.half.z + skin};
  float eb[3] = {B.half.x, B.half.y, B.half.z};
  float R[3][3], AbsR[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      R[i][j] = Vector3::Dot(ax[i], bx[j]);
      AbsR[i][j] = std::fabs(R[i][j]) + 1e-5f;
    }
  Vector3 d = B.center - A.center;
  float t[3] = {Vector3::Dot(d, ax[0]), Vector3::Dot(d, ax[1]), Vector3::Dot(d, ax[2])};
  for (int i = 0; i < 3; ++i) {
    float rb = eb[0] * AbsR[i][0] + eb[1] * AbsR[i][1] + eb[2] * AbsR[i][2];
    if (std::fabs(t[i]) > ea[i] + rb) return false;
  }
  for (int j = 0; j < 3; ++j) {
    float ra = ea[0] * AbsR[0][j] + ea[1] * AbsR[1][j] + ea[2] * AbsR[2][j];
    float tj = t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j];
    if (std::fabs(tj) > ra + eb[j]) return false;
  }
  for (int i = 0; i < 3; ++i) {
    int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      float ra = ea[i1] * AbsR[i2][j] + ea[i2] * AbsR[i1][j];
      float rb = eb[j1] * AbsR[i][j2] + eb[j2] * AbsR[i][j1];
      float tv = t[i2] * R[i1][j] - t[i1] * R[i2][j];
      if (std::fabs(tv) > ra + rb) return false;
    }
  }
  return true;
}

bool RaySphere(Vector3 o, Vector3 d, Vector3 c, float r, float& t) {
  Vector3 m = o - c;
  float b = Vector3::Dot(m, d);
  float cc = m.SqrLength() - r * r;
  if (cc > 0 && b > 0) return false;
  float disc = b * b - cc;
  if (disc < 0) return false;
  t = -b - std::sqrt(disc);
  return t >= 0;
}

void ReportHookError(const char* hook, const Object& o, const char* what) {
  log::Error(std::string(hook) + " of a component on '" + o.name + "': " + what);
}

}  // namespace

// ---- shapes

Bounds WorldShape::bounds() const {
  if (kind == Kind::Capsule) {
    Vector3 r{radius, radius, radius};
    return {Min(a, b) - r, Max(a, b) + r};
  }
  Vector3 x = rotation * Vector3{half.x, 0, 0}, y = rotation * Vector3{0, half.y, 0}, z = rotation * Vector3{0, 0, half.z};
  Vector3 e = Abs(x) + Abs(y) + Abs(z);
  return {center - e, center + e};
}

WorldShape WorldShape::Translated(Vector3 d) const {
  WorldShape s = *this;
  s.a += d;
  s.b += d;
  s.center += d;
  return s;
}

Vector3 WorldShape::ClosestPoint(Vector3 p) const {
  if (kind == Kind::Capsule) {
    Vector3 q = ClosestOnSegment(p, a, b);
    Vector3 d = p - q;
    float l = d.Length();
    return l <= radius ? p : q + d / l * radius;
  }
  Vector3 l = ToBox(*this, p);
  Vector3 c{std::clamp(l.x, -half.x, half.x), std::clamp(l.y, -half.y, half.y), std::clamp(l.z, -half.z, half.z)};
  return rotation * c + center;
}

bool WorldShape::Overlaps(const WorldShape& o, float skin) const {
  if (kind == Kind::Capsule && o.kind == Kind::Capsule) {
    float r = radius + o.radius + skin;
    return SegmentSegmentSq(a, b, o.a, o.b) <= r * r;
  }
  if (kind == Kind::Capsule) {
    float r = radius + skin;
    return SegmentBoxSq(a, b, o) <= r * r;
  }
  if (o.kind == Kind::Capsule) {
    float r = o.radius + skin;
    return SegmentBoxSq(o.a, o.b, *this) <= r * r;
  }
  return BoxBox(*this, o, skin);
}

bool WorldShape::Raycast(Vector3 o, Vector3 d, float maxDistance, float& distance, Vector3& normal) const {
  if (kind == Kind::Box) {
    Vector3 lo = ToBox(*this, o), ld = rotation.Inverse() * d;
    if (PointBoxLocalSq(lo, half) == 0) return false;  // starts inside
    float tmin = -kInfinity, tmax = kInfinity;
    int axis = -1;
    float sign = 0;
    for (int i = 0; i < 3; ++i) {
      float oi = Axis(lo, i), di = Axis(ld, i), h = Axis(half, i);
      if (std::fabs(di) < kEps) {
        if (oi < -h || oi > h) return false;
        continue;
      }
      float t1 = (-h - oi) / di, t2 = (h - oi) / di;
      float s = -1;  // entering through the face on the negative side
      if (t1 > t2) {
        std::swap(t1, t2);
        s = 1;
      }
      if (t1 > tmin) {
        tmin = t1;
        axis = i;
        sign = s;
      }
      tmax = std::min(tmax, t2);
      if (tmin > tmax) return false;
    }
    if (axis < 0 || tmin < 0 || tmin > maxDistance) return false;
    distance = tmin;
    normal = rotation * (Unit(axis) * sign);
    return true;
  }
  // Capsule: outside the whole capsule, the first entry is the nearest entry into its cylinder or either end sphere.
  Vector3 q = ClosestOnSegment(o, a, b);
  if ((o - q).SqrLength() <= radius * radius) return false;
  float best = kInfinity;
  Vector3 bestNormal{};
  float t = 0;
  if (RaySphere(o, d, a, radius, t) && t < best) {
    best = t;
    bestNormal = (o + d * t - a) / radius;
  }
  if (RaySphere(o, d, b, radius, t) && t < best) {
    best = t;
    bestNormal = (o + d * t - b) / radius;
  }
  Vector3 ab = b - a;
  float len = ab.Length();
  if (len > kEps) {
    Vector3 u = ab / len;
    Vector3 w = o - a;
    Vector3 dp = d - u * Vector3::Dot(d, u);
    Vector3 wp = w - u * Vector3::Dot(w, u);
    float A = dp.SqrLength(), B = 2 * Vector3::Dot(wp, dp), C = wp.SqrLength() - radius * radius;
    float disc = B * B - 4 * A * C;
    if (A > kEps && disc >= 0) {
      float tc = (-B - std::sqrt(disc)) / (2 * A);
      float s = Vector3::Dot(w + d * tc, u);
      if (tc >= 0 && s >= 0 && s <= len && tc < best) {
        best = tc;
        bestNormal = (wp + dp * tc) / radius;
      }
    }
  }
  if (best == kInfinity || best > maxDistance) return false;
  distance = best;
  normal = bestNormal.Normalized();
  return true;
}

// ---- colliders

Rigidbody* Collider::LookUpBody() const {
  BodyCache& k = *bodyCache_;
  k.body = nullptr;
  for (const Transform* t = &transform(); t && !k.body; t = t->parent())
    for (auto& c : t->object().components())
      if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->isActiveAndEnabled() && !rb->destroyed()) {
        k.body = rb;
        break;
      }
  k.lookupVersion = LookupVersion();
  k.bodyVersion = detail::bodyVersion;
  k.valid = true;
  return k.body;
}

void Collider::OnEnabled() { engine().GetSystem<PhysicsWorld>().Register(*this); }

void Collider::OnDisabled() {
  if (auto* w = engine().FindSystem<PhysicsWorld>()) w->Unregister(*this);
}

void Collider::OnDestroyed() {
  if (auto* w = engine().FindSystem<PhysicsWorld>()) w->Forget(*this);
}

namespace {
// A collider's centre in the world: most sit at their object's pivot, whose world position the transform keeps.
Vector3 CenterOf(const Transform& t, Vector3 local) {
  return local.x == 0 && local.y == 0 && local.z == 0 ? t.position() : t.TransformPoint(local);
}
}  // namespace

WorldShape SphereCollider::shape() const {
  const Transform& t = transform();
  Vector3 s = Abs(t.lossyScale());
  WorldShape out;
  out.kind = WorldShape::Kind::Capsule;
  out.center = out.a = out.b = CenterOf(t, center);
  out.radius = radius * std::max({s.x, s.y, s.z});
  return out;
}

WorldShape BoxCollider::shape() const {
  const Transform& t = transform();
  WorldShape out;
  out.kind = WorldShape::Kind::Box;
  out.center = CenterOf(t, center);
  out.half = Vector3::Scale(Abs(size) * 0.5f, Abs(t.lossyScale()));
  out.rotation = t.rotation();
  return out;
}

WorldShape CapsuleCollider::shape() const {
  const Transform& t = transform();
  int dir = std::clamp(direction.get(), 0, 2);
  Vector3 s = Abs(t.lossyScale());
  float along = Axis(s, dir);
  float radial = std::max(Axis(s, (dir + 1) % 3), Axis(s, (dir + 2) % 3));
  WorldShape out;
  out.kind = WorldShape::Kind::Capsule;
  out.center = CenterOf(t, center);
  out.radius = radius * radial;
  float halfSegment = std::max(0.0f, height * along * 0.5f - out.radius);
  Vector3 axis = t.rotation() * Unit(dir);
  out.a = out.center - axis * halfSegment;
  out.b = out.center + axis * halfSegment;
  return out;
}

// ---- bodies

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
  if (isKinematic) return;
  float m = mass > kEps ? mass : 1.0f;
  switch (mode) {
    case ForceMode::Force: run_->force += force; break;
    case ForceMode::Impulse: velocity += force / m; break;
    case ForceMode::VelocityChange: velocity += force; break;
  }
}

void Rigidbody::OnEnabled() { engine().GetSystem<PhysicsWorld>().Register(*this); }

void Rigidbody::OnDisabled() {
  if (auto* w = engine().FindSystem<PhysicsWorld>()) w->Unregister(*this);
}

void Ragdoll::SetOn(bool on) {
  on_ = on;
  for (Rigidbody* rb : object().GetComponentsInChildren<Rigidbody>(true)) {
    if (&rb->object() == &object()) continue;
    rb->isKinematic = !on;
    if (!on) {
      rb->velocity = {};
      rb->angularVelocity = {};
    }
  }
}

// ---- world: bookkeeping

namespace {
template <class T>
void InsertById(std::vector<T*>& v, T* item) {
  auto it = std::lower_bound(v.begin(), v.end(), item, [](T* x, T* y) { return x->id() < y->id(); });
  v.insert(it, item);
}
template <class T>
void EraseById(std::vector<T*>& v, T* item) {
  auto it = std::lower_bound(v.begin(), v.end(), item, [](T* x, T* y) { return x->id() < y->id(); });
  if (it != v.end() && *it == item) v.erase(it);
}
}  // namespace

void PhysicsWorld::Register(Collider& c) {
  if (*c.registered_) return;
  *c.registered_ = true;
  InsertById(colliders_, &c);
  AddTrack(c);
}

void PhysicsWorld::Unregister(Collider& c) {
  if (!*c.registered_) return;
  *c.registered_ = false;
  EraseById(colliders_, &c);
  DropTrack(c);
  std::vector<Collider*> gone;
  gone.swap(goneScratch_);
  gone.assign(1, &c);
  ExitPairsOf(gone);
  gone.swap(goneScratch_);
}

void PhysicsWorld::Register(Rigidbody& b) {
  ++detail::bodyVersion;  // also when already registered: OnEnabled runs after the body went live
  if (b.run_->registered) return;
  b.run_->registered = true;
  b.run_->hasImpact = false;
  b.run_->force = {};
  InsertById(bodies_, &b);
}

void PhysicsWorld::Unregister(Rigidbody& b) {
  ++detail::bodyVersion;  // also when already gone: OnDisabled runs after the body stopped being live
  if (!b.run_->registered) return;
  b.run_->registered = false;
  EraseById(bodies_, &b);
}

void PhysicsWorld::Forget(const Collider& c) {
  std::uint64_t id = c.id();
  ignored_.erase(std::remove_if(ignored_.begin(), ignored_.end(),
                                [id](const auto& p) { return p.first == id || p.second == id; }),
                 ignored_.end());
  ++ignoredVersion_;
}

void PhysicsWorld::OnObjectDisabled(Object& o) {
  // The whole subtree goes inactive: its contacts end now, while its components and the rigid body's object can
  // still hear about it.
  std::vector<Collider*> gone;
  gone.swap(goneScratch_);
  gone.clear();
  for (Collider* c : colliders_)
    if (c->transform().IsChildOf(o.transform())) gone.push_back(c);
  std::vector<Rigidbody*> bodies;
  bodies.swap(goneBodiesScratch_);
  bodies.clear();
  for (Rigidbody* b : bodies_)
    if (b->transform().IsChildOf(o.transform())) bodies.push_back(b);
  for (Rigidbody* b : bodies) Unregister(*b);
  bodies.swap(goneBodiesScratch_);
  if (!gone.empty()) {
    for (Collider* c : gone) {
      *c->registered_ = false;
      EraseById(colliders_, c);
      DropTrack(*c);
    }
    ExitPairsOf(gone);
  }
  gone.swap(goneScratch_);
}

std::pair<std::uint64_t, std::uint64_t> PhysicsWorld::Key(const Collider& a, const Collider& b) {
  return a.id() < b.id() ? std::pair{a.id(), b.id()} : std::pair{b.id(), a.id()};
}

void PhysicsWorld::IgnoreCollision(const Collider& a, const Collider& b, bool ignore) {
  auto key = Key(a, b);
  auto it = std::lower_bound(ignored_.begin(), ignored_.end(), key);
  bool present = it != ignored_.end() && *it == key;
  if (ignore == present) return;
  ++ignoredVersion_;
  const int change = ignore ? 1 : -1;
  *a.ignoredPairs_ += change;
  *b.ignoredPairs_ += change;
  if (ignore)
    ignored_.insert(it, key);
  else
    ignored_.erase(it);
}

bool PhysicsWorld::IsIgnored(const Collider& a, const Collider& b) const {
  return *a.ignoredPairs_ > 0 && *b.ignoredPairs_ > 0 &&
         std::binary_search(ignored_.begin(), ignored_.end(), Key(a, b));
}

bool PhysicsWorld::InContact(const Collider& a, const Collider& b) const {
  auto [lo, hi] = Key(a, b);
  Pair probe;
  probe.lo = lo;
  probe.hi = hi;
  return std::binary_search(pairs_.begin(), pairs_.end(), probe);
}

// ---- world: the broad phase

namespace {
// Frames a collider must keep still before it is filed in the grid (a third of a second of play).
constexpr int kStillFrames = 20;
// Still colliders waiting to be filed (or half of the unfiled ones, in a small scene), or filed ones gone moving
// (beyond an eighth of the grid), that have the grid filed anew.
constexpr std::size_t kFileAtOnce = 8;
// Cells of the grid over the ground plane, in metres; a collider over more cells than kMaxCells is tested always.
constexpr float kCellSize = 8;
constexpr long long kMaxCells = 16;
// A query box over more cells than this (a 128 m square: the police's view cones reach 20 m and more) tests every
// collider instead.
constexpr long long kMaxQueryCells = 256;

bool SameRotation(const Quaternion& a, const Quaternion& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

struct CellRange {
  long long x0 = 0, x1 = -1, z0 = 0, z1 = -1;
  long long count() const { return (x1 - x0 + 1) * (z1 - z0 + 1); }
};

// The cells a box covers; false when it is too large or not finite.
bool CellsOf(const Bounds& b, long long limit, CellRange& out) {
  float fx0 = std::floor(b.min.x / kCellSize), fx1 = std::floor(b.max.x / kCellSize);
  float fz0 = std::floor(b.min.z / kCellSize), fz1 = std::floor(b.max.z / kCellSize);
  if (!(std::isfinite(fx0) && std::isfinite(fx1) && std::isfinite(fz0) && std::isfinite(fz1))) return false;
  if (fx1 - fx0 + 1 > static_cast<float>(limit) || fz1 - fz0 + 1 > static_cast<float>(limit)) return false;
  out = {static_cast<long long>(fx0), static_cast<long long>(fx1), static_cast<long long>(fz0),
         static_cast<long long>(fz1)};
  return out.count() <= limit;
}

std::uint32_t CellHash(long long x, long long z) {
  auto ux = static_cast<std::uint64_t>(x), uz = static_cast<std::uint64_t>(z);
  std::uint64_t h = ux * 0x9E3779B97F4A7C15ull ^ (uz + 0x632BE59BD9B4E019ull) * 0xC2B2AE3D27D4EB4Full;
  return static_cast<std::uint32_t>(h ^ (h >> 29));
}
}  // namespace

void PhysicsWorld::AddTrack(Collider& c) {
  Transform& t = c.transform();
  ++t.collidersHere_;
  for (Transform* a = &t; a; a = a->parent_) ++a->collidersBelow_;
  c.slot_->index = static_cast<int>(tracks_.size());
  tracks_.emplace_back().collider = &c;
  RemakeTrack(tracks_.back());
  gridDirty_ = true;
}

void PhysicsWorld::DropTrack(Collider& c) {
  int i = c.slot_->index;
  if (i < 0) return;
  Transform& t = c.transform();
  --t.collidersHere_;
  for (Transform* a = &t; a; a = a->parent_) --a->collidersBelow_;
  if (i != static_cast<int>(tracks_.size()) - 1) {
    tracks_[i] = std::move(tracks_.back());
    tracks_[i].collider->slot_->index = i;
  }
  tracks_.pop_back();
  c.slot_->index = -1;
  gridDirty_ = true;
}

namespace {
std::uint64_t g_shapeWrites = 0;  // every write of a collider's shape value, over the process
}  // namespace

template <class F>
void PhysicsWorld::ForEachTrackBelow(Transform& t, F&& visit) const {
  // Most objects have one collider, which the object's cached lookup finds without a cast per component.
  Collider* first = t.collidersHere_ == 1 ? t.object().GetComponent<Collider>() : nullptr;
  if (first && *first->registered_)
    visit(TrackOf(*first));
  else if (t.collidersHere_ > 0)
    for (auto& comp : t.object().components())
      if (auto* c = dynamic_cast<Collider*>(comp.get()); c && *c->registered_) visit(TrackOf(*c));
  for (Transform* child : t.children_)
    if (child->collidersBelow_ > 0) ForEachTrackBelow(*child, visit);
}

void ShapeHook::operator()() const { ++g_shapeWrites; }

void PhysicsWorld::Refresh() const {
  if (g_shapeWrites != seenShapeWrites_) {
    seenShapeWrites_ = g_shapeWrites;
    engine_.TakeMovedTransforms([](Transform&) {});
    for (Track& k : tracks_) CheckTrack(k);
  } else {
    engine_.TakeMovedTransforms([&](Transform& t) {
      if (t.collidersBelow_ > 0) ForEachTrackBelow(t, [&](Track& k) { CheckTrack(k); });
    });
  }
  // A track grows still only as frames pass: one look a frame finds each as it comes. The grid is filed anew once
  // enough of them wait to be filed, or enough of its tracks left it, so that a walker's pause costs no rebuild.
  if (!gridDirty_ && stillLookFrame_ != engine_.time().frameCount()) {
    stillLookFrame_ = engine_.time().frameCount();
    std::size_t waiting = 0;
    for (std::uint32_t i : moving_) waiting += IsStill(tracks_[i]);
    if ((waiting > 0 && (waiting >= kFileAtOnce || 2 * waiting >= moving_.size())) ||
        grid_.left >= kFileAtOnce + grid_.still.size() / 8)
      gridDirty_ = true;
  }
  if (gridDirty_) RebuildGrid();
}

void PhysicsWorld::Unfile(Track& k) const {
  // It stays in its cells, skipped there, until the grid is filed anew; it is tested as a moving one meanwhile.
  k.gridSlot = -1;
  moving_.push_back(static_cast<std::uint32_t>(&k - tracks_.data()));
  ++grid_.left;
  ++layout_;
  grid_.meetingKey[0] = ~0ull;
}

bool PhysicsWorld::IsStill(const Track& k) const {
  return engine_.time().frameCount() - k.changedAt >= static_cast<std::uint64_t>(kStillFrames);
}

void PhysicsWorld::CheckTrack(Track& k) const {
  const Collider& c = *k.collider;
  bool same = k.depth > 0;
  const Transform* t = &c.transform();
  for (int level = 0; level < k.depth && same; ++level) {
    const Pose& p = k.chain[level];
    same = t == p.transform && t->localPosition == p.position && t->localScale == p.scale &&
           SameRotation(t->localRotation, p.rotation);
    if (same) t = t->parent();
  }
  if (same && t == nullptr && k.inputs == c.shapeInputs()) return;
  RemakeTrack(k);
}

void PhysicsWorld::RemakeTrack(Track& k) const {
  const Collider& c = *k.collider;
  k.shape = c.shape();
  k.bounds = k.shape.bounds();
  k.inputs = c.shapeInputs();
  int depth = 0;
  const Transform* t = &c.transform();
  for (; t && depth < kMaxDepth; t = t->parent(), ++depth)
    k.chain[depth] = {t, t->localPosition, t->localScale, t->localRotation};
  k.depth = t ? 0 : depth;
  if (k.gridSlot >= 0) Unfile(k);
  k.changedAt = engine_.time().frameCount();
}

void PhysicsWorld::RebuildGrid() const {
  gridDirty_ = false;
  ++layout_;
  Grid& g = grid_;
  g.left = 0;
  g.still.clear();
  g.oversize.clear();
  g.meetingKey[0] = ~0ull;
  moving_.clear();
  for (std::uint32_t i = 0; i < tracks_.size(); ++i) {
    Track& k = tracks_[i];
    if (IsStill(k)) {
      k.gridSlot = static_cast<int>(g.still.size());
      g.still.push_back(i);
    } else {
      k.gridSlot = -1;
      moving_.push_back(i);
    }
  }
  std::uint32_t buckets = 64;
  while (buckets < 2 * g.still.size()) buckets *= 2;
  g.mask = buckets - 1;
  g.start.assign(buckets + 1, 0);
  // Counted, then filed: the items of each bucket in one run of the array.
  auto file = [&](auto&& each) {
    for (std::uint32_t i : g.still) {
      CellRange r;
      if (!CellsOf(tracks_[i].bounds, kMaxCells, r)) continue;
      for (long long x = r.x0; x <= r.x1; ++x)
        for (long long z = r.z0; z <= r.z1; ++z) each(CellHash(x, z) & g.mask, i);
    }
  };
  file([&](std::uint32_t b, std::uint32_t) { ++g.start[b + 1]; });
  for (std::uint32_t b = 0; b < buckets; ++b) g.start[b + 1] += g.start[b];
  g.items.resize(g.start[buckets]);
  g.fill.assign(g.start.begin(), g.start.end() - 1);
  file([&](std::uint32_t b, std::uint32_t i) { g.items[g.fill[b]++] = i; });
  for (std::uint32_t i : g.still) {
    CellRange r;
    if (!CellsOf(tracks_[i].bounds, kMaxCells, r)) g.oversize.push_back(i);
  }
}

template <class F>
void PhysicsWorld::ForEachNear(const Bounds& box, F&& visit, bool withMoving) const {
  CellRange r;
  if (!CellsOf(box, kMaxQueryCells, r)) {
    for (Track& k : tracks_)
      if ((withMoving || k.gridSlot >= 0) && k.bounds.Intersects(box)) visit(k);
    return;
  }
  if (++stamp_ == 0) {  // wrapped: no track may carry a stamp of the new round
    for (Track& k : tracks_) k.stamp = 0;
    stamp_ = 1;
  }
  const Grid& g = grid_;
  for (long long x = r.x0; x <= r.x1; ++x)
    for (long long z = r.z0; z <= r.z1; ++z) {
      std::uint32_t b = CellHash(x, z) & g.mask;
      for (std::uint32_t j = g.start[b]; j < g.start[b + 1]; ++j) {
        Track& k = tracks_[g.items[j]];
        if (k.stamp == stamp_) continue;
        k.stamp = stamp_;
        if (k.gridSlot >= 0 && k.bounds.Intersects(box)) visit(k);
      }
    }
  for (std::uint32_t i : g.oversize)
    if (tracks_[i].gridSlot >= 0 && tracks_[i].bounds.Intersects(box)) visit(tracks_[i]);
  if (withMoving)
    for (std::uint32_t i : moving_)
      if (tracks_[i].bounds.Intersects(box)) visit(tracks_[i]);
}

template <class F>
void PhysicsWorld::ForEachStillNear(Track& k, const Bounds& box, F&& visit) const {
  // A margin a walker covers in many steps, so that the list is made again only now and then.
  constexpr float kMargin = 1;
  if (k.nearLayout != layout_ || !k.nearBox.Contains(box.min) || !k.nearBox.Contains(box.max)) {
    const Vector3 margin{kMargin, kMargin, kMargin};
    k.nearBox = {box.min - margin, box.max + margin};
    k.nearLayout = layout_;
    k.near.clear();
    // Room for a crowded street at once, rather than growing in steps as the walker meets one.
    if (k.near.capacity() == 0) k.near.reserve(64);
    ForEachNear(
        k.nearBox, [&](Track& b) { k.near.push_back({b.bounds, static_cast<std::uint32_t>(&b - tracks_.data())}); },
        false);
  }
  for (const Track::Near& n : k.near)
    if (n.bounds.Intersects(box)) visit(tracks_[n.index]);
}

// ---- world: queries

bool PhysicsWorld::Accepts(const Collider& c, LayerMask mask, TriggerMode triggers) const {
  if ((LayerBit(c.object().layer) & mask) == 0) return false;
  return triggers == TriggerMode::Collide || !c.isTrigger;
}

namespace {
// The box a ray sweeps within maxDistance (not finite for an endless ray).
Bounds RayBox(Vector3 origin, Vector3 dir, float maxDistance) {
  Vector3 end = origin + dir * maxDistance;
  if (!std::isfinite(maxDistance)) end = {dir.x == 0 ? origin.x : dir.x * kInfinity, dir.y == 0 ? origin.y : dir.y * kInfinity,
                                          dir.z == 0 ? origin.z : dir.z * kInfinity};
  return {Min(origin, end), Max(origin, end)};
}
}  // namespace

std::optional<RaycastHit> PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask,
                                                TriggerMode triggers) const {
  Vector3 d = direction.Normalized();
  if (d.SqrLength() == 0 || !(maxDistance > 0)) return std::nullopt;
  Refresh();
  std::optional<RaycastHit> best;
  ForEachNear(RayBox(origin, d, maxDistance), [&](Track& k) {
    if (!Accepts(*k.collider, mask, triggers)) return;
    float t = 0;
    Vector3 n;
    if (!k.shape.Raycast(origin, d, maxDistance, t, n)) return;
    // Equal distances: the earlier created collider.
    if (!best || t < best->distance || (t == best->distance && k.collider->id() < best->collider->id()))
      best = RaycastHit{k.collider, origin + d * t, t, n};
  });
  return best;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask,
                                                 TriggerMode triggers) const {
  std::vector<RaycastHit> out;
  RaycastAll(origin, direction, maxDistance, mask, triggers, out);
  return out;
}

void PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask,
                              TriggerMode triggers, std::vector<RaycastHit>& out) const {
  Refresh();
  QueryRay(origin, direction, maxDistance, mask, triggers, out);
}

void PhysicsWorld::QueryRay(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask,
                            TriggerMode triggers, std::vector<RaycastHit>& out) const {
  out.clear();
  Vector3 d = direction.Normalized();
  if (d.SqrLength() == 0 || !(maxDistance > 0)) return;
  ForEachNear(RayBox(origin, d, maxDistance), [&](Track& k) {
    if (!Accepts(*k.collider, mask, triggers)) return;
    float t = 0;
    Vector3 n;
    if (k.shape.Raycast(origin, d, maxDistance, t, n)) out.push_back({k.collider, origin + d * t, t, n});
  });
  // Sorted in place (a stable sort would take a buffer from the heap): ties go by creation, which ids follow.
  std::sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) {
    return a.distance != b.distance ? a.distance < b.distance : a.collider->id() < b.collider->id();
  });
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vector3 center, float radius, LayerMask mask,
                                                   TriggerMode triggers) const {
  std::vector<Collider*> out;
  OverlapSphere(center, radius, mask, triggers, out);
  return out;
}

void PhysicsWorld::OverlapSphere(Vector3 center, float radius, LayerMask mask, TriggerMode triggers,
                                 std::vector<Collider*>& out) const {
  out.clear();
  WorldShape probe;
  probe.center = probe.a = probe.b = center;
  probe.radius = std::max(0.0f, radius);
  Refresh();
  ForEachNear(probe.bounds(), [&](Track& k) {
    if (Accepts(*k.collider, mask, triggers) && k.shape.Overlaps(probe)) out.push_back(k.collider);
  });
  std::sort(out.begin(), out.end(), [](const Collider* a, const Collider* b) { return a->id() < b->id(); });
}

// ---- world: moving

MoveResult PhysicsWorld::Move(Object& mover, Vector3 delta, Rigidbody* body) {
  MoveResult r;
  MoveScratch& s = move_;
  s.mine.clear();
  s.mineColliders.clear();
  s.others.clear();
  s.otherColliders.clear();
  Refresh();
  Transform& mt = mover.transform();
  Rigidbody* own = body;
  if (!own)
    if (Rigidbody* rb = mover.GetComponent<Rigidbody>(); rb && rb->isActiveAndEnabled()) own = rb;
  ForEachTrackBelow(mt, [&](Track& k) {
    const Collider& c = *k.collider;
    if (c.isTrigger) return;
    Rigidbody* cb = c.attachedRigidbody();
    if (cb && cb != own) return;  // a limb that has a body of its own
    s.mine.push_back(k.shape);
    s.mineColliders.push_back(&c);
  });
  if (delta.SqrLength() == 0) return r;

  float lowest = mt.position().y;
  Bounds sweep{mt.position(), mt.position()};
  for (std::size_t i = 0; i < s.mine.size(); ++i) {
    Bounds b = s.mine[i].bounds();
    lowest = i == 0 ? b.min.y : std::min(lowest, b.min.y);
    sweep.min = Min(sweep.min, Min(b.min, b.min + delta));
    sweep.max = Max(sweep.max, Max(b.max, b.max + delta));
  }
  if (!s.mine.empty()) {
    Vector3 pad{kContactSkin, kContactSkin, kContactSkin};
    sweep.min -= pad;
    sweep.max += pad;
    ForEachNear(sweep, [&](Track& k) {
      if (k.collider->isTrigger || k.collider->transform().IsChildOf(mt)) return;
      s.others.push_back(k.shape);
      s.otherColliders.push_back(k.collider);
    });
  }
  const std::size_t M = s.mine.size(), O = s.others.size();
  s.skip.assign(M * O, 0);
  for (std::size_t m = 0; m < M; ++m)
    for (std::size_t o = 0; o < O; ++o) {
      bool ignored = IsIgnored(*s.mineColliders[m], *s.otherColliders[o]);
      s.skip[m * O + o] = ignored || s.mine[m].Overlaps(s.others[o]);
    }
  auto isFree = [&](Vector3 off) {
    for (std::size_t m = 0; m < M; ++m) {
      WorldShape moved = s.mine[m].Translated(off);
      for (std::size_t o = 0; o < O; ++o)
        if (!s.skip[m * O + o] && moved.Overlaps(s.others[o])) return false;
    }
    return true;
  };

  int steps = std::max(1, static_cast<int>(std::ceil(delta.Length() / kMaxMoveStep)));
  Vector3 sub = delta / static_cast<float>(steps);
  Vector3 off{};
  bool blocked[3] = {false, false, false};
  bool hitSolid = false;
  static constexpr int kOrder[3] = {0, 2, 1};  // horizontal first, so a body lands after it slides
  for (int step = 0; step < steps; ++step) {
    for (int axis : kOrder) {
      float d = Axis(sub, axis);
      if (d == 0 || blocked[axis]) continue;
      if (axis == 1 && d < 0) {
        float room = groundHeight - (lowest + off.y);
        if (d < room) {
          d = std::min(0.0f, room);
          blocked[1] = true;
          r.grounded = true;
        }
      }
      if (d == 0) continue;
      Vector3 move = Unit(axis) * d;
      if (isFree(off + move)) {
        off += move;
        continue;
      }
      float lo = 0, hi = 1;
      for (int i = 0; i < 12; ++i) {
        float mid = (lo + hi) * 0.5f;
        if (isFree(off + move * mid))
          lo = mid;
        else
          hi = mid;
      }
      off += move * lo;
      blocked[axis] = true;
      hitSolid = true;
      if (axis == 1 && d < 0) r.grounded = true;
    }
  }
  mt.Translate(off);
  // The mover's own colliders follow it here, so that every cached shape is as the move left the world.
  ForEachTrackBelow(mt, [&](Track& k) { RemakeTrack(k); });
  r.moved = off;
  r.blockedX = blocked[0];
  r.blockedY = blocked[1];
  r.blockedZ = blocked[2];
  if (hitSolid && body) {
    body->run_->hasImpact = true;
    body->run_->impactVelocity = body->velocity;
  }
  return r;
}

// ---- world: stepping

void PhysicsWorld::FixedStep(float dt) {
  Integrate(dt);
  Detect();
  const std::uint64_t edits = pairEdits_;
  for (std::size_t i = 0; i < events_.size(); ++i) Deliver(events_[i], i >= exitEvents_ && pairEdits_ == edits);
  for (Rigidbody* b : bodies_) b->run_->hasImpact = false;
}

void PhysicsWorld::Integrate(float dt) {
  bodyScratch_.assign(bodies_.begin(), bodies_.end());
  for (Rigidbody* rb : bodyScratch_) {
    if (!rb->run_->registered) continue;
    if (rb->isKinematic) {
      rb->run_->force = {};
      continue;
    }
    float m = rb->mass > kEps ? rb->mass : 1.0f;
    if (rb->useGravity) rb->velocity += gravity * dt;
    rb->velocity += rb->run_->force / m * dt;
    rb->run_->force = {};
    if (!rb->freezeRotation && rb->angularVelocity.SqrLength() > 0) {
      Transform& t = rb->transform();
      float rate = rb->angularVelocity.Length();
      t.SetRotation(Quaternion::AxisAngle(rb->angularVelocity, rate * dt) * t.rotation());
    }
    MoveResult res = Move(rb->object(), rb->velocity * dt, rb);
    if (res.blockedX) rb->velocity.x = 0;
    if (res.blockedY) rb->velocity.y = 0;
    if (res.blockedZ) rb->velocity.z = 0;
  }
}

Vector3 PhysicsWorld::EffectiveVelocity(const Rigidbody* b) {
  if (!b) return {};
  return b->run_->hasImpact ? b->run_->impactVelocity : b->velocity;
}

PhysicsWorld::Event PhysicsWorld::MakeEvent(Phase phase, const Pair& p, bool cached) const {
  Event e{phase, p, {}, {}};
  if (p.kind == Kind::Collision) {
    e.relativeVelocity = EffectiveVelocity(p.b->attachedRigidbody()) - EffectiveVelocity(p.a->attachedRigidbody());
    const WorldShape sa = cached ? TrackOf(*p.a).shape : p.a->shape();
    const WorldShape sb = cached ? TrackOf(*p.b).shape : p.b->shape();
    e.point = (sa.ClosestPoint(sb.center) + sb.ClosestPoint(sa.center)) * 0.5f;
  }
  return e;
}

bool PhysicsWorld::LayersMeet(const Collider& a, const Collider& b) {
  return (a.contactLayers & LayerBit(b.object().layer)) && (b.contactLayers & LayerBit(a.object().layer));
}

bool PhysicsWorld::Touching(Track& ta, Track& tb, Pair& out) const {
  Collider& a = *ta.collider;
  Collider& b = *tb.collider;
  if (&a.object() == &b.object()) return false;
  bool trigger = a.isTrigger || b.isTrigger;
  Rigidbody* ab = a.attachedRigidbody();
  Rigidbody* bb = b.attachedRigidbody();
  if (!trigger && !ab && !bb) return false;
  if (ab == bb) {
    if (ab) return false;  // parts of one body
    // Without bodies, a collider does not meet those above or below it in its own hierarchy (a guard's range
    // trigger and the guard).
    if (a.transform().IsChildOf(b.transform()) || b.transform().IsChildOf(a.transform())) return false;
  }
  if (IsIgnored(a, b)) return false;
  if (!ta.shape.Overlaps(tb.shape, trigger ? 0.0f : kContactSkin)) return false;
  bool aFirst = a.id() < b.id();
  out.a = aFirst ? &a : &b;
  out.b = aFirst ? &b : &a;
  out.lo = out.a->id();
  out.hi = out.b->id();
  out.kind = trigger ? Kind::Trigger : Kind::Collision;
  return true;
}

void PhysicsWorld::Consider(Track& ta, Track& tb) {
  Pair p;
  if (LayersMeet(*ta.collider, *tb.collider) && Touching(ta, tb, p)) next_.push_back(p);
}

void PhysicsWorld::Detect() {
  Refresh();
  next_.clear();
  const Vector3 pad{kContactSkin, kContactSkin, kContactSkin};
  auto padded = [&](const Track& k) { return Bounds{k.bounds.min - pad, k.bounds.max + pad}; };
  // Each pair is met once: a moving collider meets the still ones through the grid, and the moving ones after it
  // along x (their boxes sorted by their lowest x); a still one, which can only meet another still one when one of
  // them is a trigger or has a body, meets those that are not such or come after it.
  for (std::uint32_t i : moving_) {
    Track& a = tracks_[i];
    ForEachStillNear(a, padded(a), [&](Track& b) { Consider(a, b); });
  }
  // The order of the last step, sorted again: the walkers have moved little since, so few places change. A new
  // set of moving tracks is sorted from scratch.
  const bool fresh = sweepLayout_ != layout_;
  if (fresh) {
    sweepLayout_ = layout_;
    sweep_.clear();
    for (std::uint32_t i : moving_) sweep_.push_back({0, i});
  }
  for (auto& [minX, i] : sweep_) {
    float x = padded(tracks_[i]).min.x;
    minX = std::isnan(x) ? kInfinity : x;  // a lost shape meets nothing, last
  }
  if (fresh)
    std::sort(sweep_.begin(), sweep_.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
  else
    for (std::size_t m = 1; m < sweep_.size(); ++m)
      for (std::size_t n = m; n > 0 && sweep_[n].first < sweep_[n - 1].first; --n)
        std::swap(sweep_[n], sweep_[n - 1]);
  for (std::size_t m = 0; m < sweep_.size(); ++m) {
    Track& a = tracks_[sweep_[m].second];
    Bounds box = padded(a);
    for (std::size_t n = m + 1; n < sweep_.size() && sweep_[n].first <= box.max.x; ++n) {
      Track& b = tracks_[sweep_[n].second];
      if (b.bounds.Intersects(box)) Consider(a, b);
    }
  }
  auto meetsStill = [](const Track& k) { return k.collider->isTrigger || k.collider->attachedRigidbody() != nullptr; };
  // Two still colliders touch or not as they did at the last step until the grid, a body, a lookup, a shape value
  // or the ignored pairs change: the pairs found are kept, and only their layers, plain fields, are looked at again.
  const std::uint64_t key[4] = {LookupVersion(), detail::bodyVersion, g_shapeWrites, ignoredVersion_};
  if (!std::equal(key, key + 4, grid_.meetingKey)) {
    grid_.meeting.clear();
    for (std::uint32_t i : grid_.still)
      if (tracks_[i].gridSlot >= 0 && meetsStill(tracks_[i])) grid_.meeting.push_back(i);
    grid_.stillPairs.clear();
    for (std::uint32_t i : grid_.meeting) {
      Track& a = tracks_[i];
      // The moving ones are met above.
      ForEachNear(
          padded(a),
          [&](Track& b) {
            if (&b == &a || (b.collider->id() < a.collider->id() && meetsStill(b))) return;
            if (Pair p; Touching(a, b, p)) grid_.stillPairs.push_back(p);
          },
          false);
    }
    std::copy(key, key + 4, grid_.meetingKey);
  }
  for (const Pair& p : grid_.stillPairs)
    if (LayersMeet(*p.a, *p.b)) next_.push_back(p);
  std::sort(next_.begin(), next_.end());


  // Both lists are sorted and hold each pair once: each is walked beside the other.
  auto same = [](const Pair& x, const Pair& y) { return x.lo == y.lo && x.hi == y.hi; };
  events_.clear();
  std::size_t j = 0;
  for (const Pair& old : pairs_) {
    while (j < next_.size() && next_[j] < old) ++j;
    if (j == next_.size() || !same(next_[j], old) || next_[j].kind != old.kind)
      events_.push_back(MakeEvent(Phase::Exit, old, true));
  }
  exitEvents_ = events_.size();
  j = 0;
  for (const Pair& now : next_) {
    while (j < pairs_.size() && pairs_[j] < now) ++j;
    bool stays = j < pairs_.size() && same(pairs_[j], now) && pairs_[j].kind == now.kind;
    events_.push_back(MakeEvent(stays ? Phase::Stay : Phase::Enter, now, true));
  }
  pairs_.swap(next_);
}

void PhysicsWorld::ExitPairsOf(const std::vector<Collider*>& gone) {
  std::vector<Event> exits;
  exits.swap(exitsScratch_);
  exits.clear();
  auto isGone = [&](const Collider* c) { return std::find(gone.begin(), gone.end(), c) != gone.end(); };
  for (const Pair& p : pairs_)
    if (isGone(p.a) || isGone(p.b)) exits.push_back(MakeEvent(Phase::Exit, p));
  if (!exits.empty()) {
    pairs_.erase(
        std::remove_if(pairs_.begin(), pairs_.end(), [&](const Pair& p) { return isGone(p.a) || isGone(p.b); }),
        pairs_.end());
    ++pairEdits_;
    for (const Event& e : exits) Deliver(e);
  }
  exits.swap(exitsScratch_);
}

void PhysicsWorld::Deliver(const Event& e, bool current) {
  if (e.phase != Phase::Exit && !current) {
    // An earlier callback of this step may have ended the contact already.
    if (!*e.pair.a->registered_ || !*e.pair.b->registered_) return;
    auto it = std::lower_bound(pairs_.begin(), pairs_.end(), e.pair);
    if (it == pairs_.end() || it->lo != e.pair.lo || it->hi != e.pair.hi || it->kind != e.pair.kind) return;
  }
  DeliverSide(*e.pair.a, e.pair.a->attachedRigidbody(), *e.pair.b, e, true);
  DeliverSide(*e.pair.b, e.pair.b->attachedRigidbody(), *e.pair.a, e, false);
}

void PhysicsWorld::DeliverSide(Collider& self, Rigidbody* selfBody, Collider& other, const Event& e, bool sideA) {
  Collision col;
  if (e.pair.kind == Kind::Collision) {
    col.collider = &other;
    col.thisCollider = &self;
    col.relativeVelocity = sideA ? e.relativeVelocity : -e.relativeVelocity;
    col.relativeSpeed = e.relativeVelocity.Length();
    col.contactPoint = e.point;
  }
  static constexpr const char* kHooks[2][3] = {{"OnTriggerEnter", "OnTriggerStay", "OnTriggerExit"},
                                               {"OnCollisionEnter", "OnCollisionStay", "OnCollisionExit"}};
  static constexpr std::uint16_t kLacks[2][3] = {
      {Component::kLacksTriggerEnter, Component::kLacksTriggerStay, Component::kLacksTriggerExit},
      {Component::kLacksCollisionEnter, Component::kLacksCollisionStay, Component::kLacksCollisionExit}};
  const char* hook = kHooks[e.pair.kind == Kind::Collision][static_cast<int>(e.phase)];
  const std::uint16_t lacks = kLacks[e.pair.kind == Kind::Collision][static_cast<int>(e.phase)];
  auto run = [&](Object& o) {
    if (o.allLackAttaches_ == o.attaches_ && (o.allLack_ & lacks)) return;
    const std::size_t n = o.components().size();
    for (std::size_t i = 0; i < n && i < o.components().size(); ++i) {
      Component* c = o.components()[i].get();
      if ((c->lacksHooks_ & lacks) || !c->isActiveAndEnabled() || c->destroyed()) continue;
      try {
        if (e.pair.kind == Kind::Trigger) {
          switch (e.phase) {
            case Phase::Enter: c->OnTriggerEnter(other); break;
            case Phase::Stay: c->OnTriggerStay(other); break;
            case Phase::Exit: c->OnTriggerExit(other); break;
          }
        } else {
          switch (e.phase) {
            case Phase::Enter: c->OnCollisionEnter(col); break;
            case Phase::Stay: c->OnCollisionStay(col); break;
            case Phase::Exit: c->OnCollisionExit(col); break;
          }
        }
      } catch (const std::exception& ex) {
        ReportHookError(hook, o, ex.what());
      } catch (...) {
        ReportHookError(hook, o, "unknown exception");
      }
    }
    std::uint16_t all = 0xFFFF;
    for (const auto& c : o.components()) all &= c->lacksHooks_;
    o.allLack_ = all;
    o.allLackAttaches_ = o.attaches_;
  };
  Object& own = self.object();
  run(own);
  if (selfBody && &selfBody->object() != &own) run(selfBody->object());
}

}  // namespace platform
