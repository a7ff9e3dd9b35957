/*
 * Implements the scene tree: transforms linked as parent and children, the objects that own them,
 * and the components attached to those objects. World poses are computed on demand and cached; a
 * change marks the subtree stale, and the next read rebuilds just what it needs through the
 * parents. Changes of parent, active state or enabled state are handed to the engine, which
 * refreshes the objects or components concerned. Messages, by contrast, go straight from an object
 * to its components through their method tables.
 */
#include "platform/object.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>

#include "platform/scene.h"

namespace platform {

// The first id is 1, and the atomic counter keeps ids unique across threads.
std::uint64_t NextId() {
  static std::atomic<std::uint64_t> next{0};
  return ++next;
}

// Looks from the component's own table towards its bases, so an entry there hides one of the same
// name further down the chain.
const std::function<void(Component&)>* MethodTable::Find(std::string_view name) const {
  for (const MethodTable* t = this; t; t = t->base)
    for (auto& [n, fn] : t->entries)
      if (n == name) return &fn;
  return nullptr;
}

// ---- Transform

void Transform::NoteMoved() {
  // The transform remembers its slot in the engine's list, which lets the destructor take it out
  // without a search.
  auto& moved = owner_->engine().moved_;
  movedAt_ = static_cast<int>(moved.size());
  moved.push_back(this);
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

Transform& Transform::GetChild(int i) const {
  if (i < 0 || i >= childCount())
    throw std::out_of_range("child " + std::to_string(i) + " of '" + owner_->name + "' (has " +
                            std::to_string(childCount()) + ")");
  return *children_[i];
}

Transform* Transform::ChildOrNull(int i) const {
  return (i < 0 || i >= childCount()) ? nullptr : children_[i];
}

// Each part between slashes names a direct child, and the first living match wins, active or not.
// An empty path gives this transform.
Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : cur->children_)
      if (c->owner_->name == part && !c->owner_->dead()) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    cur = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<Transform*>(cur);
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& v = parent_->children_;
  return static_cast<int>(std::find(v.begin(), v.end(), this) - v.begin());
}

void Transform::SetSiblingIndex(int i) {
  if (!parent_) return;
  auto& v = parent_->children_;
  // The index counts the list without this child: in A, B, C, moving A to 1 gives B, A, C.
  v.erase(std::find(v.begin(), v.end(), this));
  i = std::clamp(i, 0, static_cast<int>(v.size()));
  v.insert(v.begin() + i, this);
}

void Transform::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(parent_->childCount() - 1);
}

bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
  if (parent == parent_) return;
  // IsChildOf is also true for the transform itself, so making it its own parent is refused too.
  if (parent && parent->IsChildOf(*this)) throw std::invalid_argument("SetParent would make a cycle: " + owner_->name);
  // The world pose must be read before relinking, since afterwards it would be worked out from the
  // new parent.
  Vector3 wp = position();
  Quaternion wr = rotation();
  Vector3 ws = lossyScale();
  if (parent_) {
    auto& v = parent_->children_;
    v.erase(std::find(v.begin(), v.end(), this));
  }
  // Each ancestor counts the colliders in its subtree, so this subtree's count leaves the old
  // chain here and joins the new one after relinking.
  for (Transform* a = parent_; a; a = a->parent_) a->collidersBelow_ -= collidersBelow_;
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  for (Transform* a = parent_; a; a = a->parent_) a->collidersBelow_ += collidersBelow_;
  NoteLookupChange();
  // Relinking changes the world pose without assigning any local field, so the hook is called by
  // hand.
  PoseHook{this}();
  if (keepWorld) {
    SetPosition(wp);
    SetRotation(wr);
    Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::One();
    // A world scale of 6 under a parent scale of 2 becomes 3 locally. Under an axis scaled to
    // nothing the world value is kept, to avoid dividing by zero.
    auto div = [](float a, float b) { return std::fabs(b) < 1e-9f ? a : a / b; };
    localScale = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
  }
  // The subtree takes over the new parent's persistence; a transform moved to the top keeps what
  // it had.
  bool persistent = parent_ ? parent_->owner_->persistent_ : owner_->persistent_;
  owner_->Walk(true, [&](Object& o) {
    o.persistent_ = persistent;
    return true;
  });
  owner_->engine().RefreshHierarchy(*owner_);
}

Vector3 Transform::TransformPoint(Vector3 local) const { return WorldMatrix().Apply(local); }

Vector3 Transform::InverseTransformPoint(Vector3 world) const { return WorldInverse().Apply(world); }

