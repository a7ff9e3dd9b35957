#pragma once
// Scene objects, their transforms and components, and weak handles to them.
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/math.h"
#include "platform/routine.h"

namespace platform {

class Engine;
class Object;
class Component;
class Collider;
struct Collision;

std::uint64_t NextId();  // ids are never reused within a process

// Counts, over the process, the changes that can make a lookup find a component it did not find before, or find
// another one: a component added, an object becoming active, an object moved under another parent. Caches of
// lookups are dated with it.
namespace detail {
inline std::atomic<std::uint64_t> lookupVersion{0};
}  // namespace detail
inline std::uint64_t LookupVersion() { return detail::lookupVersion.load(std::memory_order_relaxed); }
inline void NoteLookupChange() { detail::lookupVersion.fetch_add(1, std::memory_order_relaxed); }

// Shared by objects and components: an id and a token that outlives them, so handles can tell they are gone.
class Trackable {
 public:
  struct Token {
    bool alive = true;
  };
  Trackable() : id_(NextId()), token_(std::make_shared<Token>()) {}
  Trackable(const Trackable&) : Trackable() {}
  Trackable& operator=(const Trackable&) { return *this; }
  virtual ~Trackable() { token_->alive = false; }
  std::uint64_t id() const { return id_; }
  const std::shared_ptr<Token>& token() const { return token_; }

 private:
  std::uint64_t id_;
  std::shared_ptr<Token> token_;
};

// A weak handle: reads none once its target is destroyed (at once, not only when the memory is freed).
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : ptr_(p) {
    if (p) token_ = static_cast<const Trackable*>(p)->token();
  }
  Ref(T& p) : Ref(&p) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}

  T* get() const { return (ptr_ && token_ && token_->alive) ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  void reset() { ptr_ = nullptr; token_.reset(); }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<Trackable::Token> token_;
};

// Methods that can be called by name (delayed calls, the use action, animation events).
struct MethodTable {
  const MethodTable* base = nullptr;
  std::vector<std::pair<std::string, std::function<void(Component&)>>> entries;
  const std::function<void(Component&)>* Find(std::string_view name) const;
};

// One by-name method. A member of a base class is called through that base, so the pointer never needs
// converting between classes.
template <class T>
struct MethodEntry {
  const char* name;
  std::function<void(Component&)> fn;
  template <class M>
  MethodEntry(const char* n, void (M::*m)()) : name(n), fn([m](Component& c) { (static_cast<M&>(static_cast<T&>(c)).*m)(); }) {}
};

template <class T>
MethodTable MakeMethodTable(const MethodTable* base, std::initializer_list<MethodEntry<T>> list) {
  MethodTable t;
  t.base = base;
  for (auto& e : list) t.entries.emplace_back(e.name, e.fn);
  return t;
}

// Declares the by-name methods of a component class, inheriting those of its base class:
//   PLATFORM_METHODS(LevelManager, Singleton<LevelManager>, {"GamePlayPause", &LevelManager::GamePlayPause})
#define PLATFORM_METHODS(Cls, Base, ...)                                                                 \
  const ::platform::MethodTable* Methods() const override {                                             \
    static const ::platform::MethodTable table = ::platform::MakeMethodTable<Cls>(this->Base::Methods(), \
                                                                                  {__VA_ARGS__});       \
    return &table;                                                                                       \
  }

// A value whose every write is told to a hook: the pose of a transform and the shape values of a collider, which
// the physics world's cached shapes follow. Read it as the value (`Vector3 p = t.localPosition`,
// `t.localPosition->x`); write it whole (`t.localPosition = {0, 1, 0}`, `+=`), which is why its parts read only.
// Writing the very bits it holds changes nothing and is not told (a figure standing still, an icon that stays).
template <class T, class Hook>
class Watched {
 public:
  template <class... A>
  explicit Watched(Hook hook, A&&... init) : v_{std::forward<A>(init)...}, hook_(hook) {}
  Watched(const Watched&) = default;
  Watched& operator=(const Watched& o) { return *this = o.v_; }
  Watched& operator=(const T& v) {
    if constexpr (std::is_trivially_copyable_v<T>)
      if (std::memcmp(&v_, &v, sizeof(T)) == 0) return *this;
    v_ = v;
    hook_();
    return *this;
  }
  template <class U>
  Watched& operator+=(const U& d) {
    T v = v_;
    v += d;
    return *this = v;
  }
  template <class U>
  Watched& operator-=(const U& d) {
    T v = v_;
    v -= d;
    return *this = v;
  }
  template <class U>
  Watched& operator*=(const U& d) {
    T v = v_;
    v *= d;
    return *this = v;
  }