const Affine& Transform::WorldMatrix() const {
  if (matrixStale_) {
    // The local map: scaled, rotated, then moved by the local position.
    const Affine r = RotationMatrix(localRotation);
    const Vector3& s = localScale;
    Affine local{r.c0 * s.x, r.c1 * s.y, r.c2 * s.z, localPosition};
    world_ = parent_ ? parent_->WorldMatrix().After(local) : local;
    matrixStale_ = false;
    NoteCleaned();
  }
  return world_;
}

const Affine& Transform::WorldInverse() const {
  if (inverseStale_) {
    // The local map undone: moved back, turned back (the rotation's transpose), then unscaled (an axis scaled to
    // nothing is left as it is).
    const Affine r = RotationMatrix(localRotation);
    const Vector3& s = localScale;
    auto inv = [](float b) { return std::fabs(b) < 1e-9f ? 1.0f : 1.0f / b; };
    const Vector3 d{inv(s.x), inv(s.y), inv(s.z)};
    Affine undo{Vector3::Scale(d, {r.c0.x, r.c1.x, r.c2.x}), Vector3::Scale(d, {r.c0.y, r.c1.y, r.c2.y}),
                Vector3::Scale(d, {r.c0.z, r.c1.z, r.c2.z}), {}};
    // With position 10 and scale 2, the linear part is 0.5 and the offset -5, so world 14 maps to
    // 7 - 5 = 2 in local space.
    undo.t = -undo.Linear(localPosition);
    worldInverse_ = parent_ ? undo.After(parent_->WorldInverse()) : undo;
    inverseStale_ = false;
    NoteCleaned();
  }
  return worldInverse_;
}

void Transform::MarkStale() {
  // The flag means that this transform and everything below it are already stale, so repeated
  // moves do not walk the subtree again.
  if (allStale_) return;
  positionStale_ = rotationStale_ = matrixStale_ = inverseStale_ = true;
  for (Transform* c : children_) c->MarkStale();
  allStale_ = true;
}

void Transform::NoteCleaned() const {
  // A cleaned value breaks that promise for every ancestor. The climb may stop at the first clear
  // flag, because a set flag above a clear one would be false.
  for (const Transform* t = this; t && t->allStale_; t = t->parent_) t->allStale_ = false;
}

// Rotation and scale share one stale flag and are rebuilt from the top down. Scales are multiplied
// axis by axis, ignoring the rotations between levels, so exact point mapping goes through
// WorldMatrix.
void Transform::UpdateRotationAndScale() const {
  if (!rotationStale_) return;
  if (parent_) {
    parent_->UpdateRotationAndScale();
    worldRotation_ = parent_->worldRotation_ * localRotation;
    worldScale_ = Vector3::Scale(parent_->worldScale_, localScale);
  } else {
    worldRotation_ = localRotation;
    worldScale_ = localScale;
  }
  rotationStale_ = false;
  NoteCleaned();
}

Vector3 Transform::position() const {
  if (positionStale_) {
    worldPosition_ = parent_ ? parent_->TransformPoint(localPosition) : localPosition.get();
    positionStale_ = false;
    NoteCleaned();
  }
  return worldPosition_;
}

void Transform::SetPosition(Vector3 world) {
  localPosition = parent_ ? parent_->InverseTransformPoint(world) : world;
}

Quaternion Transform::rotation() const {
  UpdateRotationAndScale();
  return worldRotation_;
}

void Transform::SetRotation(Quaternion world) {
  localRotation = parent_ ? parent_->rotation().Inverse() * world : world;
}

Vector3 Transform::lossyScale() const {
  UpdateRotationAndScale();
  return worldScale_;
}

void Transform::LookAt(Vector3 worldTarget) {
  Vector3 d = worldTarget - position();
  // A target at the transform's own position gives no direction, so the rotation is left alone.
  if (d.SqrLength() > 1e-10f) SetRotation(Quaternion::LookRotation(d));
}

void Transform::LookAtHorizontally(Vector3 worldTarget) {
  Vector3 d = worldTarget - position();
  d.y = 0;
  if (d.SqrLength() > 1e-8f) SetRotation(Quaternion::LookRotation(d.Normalized()));
}

// ---- Object

Object::Object(Engine& engine, std::string n) : name(std::move(n)), engine_(&engine), transform_(*this) {}

Object::~Object() {
  // Removes the transform from the engine's list by moving the last entry into its slot and
  // correcting that entry's index. This also works when it is itself the last.
  if (int at = transform_.movedAt_; at >= 0) {
    auto& moved = engine_->moved_;
    moved[at] = moved.back();
    moved[at]->movedAt_ = at;
    moved.pop_back();
  }
}

void Object::SetActive(bool active) {
  if (activeSelf_ == active || dead_) return;
  activeSelf_ = active;
  engine_->RefreshHierarchy(*this);
}

void Object::KeepAcrossSceneLoads() {
  // Detached first, so that the object does not stay under a parent that is not kept.
  if (transform_.parent()) transform_.SetParent(nullptr, true);
  Walk(true, [](Object& o) {
    o.persistent_ = true;
    return true;
  });
}

bool Object::IsDeadComponent(const Component& c) { return c.dead_; }

// False means the visitor asked to stop, and it ends the whole walk. A dead or skipped subtree
// returns true, so its siblings are still visited.
bool Object::Walk(bool includeInactive, const std::function<bool(Object&)>& visit) {
  if (dead_) return true;
  if (!includeInactive && !activeInHierarchy()) return true;
  if (!visit(*this)) return false;
  // Indexed, with the size read each time, because the visitor may change the children.
  for (std::size_t i = 0; i < transform_.children_.size(); ++i)
    if (!transform_.children_[i]->owner_->Walk(includeInactive, visit)) return false;
  return true;
}

Component& Object::Attach(std::unique_ptr<Component> c) {
  Component& ref = *c;
  ref.object_ = this;
  components_.push_back(std::move(c));
  ++attaches_;
  NoteLookupChange();
  engine_->components_.push_back(&ref);
  ref.attachSeq_ = ++engine_->attachSeq_;
  // During a build the object is only queued, and the component is not refreshed here. Otherwise
  // the refresh comes last, when the component is already in both lists.
  if (engine_->Building())
    engine_->batchObjects_.push_back(this);
  else
    engine_->RefreshComponent(ref);
  return ref;
}

// True means that a live component has the method, not that the call succeeded: the result is set
// before the guarded call.
bool Object::SendMessage(std::string_view method) {
  bool any = false;
  if (!activeInHierarchy()) return false;
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (!c->live_) continue;
    const MethodTable* t = c->Methods();
    if (!t) continue;
    if (auto* fn = t->Find(method)) {
      any = true;
      engine_->Guard(method, [&] { (*fn)(*c); });
    }
  }
  return any;
}

bool Object::SendMessageUpwards(std::string_view method) {
  bool any = false;
  Ref<Object> self(this);
  for (Transform* t = &transform_; t; t = t->parent()) {
    Ref<Object> o(&t->object());
    // The call stands left of the ||, so parents still get the message after a child has handled
    // it.
    any = o->SendMessage(method) || any;
    // If the call destroyed the object, its parent link must not be followed.
    if (!o) break;
  }
  return any;
}

// ---- Component

void Component::SetEnabled(bool e) {
  if (enabled_ == e) return;
  enabled_ = e;
  // Before it is attached a component only stores the flag; Attach brings it to the engine.
  if (object_) object_->engine().RefreshComponent(*this);
}

RoutineHandle Component::StartRoutine(Routine r) { return engine().StartRoutine(*this, std::move(r)); }
void Component::StopRoutine(RoutineHandle h) { engine().StopRoutine(h); }
void Component::StopAllRoutines() { engine().StopRoutinesOf(*this); }
bool Component::IsRoutineRunning(RoutineHandle h) const { return engine().IsRoutineRunning(h); }
void Component::CallLater(std::string_view method, float seconds) { engine().CallLater(*this, method, seconds); }
void Component::CallRepeating(std::string_view method, float seconds, float interval) {
  engine().CallLater(*this, method, seconds, interval < 0 ? 0 : interval);
}
void Component::CancelCall(std::string_view method) { engine().CancelCall(*this, method); }
void Component::CancelAllCalls() { engine().CancelCallsOf(*this); }
bool Component::IsCallPending(std::string_view method) const { return engine().IsCallPending(*this, method); }
bool Component::IsCallPending() const { return engine().IsCallPending(*this); }

bool Component::HasMethod(std::string_view method) const {
  const MethodTable* t = Methods();
  return t && t->Find(method);
}

// Unlike SendMessage, this does not check whether the component is live and calls without a guard,
// so an exception reaches the caller.
bool Component::InvokeMethod(std::string_view method) {
  const MethodTable* t = Methods();
  auto* fn = t ? t->Find(method) : nullptr;
  if (!fn) {
    log::Error("no method '" + std::string(method) + "' on a component of '" + object_->name + "'");
    return false;
  }
  (*fn)(*this);
  return true;
}

void Destroy(Object* obj) {
  if (obj) Destroy(*obj);
}
void Destroy(Object& obj) { obj.engine().MarkDestroyed(obj); }
void Destroy(Object& obj, float delaySeconds) {
  // The delayed call holds a Ref, so it does nothing if the object has gone before the delay ends.
  Ref<Object> ref(&obj);
  obj.engine().CallDelayed(delaySeconds, [ref] {
    if (ref) Destroy(*ref.get());
  });
}
void Destroy(Component& c) { c.engine().MarkDestroyed(c); }

}  // namespace platform