  const T& get() const { return v_; }
  operator const T&() const { return v_; }
  const T* operator->() const { return &v_; }
  // The value's own operators, with the watched value on the left.
  template <class U>
  auto operator+(const U& o) const -> decltype(std::declval<const T&>() + o) { return v_ + o; }
  template <class U>
  auto operator-(const U& o) const -> decltype(std::declval<const T&>() - o) { return v_ - o; }
  template <class U>
  auto operator*(const U& o) const -> decltype(std::declval<const T&>() * o) { return v_ * o; }
  template <class U>
  auto operator/(const U& o) const -> decltype(std::declval<const T&>() / o) { return v_ / o; }
  template <class U = T>
  auto operator-() const -> decltype(-std::declval<const U&>()) { return -v_; }
  friend bool operator==(const Watched& a, const T& b) { return a.v_ == b; }

 private:
  T v_;
  [[no_unique_address]] Hook hook_;
};

class Transform;
// Tells a transform that its pose was written.
struct PoseHook {
  Transform* transform;
  void operator()() const;
};

class Transform {
 public:
  explicit Transform(Object& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  Object& object() const { return *owner_; }
  Transform* parent() const { return parent_; }
  Transform& root();
  // Keeps the world pose unless told otherwise.
  void SetParent(Transform* parent, bool keepWorld = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform& GetChild(int i) const;  // throws std::out_of_range on a bad index
  Transform* ChildOrNull(int i) const;
  const std::vector<Transform*>& children() const { return children_; }
  // A child by name, or a path of names separated by '/'; inactive children included.
  Transform* Find(std::string_view path) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int i);
  void SetAsLastSibling();
  bool IsChildOf(const Transform& other) const;

  Watched<Vector3, PoseHook> localPosition{PoseHook{this}};
  Watched<Quaternion, PoseHook> localRotation{PoseHook{this}};
  Watched<Vector3, PoseHook> localScale{PoseHook{this}, 1.0f, 1.0f, 1.0f};

  Vector3 position() const;
  void SetPosition(Vector3 world);
  Quaternion rotation() const;
  void SetRotation(Quaternion world);
  Vector3 eulerAngles() const { return rotation().EulerAngles(); }
  float eulerYaw() const { return rotation().EulerYaw(); }  // eulerAngles().y
  void SetEulerAngles(Vector3 deg) { SetRotation(Quaternion::Euler(deg)); }
  Vector3 localEulerAngles() const { return localRotation->EulerAngles(); }
  void SetLocalEulerAngles(Vector3 deg) { localRotation = Quaternion::Euler(deg); }
  Vector3 lossyScale() const;
  Vector3 forward() const { return rotation() * Vector3::Forward(); }
  Vector3 right() const { return rotation() * Vector3::Right(); }
  Vector3 up() const { return rotation() * Vector3::Up(); }
  void LookAt(Vector3 worldTarget);
  // Turns about the vertical axis only, towards a point (a figure facing someone without leaning).
  void LookAtHorizontally(Vector3 worldTarget);
  void Translate(Vector3 worldDelta) { SetPosition(position() + worldDelta); }
  void Rotate(Vector3 eulerDeg) { localRotation = localRotation * Quaternion::Euler(eulerDeg); }
  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;

 private:
  friend class Engine;
  friend class Object;
  friend class PhysicsWorld;
  friend struct PoseHook;
  // Files this transform, once until the engine's list of moved transforms is next taken, in that list.
  void NoteMoved();
  Object* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  int movedAt_ = -1;  // the place on the engine's list of moved transforms, -1 when not on it
  // The world pose as last worked out: stale once a pose here or above was written. Each is worked out from the
  // parent's, so a write marks the whole subtree, unless every flag in it is stale already (allStale_).
  void MarkStale();
  void UpdateRotationAndScale() const;
  void NoteCleaned() const;
  // The map of local points to world points, and back: the local poses up the chain, composed.
  const Affine& WorldMatrix() const;
  const Affine& WorldInverse() const;
  mutable Vector3 worldPosition_{}, worldScale_{1.0f, 1.0f, 1.0f};
  mutable Quaternion worldRotation_{};
  mutable Affine world_, worldInverse_;
  mutable bool positionStale_ = true, rotationStale_ = true, matrixStale_ = true, inverseStale_ = true,
               allStale_ = true;
  // Colliders taking part in physics on this object, and on it and its descendants: the physics world looks below a
  // moved transform only where there are some.
  int collidersHere_ = 0, collidersBelow_ = 0;
};

inline void PoseHook::operator()() const {
  if (!transform->allStale_) transform->MarkStale();
  if (transform->movedAt_ < 0) transform->NoteMoved();
}

class Object : public Trackable {
 public:
  Object(Engine& engine, std::string name);
  ~Object() override;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;

  Engine& engine() const { return *engine_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  bool CompareTag(std::string_view t) const { return tag == t; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_ && !dead_; }
  void SetActive(bool active);
  bool dead() const { return dead_; }
  bool persistent() const { return persistent_; }
  // Moves this object (made a root if it is not one) into the set kept across scene loads.
  void KeepAcrossSceneLoads();

  template <class T, class... A>
  T& AddComponent(A&&... args);

  // The first live component of type T. The answer is kept per type: a found one holds until a component of the
  // object is destroyed (components are only ever added after it, and only dead ones are taken away), none until a
  // component is added.
  template <class T>
  T* GetComponent() const {
    const std::type_info* type = &typeid(T);
    for (Lookup& l : lookups_)
      if (l.type == type) {
        if (l.typed ? l.deaths == deaths_ : l.attaches == attaches_) return static_cast<T*>(l.typed);
        return static_cast<T*>(Remember(l, FindComponent<T>()));
      }
    Lookup& l = lookups_.emplace_back();
    l.type = type;
    return static_cast<T*>(Remember(l, FindComponent<T>()));
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !IsDeadComponent(*c)) out.push_back(t);
    return out;
  }
  // Self first, then the children depth first in their order.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    T* found = nullptr;
    const_cast<Object*>(this)->Walk(includeInactive, [&](Object& o) {
      if (!found) found = o.GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    const_cast<Object*>(this)->Walk(includeInactive, [&](Object& o) {
      for (T* t : o.GetComponents<T>()) out.push_back(t);
      return true;
    });
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
      if (T* c = t->object().GetComponent<T>()) return c;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Calls the named method on every enabled component of this object and then of each parent (the use action).
  // Returns whether any component had it.
  bool SendMessageUpwards(std::string_view method);
  bool SendMessage(std::string_view method);

 private:
  friend class Engine;
  friend class Component;
  friend class Transform;
  friend class PhysicsWorld;
  struct Lookup {
    const std::type_info* type = nullptr;
    void* typed = nullptr;       // the component found, as the type asked for
    std::uint64_t attaches = 0;  // for none found: the count of components added when it was looked for
    std::uint64_t deaths = 0;    // for one found: the count of the object's components destroyed by then
  };
  template <class T>
  T* FindComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !IsDeadComponent(*c)) return t;
    return nullptr;
  }
  void* Remember(Lookup& l, void* found) const {
    l.typed = found;
    l.attaches = attaches_;
    l.deaths = deaths_;
    return found;
  }
  static bool IsDeadComponent(const Component& c);
  // Visits self and descendants in order; the visitor returns false to stop.
  bool Walk(bool includeInactive, const std::function<bool(Object&)>& visit);
  Component& Attach(std::unique_ptr<Component> c);

  Engine* engine_;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  mutable std::vector<Lookup> lookups_;
  std::uint64_t attaches_ = 0;
  std::uint64_t deaths_ = 0;  // components of this object marked destroyed
  // The contact hooks every component lacks, as of attachment count allLackAttaches_: a mark once set stays, so only a
  // new component can make it untrue.
  mutable std::uint16_t allLack_ = 0;
  mutable std::uint64_t allLackAttaches_ = ~std::uint64_t{0};
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool dead_ = false;
  bool persistent_ = false;
};

class Component : public Trackable {
 public:
  Component() = default;
  // A copy (from an object template) keeps the authored values and none of the engine's bookkeeping.
  Component(const Component& o) : Trackable(o), enabled_(o.enabled_) {}
  Component& operator=(const Component&) = delete;
  ~Component() override = default;

  virtual void OnCreated() {}
  virtual void OnEnabled() {}
  virtual void OnDisabled() {}
  virtual void OnFirstRun() {}
  // The per-frame hooks a class does not override mark the component, so the engine stops calling them.
  virtual void OnFrame() { lacksHooks_ |= kLacksFrame; }
  virtual void OnFixedStep() { lacksHooks_ |= kLacksFixedStep; }
  virtual void OnAfterFrame() { lacksHooks_ |= kLacksAfterFrame; }
  virtual void OnDestroyed() {}
  virtual void OnAppPause(bool paused) {}
  virtual void OnAppQuit() {}
  // So do the contact hooks, which the physics world then skips.
  virtual void OnTriggerEnter(Collider& other) { lacksHooks_ |= kLacksTriggerEnter; }
  virtual void OnTriggerStay(Collider& other) { lacksHooks_ |= kLacksTriggerStay; }
  virtual void OnTriggerExit(Collider& other) { lacksHooks_ |= kLacksTriggerExit; }
  virtual void OnCollisionEnter(const Collision& c) { lacksHooks_ |= kLacksCollisionEnter; }
  virtual void OnCollisionStay(const Collision& c) { lacksHooks_ |= kLacksCollisionStay; }
  virtual void OnCollisionExit(const Collision& c) { lacksHooks_ |= kLacksCollisionExit; }
  virtual const MethodTable* Methods() const { return nullptr; }

  Object& object() const { return *object_; }
  Transform& transform() const { return object_->transform(); }
  Engine& engine() const { return object_->engine(); }
  bool enabled() const { return enabled_; }
  void SetEnabled(bool e);
  bool isActiveAndEnabled() const { return live_; }
  bool destroyed() const { return dead_; }

  // Routines: refused (logged) while the object is inactive.
  RoutineHandle StartRoutine(Routine r);
  void StopRoutine(RoutineHandle h);
  void StopAllRoutines();
  bool IsRoutineRunning(RoutineHandle h) const;

  // Calls by method name, in game time (or real time when asked); an unknown name is a logged error.
  void CallLater(std::string_view method, float seconds);
  void CallRepeating(std::string_view method, float seconds, float interval);
  void CancelCall(std::string_view method);
  void CancelAllCalls();
  bool IsCallPending(std::string_view method) const;
  bool IsCallPending() const;
  // Calls the named method at once; false (and a logged error) if the class has no such method.
  bool InvokeMethod(std::string_view method);
  bool HasMethod(std::string_view method) const;

 private:
  friend class Engine;
  friend class Object;
  friend class PhysicsWorld;
  Object* object_ = nullptr;
  std::unique_ptr<Component> (*cloner_)(const Component&) = nullptr;
  bool enabled_ = true;
  static constexpr std::uint16_t kLacksFrame = 1, kLacksFixedStep = 2, kLacksAfterFrame = 4, kLacksTriggerEnter = 8,
                                 kLacksTriggerStay = 16, kLacksTriggerExit = 32, kLacksCollisionEnter = 64,
                                 kLacksCollisionStay = 128, kLacksCollisionExit = 256;
  bool created_ = false;
  bool live_ = false;
  bool firstRunDone_ = false;
  std::uint16_t lacksHooks_ = 0;
  bool firstRunQueued_ = false;
  bool dead_ = false;
  std::uint8_t inHookLists_ = 0;  // a bit per list of the engine's per-frame hooks
  std::uint64_t attachSeq_ = 0;   // the order of its attachment, which the hook lists keep
};

template <class T, class... A>
T& Object::AddComponent(A&&... args) {
  static_assert(std::is_base_of_v<Component, T>);
  auto c = std::make_unique<T>(std::forward<A>(args)...);
  if constexpr (std::is_copy_constructible_v<T>) {
    c->cloner_ = [](const Component& src) -> std::unique_ptr<Component> {
      return std::make_unique<T>(static_cast<const T&>(src));
    };
  }
  return static_cast<T&>(Attach(std::move(c)));
}

// Marks the object (and its children) destroyed at once; memory is freed at the end of the frame.
void Destroy(Object* obj);
void Destroy(Object& obj);
void Destroy(Object& obj, float delaySeconds);
void Destroy(Component& c);

}  // namespace platform
