/*
 * Runs a game as a sequence of frames over objects, their components and engine systems. Frame
 * drives the rest: it moves time on, gives first runs, then runs fixed steps, frame hooks, due
 * routines and calls, systems and after-frame hooks, and ends by freeing what died and switching
 * scenes. Destruction has two stages: MarkDestroyed flags and disables, while FreeDead releases
 * memory later, so raw pointers taken during a frame stay valid. Hooks may call back into the
 * engine, so many loops here walk by index, over a snapshot or through weak references. Inside a
 * batch, component set-up waits for the outermost EndBatch.
 */
#include "platform/scene.h"

#include <cxxabi.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <new>
#include <stdexcept>
#include <typeinfo>
#include <utility>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/random.h"
#include "platform/settings.h"

namespace platform {
namespace {

// A function-local static is initialised on first use, so the pointer is ready even for code that
// runs during static initialisation. It is null before an engine is constructed and after one is
// destroyed.
Engine*& CurrentEngine() {
  static Engine* current = nullptr;
  return current;
}

// Local to the function for the same reason: statics in other files may register before this
// file's own statics are initialised.
std::vector<std::function<void()>>& Resets() {
  static std::vector<std::function<void()>> resets;
  return resets;
}

// The demangler allocates its result with malloc, hence the free. When it fails, the raw type name
// is used instead.
std::string TypeName(const std::type_info& t) {
  int status = 0;
  char* s = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
  std::string out = status == 0 && s ? s : t.name();
  std::free(s);
  return out;
}

// Slack for comparing times summed frame by frame. Without it a wait or fixed step due exactly now
// could miss by a rounding error and slip to the next frame.
constexpr double kTimeEpsilon = 1e-5;

}  // namespace

// ---- process state

void ProcessState::OnReset(std::function<void()> fn) { Resets().push_back(std::move(fn)); }

// Runs the functions in the order they were registered. None may call OnReset itself, since
// growing the vector would invalidate this loop.
void ProcessState::Reset() {
  for (auto& fn : Resets()) fn();
}

// Throws when there is no engine, so callers get a reference they need not check; Engine::Current
// gives null instead.
Engine& engine() {
  Engine* e = CurrentEngine();
  if (!e) throw std::logic_error("no engine is running");
  return *e;
}

Engine* Engine::Current() { return CurrentEngine(); }

// ---- routine plumbing

namespace detail {
namespace {
#if defined(__SANITIZE_ADDRESS__)
// With AddressSanitizer each block comes from the heap and goes back to it, so the tool can notice
// a coroutine frame used after it was freed; a reused block would hide that.
constexpr bool kPoolRoutineBlocks = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPoolRoutineBlocks = false;
#else
constexpr bool kPoolRoutineBlocks = true;
#endif
#else
constexpr bool kPoolRoutineBlocks = true;
#endif
// Sizes in steps of 64 bytes up to 4 KiB; a larger frame comes from the heap each time.
constexpr std::size_t kBlockStep = 64;
constexpr std::size_t kBlockClasses = 64;

// The link is written into the free block itself, so the lists need no memory of their own. The
// smallest block is 64 bytes, which has room for it.
struct FreeBlock {
  FreeBlock* next;
};

// One set of lists per thread: a block handed back on another thread than the one it came from simply moves.
struct RoutineBlocks {
  // lists[k - 1] holds blocks of exactly k * 64 bytes.
  FreeBlock* lists[kBlockClasses] = {};
  // Gives the thread's spare blocks back when it ends. The exchange reads head->next before the
  // old head is deleted.
  ~RoutineBlocks() {
    for (FreeBlock*& head : lists)
      while (head) ::operator delete(std::exchange(head, head->next));
  }
};
thread_local RoutineBlocks t_blocks;

// Rounds up to whole steps: 1 and 64 bytes give class 1, 65 gives 2, 4096 gives 64, and 4097 gives
// 65, which is past the lists. Zero gives class 0, which has no list either.
std::size_t BlockClass(std::size_t n) { return (n + kBlockStep - 1) / kBlockStep; }
}  // namespace

// A fresh block is allocated at the full size of its class, not at n, because it may later serve a
// larger request of that class: a 100-byte request gets 128 bytes, and the block can be reused for
// anything from 65 to 128.
void* AllocateRoutineBlock(std::size_t n) {
  const std::size_t k = BlockClass(n);
  if (!kPoolRoutineBlocks || k == 0 || k > kBlockClasses) return ::operator new(n);
  if (FreeBlock*& head = t_blocks.lists[k - 1]) return std::exchange(head, head->next);
  return ::operator new(k * kBlockStep);
}

// n must be the size the block was requested with, as it alone decides whether the block belongs
// to a list, and to which one.
void FreeRoutineBlock(void* p, std::size_t n) noexcept {
  if (!p) return;
  const std::size_t k = BlockClass(n);
  if (!kPoolRoutineBlocks || k == 0 || k > kBlockClasses) return ::operator delete(p);
  FreeBlock*& head = t_blocks.lists[k - 1];
  head = ::new (p) FreeBlock{head};
}
}  // namespace detail

// Starts a wait from the current time. Negative delays count as zero, and a frame wait lasts at
// least one frame, with fractions cut off: 0 and 1 both mean the next frame, 2.9 means two. The
// fresh seq breaks ties by order of arming and lets RunDue recognise an entry whose wait has since
// been armed anew. Kinds without a due time only get the frame and seq.
void ArmWait(Wait& w, WaitKind kind, double amount) {
  Engine& e = engine();
  const Time& t = e.time();
  w.kind = kind;
  w.registeredFrame = t.frameCount();
  w.seq = e.NextSeq();
  switch (kind) {
    case WaitKind::GameTime: w.due = t.time() + std::max(0.0, amount); break;
    case WaitKind::RealTime: w.due = t.unscaledTime() + std::max(0.0, amount); break;
    case WaitKind::Frames: w.dueFrame = t.frameCount() + static_cast<std::uint64_t>(std::max(1.0, amount)); break;
    default: break;
  }
}

// A nested routine hands control straight to the one awaiting it. A top-level one only sets done
// and returns to Resume, which destroys the frame through FinishRoutine.
std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  auto& p = h.promise();
  if (p.parent) return p.parent;
  if (p.state) p.state->done = true;
  return std::noop_coroutine();
}

// Records the innermost suspended coroutine as the leaf, so that Resume continues there directly
// instead of going down through its parents.
void Routine::promise_type::WaitAwaiter::await_suspend(std::coroutine_handle<promise_type> h) {
  RoutineState* s = p->state;
  s->leaf = h;
  ArmWait(s->wait, kind, amount);
  s->wait.pred = std::move(pred);
  s->wait.resumeWhen = resumeWhen;
}

// ---- engine

Engine::Engine(EngineConfig cfg) : cfg_(std::move(cfg)) {
  time_.frameDt_ = cfg_.frameDt;
  time_.fixedStepSeconds_ = cfg_.fixedDt;
  prefs_ = cfg_.prefs ? std::move(cfg_.prefs) : std::make_unique<MemoryPrefs>();
  if (cfg_.clock) {
    clock_ = cfg_.clock;
  } else {
    // A clock given in the config is borrowed and must outlive the engine; only this fallback is
    // owned.
    ownClock_ = std::make_unique<SystemClock>();
    clock_ = ownClock_.get();
  }
  random_ = std::make_unique<Random>(cfg_.seed);
  if (cfg_.dataFolder) files_ = std::make_unique<Files>(*cfg_.dataFolder);
  settings_ = cfg_.settings ? cfg_.settings : std::make_shared<Settings>();
  // Done last, so the engine becomes current only once its services exist; if the constructor
  // throws earlier, no pointer to a half-built engine is left behind.
  CurrentEngine() = this;
}

Engine::~Engine() {
  CurrentEngine() = this;  // hooks that run while tearing down still find their engine
  // Objects go while the systems still exist, because disabling and freeing an object notifies the
  // systems.
  DestroyAll(true);
  FreeDead();
  // Coroutine frames are not released by the state's handle itself, so those still held must be
  // destroyed before the states are.
  for (auto& s : routines_)
    if (s->top) s->top.destroy();
  routines_.clear();
  calls_.clear();
  // The raw pointers in the order and slot lists are dropped before the systems that they point
  // at.
  systemOrder_.clear();
  systemSlots_.clear();
  systems_.clear();
  CurrentEngine() = nullptr;
}

// Numbers are shared by all engines of the process, so one engine's slot array can have null gaps
// for system types it has not created.
std::size_t Engine::NextSystemSlot() {
  static std::atomic<std::size_t> next{0};
  return next.fetch_add(1);
}

Files& Engine::files() {
  if (!files_) throw std::logic_error("the engine has no data folder");
  return *files_;
}

// The stable sort keeps systems of equal Order() in the order they were added.
void Engine::AddSystem(std::type_index key, std::unique_ptr<EngineSystem> s) {
  EngineSystem* raw = s.get();
  systems_.emplace(key, std::move(s));
  systemOrder_.push_back(raw);
  std::stable_sort(systemOrder_.begin(), systemOrder_.end(),
                   [](EngineSystem* a, EngineSystem* b) { return a->Order() < b->Order(); });
}

// Rethrowing is the way to look inside an exception_ptr. Anything not derived from std::exception
// keeps the default text.
void Engine::ReportError(std::string_view what, const std::exception_ptr& error) {
  std::string message = "unknown exception";
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    message = e.what();
  } catch (...) {
  }
  log::Error(std::string(what) + ": " + message);
}

// One hook of a component; an error names the hook, the class and the object.
template <class F>
void Engine::RunHook(Component& c, const char* hook, F&& fn) {
  // The text is passed as a callable because demangling is too costly to do for each hook. It
  // reads the component after the hook has failed, which works even if the hook destroyed it, as
  // memory is released only in FreeDead.
  Guard([&] { return std::string(hook) + " of " + TypeName(typeid(c)) + " on '" + c.object().name + "'"; },
        std::forward<F>(fn));
}

// ---- objects

Object& Engine::CreateObject(std::string name, Transform* parent) {
  // The vector may move its pointers as it grows, but each object has its own heap block, so
  // references to objects survive later creations.
  objects_.push_back(std::make_unique<Object>(*this, std::move(name)));
  Object& o = *objects_.back();
  if (parent) {
    o.transform_.parent_ = parent;
    parent->children_.push_back(&o.transform_);
    // A child starts with its parent's persistence and active state, so it needs no hierarchy
    // refresh of its own.
    o.persistent_ = parent->owner_->persistent_;
    o.activeInHierarchy_ = parent->owner_->activeInHierarchy();
  }
  if (Building()) batchObjects_.push_back(&o);
  return o;
}

void Engine::BeginBatch() { ++batchDepth_; }

// Nested batches only lower the depth. The outermost one, now at depth zero, sets up everything
// created since it began.
void Engine::EndBatch() {
  if (--batchDepth_ > 0) return;
  std::vector<Object*> batch;
  // Taken out first, so a batch opened by a hook below collects into an empty list.
  batch.swap(batchObjects_);
  // Sorted by address only to allow the binary search below; set-up does not follow this order.
  std::sort(batch.begin(), batch.end());
  batch.erase(std::unique(batch.begin(), batch.end()), batch.end());
  // Set up in creation order, which is the order of objects_.
  std::vector<Object*> ordered;
  ordered.reserve(batch.size());
  for (auto& o : objects_)
    if (std::binary_search(batch.begin(), batch.end(), o.get())) ordered.push_back(o.get());
  // A hook of an earlier object may destroy a later one, so the loop holds weak references and
  // checks each before use.
  std::vector<Ref<Object>> refs(ordered.begin(), ordered.end());
  for (auto& r : refs) {
    Object* o = r.get();
    if (!o || !o->activeInHierarchy()) continue;
    // The size is read on each turn because OnCreated() may attach further components to the
    // object.
    for (std::size_t i = 0; i < o->components_.size(); ++i) RefreshComponent(*o->components_[i]);
  }
}

// Brings a component's hooks into line with its state, and may be called at any time. OnCreated()
// runs once, when the object is first active, even if the component is disabled; OnEnabled() and
// OnDisabled() follow changes of live_. The flags are set before each hook, so a nested call from
// inside the hook does not run it a second time.
void Engine::RefreshComponent(Component& c) {
  if (Building() || c.dead_) return;
  Object& o = *c.object_;
  if (o.activeInHierarchy() && !c.created_) {
    c.created_ = true;
    RunHook(c, "OnCreated()", [&] { c.OnCreated(); });
  }
  // Worked out after OnCreated(), since that hook may have destroyed or disabled the component or
  // deactivated its object.
  bool want = !c.dead_ && o.activeInHierarchy() && c.enabled_ && c.created_;
  if (want && !c.live_) {
    c.live_ = true;
    AddToHookLists(c);
    if (!c.firstRunDone_ && !c.firstRunQueued_) {
      c.firstRunQueued_ = true;
      firstRuns_.push_back(&c);
    }
    RunHook(c, "OnEnabled()", [&] { c.OnEnabled(); });
  } else if (!want && c.live_) {
    c.live_ = false;
    // The component stays in the hook lists for now, as a run through one of them may be under
    // way; the next RunEach drops it.
    hookListsStale_ = true;
    RunHook(c, "OnDisabled()", [&] { c.OnDisabled(); });
  }
}

// Stops where the active state does not change, which leaves out whole subtrees: switching on a
// parent does not reach below a child whose own activeSelf_ is false.
void Engine::RefreshHierarchy(Object& o) {
  if (o.dead_) return;
  Transform* p = o.transform_.parent_;
  bool active = o.activeSelf_ && (!p || p->owner_->activeInHierarchy());
  if (active == o.activeInHierarchy_) return;
  o.activeInHierarchy_ = active;
  if (active) NoteLookupChange();
  // Routines and delayed calls end before the OnDisabled() hooks in the loop below.
  if (!active) OnObjectDeactivated(o);
  for (std::size_t i = 0; i < o.components_.size(); ++i) RefreshComponent(*o.components_[i]);
  // The children as they stand now (a hook may reparent some), kept on a stack that nested calls grow and give back.
  std::vector<Transform*>& stack = hierarchyStack_;
  const std::size_t from = stack.size();
  stack.insert(stack.end(), o.transform_.children_.begin(), o.transform_.children_.end());
  const std::size_t to = stack.size();
  // Read by index, as a nested call may grow the stack and move its storage; the entries between
  // from and to stay in place.
  for (std::size_t i = from; i < to; ++i) RefreshHierarchy(*stack[i]->owner_);
  stack.resize(from);
}

// Routines and calls end when the object is deactivated. Disabling just the component goes through
// RefreshComponent, which leaves them running.
void Engine::OnObjectDeactivated(Object& o) {
  for (auto& c : o.components_) {
    StopRoutinesOf(*c);
    CancelCallsOf(*c);
  }
  for (EngineSystem* s : systemOrder_) s->OnObjectDisabled(o);
}

// Works in two passes over a snapshot of the tree. The first marks all objects and components
// dead, so that a hook run in the second already sees the whole tree as gone, whichever part it
// belongs to. OnDestroyed() and the release of memory are left to FreeDead.
void Engine::MarkDestroyed(Object& o) {
  if (o.dead_) return;
  std::vector<Object*> tree;
  o.Walk(true, [&](Object& x) {
    tree.push_back(&x);
    return true;
  });
  for (Object* x : tree) {
    x->dead_ = true;
    x->token()->alive = false;
    x->deaths_ += x->components_.size();
    for (auto& c : x->components_) {
      c->dead_ = true;
      c->token()->alive = false;
    }
  }
  for (Object* x : tree) {
    for (std::size_t i = 0; i < x->components_.size(); ++i) {
      Component& c = *x->components_[i];
      if (c.live_) {
        c.live_ = false;
        hookListsStale_ = true;
        RunHook(c, "OnDisabled()", [&] { c.OnDisabled(); });
      }
      StopRoutinesOf(c);
      CancelCallsOf(c);
    }
    for (EngineSystem* s : systemOrder_) s->OnObjectDisabled(*x);
  }
  anyDead_ = true;
}

// The object lives on, so systems get no OnObjectDisabled() here.
void Engine::MarkDestroyed(Component& c) {
  if (c.dead_) return;
  c.dead_ = true;
  c.token()->alive = false;
  ++c.object().deaths_;
  if (c.live_) {
    c.live_ = false;
    hookListsStale_ = true;
    RunHook(c, "OnDisabled()", [&] { c.OnDisabled(); });
  }
  StopRoutinesOf(c);
  CancelCallsOf(c);
  anyDead_ = true;
}

void Engine::FreeDead() {
  // A hook or system called in a pass may mark more things dead and set anyDead_ again. The limit
  // stops hooks that keep on destroying from holding the frame for ever.
  for (int pass = 0; anyDead_ && pass < 16; ++pass) {
    anyDead_ = false;
    // The list's storage is borrowed from the last pass, so that freeing takes nothing from the heap.
    std::vector<Component*> dying;
    dying.swap(dyingScratch_);
    dying.clear();
    for (Component* c : components_)
      if (c->dead_) dying.push_back(c);
    for (Component* c : dying)
      if (c->created_) RunHook(*c, "OnDestroyed()", [&] { c->OnDestroyed(); });
    dying.swap(dyingScratch_);
    // Systems are told after the OnDestroyed() hooks but while the object's memory is still valid.
    for (auto& o : objects_)
      if (o->dead_)
        for (EngineSystem* s : systemOrder_) s->OnObjectFreed(*o);
    // The lists of raw pointers are cleaned before any component is freed, because the test reads
    // dead_ through the pointer.
    components_.erase(std::remove_if(components_.begin(), components_.end(), [](Component* c) { return c->dead_; }),
                      components_.end());
    for (auto& list : hookLists_)
      list.erase(std::remove_if(list.begin(), list.end(), [](Component* c) { return c->dead_; }), list.end());
    firstRuns_.erase(std::remove_if(firstRuns_.begin(), firstRuns_.end(), [](Component* c) { return c->dead_; }),
                     firstRuns_.end());
    // Dead components on live objects go now; dead objects take theirs with them.
    for (auto& o : objects_) {
      if (o->dead_) continue;
      auto& v = o->components_;
      v.erase(std::remove_if(v.begin(), v.end(), [](const std::unique_ptr<Component>& c) { return c->dead_; }),
              v.end());
    }
    // Only a live parent needs unlinking, as a dead one goes in the same sweep. This has to come
    // before the erase below, since it reads the parent's owner.
    for (auto& o : objects_) {
      if (!o->dead_) continue;
      Transform* p = o->transform_.parent_;
      if (p && !p->owner_->dead_) {
        auto& v = p->children_;
        v.erase(std::find(v.begin(), v.end(), &o->transform_));
      }
    }
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [](const std::unique_ptr<Object>& o) { return o->dead_; }),
                   objects_.end());
  }
  // Done on each call, whether or not anything died. A running routine is kept because Resume is
  // still on the call stack and reads the state afterwards.
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                 [](const std::unique_ptr<RoutineState>& s) { return (s->done || s->stopped) && !s->running; }),
                  routines_.end());
  // Ended calls are kept for the next ones, so that a call set each second takes nothing from the heap. The pending
  // ones close up in place, in their order (a stable partition would take a buffer from the heap).
  std::size_t kept = 0;
  // Example with pending A, ended X, pending B: A stays, X moves to the spares and leaves a null
  // slot, B is swapped into that slot, and the resize to 2 drops the null at the end.
  for (std::size_t i = 0; i < calls_.size(); ++i) {
    if (!calls_[i]->cancelled) {
      if (kept != i) std::swap(calls_[kept], calls_[i]);
      ++kept;
      continue;
    }
    Call& c = *calls_[i];
    // Cleared now rather than on reuse, so that a spare does not keep alive whatever its function
    // had captured.
    c.methodOwner = nullptr;
    c.methodOwnerAlive.reset();
    c.actionOwner.reset();
    c.actionOwned = false;
    c.method.clear();
    c.fn = nullptr;
    c.interval = -1;
    c.cancelled = false;
    spareCalls_.push_back(std::move(calls_[i]));
  }
  calls_.resize(kept);
}

// Objects of the scene come first and persistent ones second, each in creation order, so a lookup
// by name or tag prefers the scene's own object. A visitor returning false ends both passes.
void Engine::ForEachObject(bool includeInactive, const std::function<bool(Object&)>& visit) const {
  for (int pass = 0; pass < 2; ++pass) {
    bool persistent = pass == 1;
    for (std::size_t i = 0; i < objects_.size(); ++i) {
      Object& o = *objects_[i];
      if (o.dead_ || o.persistent_ != persistent) continue;
      if (!includeInactive && !o.activeInHierarchy()) continue;
      if (!visit(o)) return;
    }
  }
}

Object* Engine::FindObject(std::string_view name, bool includeInactive) const {
  Object* found = nullptr;
  ForEachObject(includeInactive, [&](Object& o) {
    if (o.name == name) found = &o;
    return found == nullptr;
  });
  return found;
}

Object* Engine::FindWithTag(std::string_view tag) const {
  Object* found = nullptr;
  ForEachObject(false, [&](Object& o) {
    if (o.tag == tag) found = &o;
    return found == nullptr;
  });
  return found;
}

std::vector<Object*> Engine::FindAllWithTag(std::string_view tag) const {
  std::vector<Object*> out;
  ForEachObject(false, [&](Object& o) {
    if (o.tag == tag) out.push_back(&o);
    return true;
  });
  return out;
}

std::vector<Object*> Engine::Roots(bool includePersistent) const {
  std::vector<Object*> out;
  ForEachObject(true, [&](Object& o) {
    if (!o.transform_.parent_ && (includePersistent || !o.persistent_)) out.push_back(&o);
    return true;
  });
  return out;
}

// Instantiate calls this inside a batch, so no component is set up until the whole tree stands.
// The active flag can therefore be written directly, without hooks.
Object& Engine::CopyTree(const Object& src, Transform* parent) {
  Object& o = CreateObject(src.name, parent);
  o.tag = src.tag;
  o.layer = src.layer;
  o.transform_.localPosition = src.transform_.localPosition;
  o.transform_.localRotation = src.transform_.localRotation;
  o.transform_.localScale = src.transform_.localScale;
  o.activeSelf_ = src.activeSelf_;
  o.activeInHierarchy_ = src.activeSelf_ && (!parent || parent->owner_->activeInHierarchy());
  for (auto& c : src.components_) {
    if (c->dead_) continue;
    // A component without a cloner is logged and left out; the rest of the object is still copied.
    if (!c->cloner_) {
      log::Error("component " + TypeName(typeid(*c)) + " of '" + src.name + "' cannot be copied");
      continue;
    }
    auto copy = c->cloner_(*c);
    // Passed on so that the copy can itself serve as a template.
    copy->cloner_ = c->cloner_;
    o.Attach(std::move(copy));
  }
  for (Transform* child : src.transform_.children_)
    if (!child->owner_->dead_) CopyTree(*child->owner_, &o.transform_);
  return o;
}

Object& Engine::Instantiate(const Object& templ, Transform* parent) {
  BeginBatch();
  Object* made = nullptr;
  try {
    made = &CopyTree(templ, parent);
    // Only the root gets the suffix, and before EndBatch, so set-up hooks already see the final
    // name.
    made->name = templ.name + "(Clone)";
  } catch (...) {
    // The depth must come down on failure too, or Building() would stay true and no later
    // component would be set up.
    EndBatch();
    throw;
  }
  EndBatch();
  return *made;
}

void Engine::RegisterResource(std::string key, ResourceBuilder builder) { resources_[std::move(key)] = std::move(builder); }

bool Engine::HasResource(std::string_view key) const { return resources_.find(key) != resources_.end(); }

// Returns null for an unknown key and also when the builder throws, so callers must check the
// result.
Object* Engine::InstantiateResource(std::string_view key, Transform* parent) {
  auto it = resources_.find(key);
  if (it == resources_.end()) {
    log::Error("no resource named '" + std::string(key) + "'");
    return nullptr;
  }
  BeginBatch();
  Object* made = nullptr;
  Guard("building resource " + std::string(key), [&] { made = &it->second(*this, parent); });
  EndBatch();
  return made;
}

// ---- scenes

void Engine::RegisterScene(int index, SceneBuilder builder) { scenes_[index] = std::move(builder); }

// A later request replaces an earlier one that has not been carried out. The switch happens here
// only for the very first load, with no frame, batch or guarded call in progress.
void Engine::LoadScene(int index) {
  pendingScene_ = index;
  if (sceneLoads_ == 0 && !inFrame_ && !Building() && dispatchDepth_ == 0) SwitchToPending();
}

// Switches to the requested scene; a scene whose set-up asks for another goes on to that one.
void Engine::SwitchToPending() {
  while (pendingScene_) {
    int next = *pendingScene_;
    // Cleared before the switch, so that a request made during it counts as new and is taken by
    // the next turn of the loop.
    pendingScene_.reset();
    SwitchScene(next);
  }
}

// The engine follows only the latest load; the handle of an unfinished earlier one stops
// advancing.
std::shared_ptr<AsyncLoad> Engine::LoadSceneAsync(int index) {
  asyncLoad_ = std::make_shared<AsyncLoad>();
  asyncLoad_->scene_ = index;
  return asyncLoad_;
}

// Only roots are collected, since MarkDestroyed takes their children along. Weak references are
// used because the hooks of one root may destroy another.
void Engine::DestroyAll(bool includePersistent) {
  std::vector<Ref<Object>> roots;
  for (auto& o : objects_)
    if (!o->transform_.parent_ && !o->dead_ && (includePersistent || !o->persistent_)) roots.emplace_back(o.get());
  for (auto& r : roots)
    if (r) MarkDestroyed(*r);
}

// The old scene is torn down, and the index and load count change, even if the new index is
// unknown. Freeing comes before building, so the builder cannot find objects of the old scene.
void Engine::SwitchScene(int index) {
  auto it = scenes_.find(index);
  DestroyAll(false);
  FreeDead();
  activeScene_ = index;
  ++sceneLoads_;
  if (it == scenes_.end()) {
    log::Error("no scene with index " + std::to_string(index));
    return;
  }
  BeginBatch();
  Guard("building scene " + std::to_string(index), [&] { it->second(*this); });
  EndBatch();
}

// ---- frames

void Engine::Step(int frames) {
  if (inFrame_) throw std::logic_error("Step called from inside a frame");
  for (int i = 0; i < frames; ++i) Frame();
}

void Engine::StepSeconds(double seconds) {
  // Rounds up to whole frames: 0.025 s at 1/60 s per frame is about 1.5, so 2 frames. The small
  // subtraction keeps a quotient such as 3.0000005 at 3 frames.
  int frames = static_cast<int>(std::ceil(seconds / time_.frameDt_ - 1e-6));
  Step(std::max(frames, 0));
}

void Engine::SendAppPause(bool paused) {
  // n is fixed at the start, so components attached by a hook are not told; the second test covers
  // a list that has become shorter.
  for (std::size_t i = 0, n = components_.size(); i < n && i < components_.size(); ++i)
    if (Component* c = components_[i]; c->live_) RunHook(*c, "OnAppPause()", [&] { c->OnAppPause(paused); });
}

void Engine::SendAppQuit() {
  for (std::size_t i = 0, n = components_.size(); i < n && i < components_.size(); ++i)
    if (Component* c = components_[i]; c->live_) RunHook(*c, "OnAppQuit()", [&] { c->OnAppQuit(); });
}

// The per-frame hooks reach a component once its first run has happened: one enabled during a frame waits for the
// next frame, whose start gives it its first run.
bool Engine::Ready(const Component& c) { return c.live_ && c.firstRunDone_; }

// The queue is swapped out first, so a component enabled by one of these hooks lands in the queue
// for the next frame.
void Engine::RunFirstRuns() {
  if (firstRuns_.empty()) return;
  std::vector<Component*> batch;
  batch.swap(firstRuns_);
  for (Component* c : batch) {
    // Reset before the checks; otherwise a component that is not live now could not be queued
    // again when enabled later.
    c->firstRunQueued_ = false;
    if (c->dead_ || c->firstRunDone_) continue;
    if (!c->live_) continue;  // queued again when it is next enabled
    c->firstRunDone_ = true;
    RunHook(*c, "OnFirstRun()", [&] { c->OnFirstRun(); });
  }
}

// The table follows the order of the HookList enum, and the two must be changed together.
std::uint16_t Engine::HookLacks(int which) {
  static constexpr std::uint16_t kLacks[3] = {Component::kLacksFixedStep, Component::kLacksFrame,
                                              Component::kLacksAfterFrame};
  return kLacks[which];
}

void Engine::AddToHookLists(Component& c) {
  for (int which = 0; which < 3; ++which) {
    const std::uint8_t bit = static_cast<std::uint8_t>(1u << which);
    // The bit says that the component is already in the list. One disabled and enabled again
    // before the next compaction is still there, and so is not inserted twice.
    if ((c.inHookLists_ & bit) || (c.lacksHooks_ & HookLacks(which))) continue;
    c.inHookLists_ |= bit;
    std::vector<Component*>& list = hookLists_[which];
    auto at = std::upper_bound(list.begin(), list.end(), c.attachSeq_,
                               [](std::uint64_t seq, const Component* x) { return seq < x->attachSeq_; });
    std::size_t p = static_cast<std::size_t>(at - list.begin());
    list.insert(at, &c);
    // A run through the list goes on as it would have over the whole list: one going live behind it waits for the
    // next run, one ahead of it is reached if it was attached before the run began.
    HookRun& run = hookRuns_[which];
    // An insertion at or before the current position shifts the running component right. With i at
    // 3 and an insertion at 1, that component is now at 4; without the step it would be run again.
    if (run.running && p <= run.i) ++run.i;
  }
}

// Must not run while a run through the list is in progress, as it shifts positions. Clearing the
// bit lets the component be added again later.
void Engine::CompactHookList(int which) {
  const std::uint8_t bit = static_cast<std::uint8_t>(1u << which);
  std::vector<Component*>& list = hookLists_[which];
  list.erase(std::remove_if(list.begin(), list.end(),
                            [&](Component* c) {
                              bool drop = !c->live_ || (c->lacksHooks_ & HookLacks(which)) != 0;
                              if (drop) c->inHookLists_ &= static_cast<std::uint8_t>(~bit);
                              return drop;
                            }),
             list.end());
}

template <class F>
void Engine::RunEach(int which, const char* hook, F&& call) {
  if (hookListsStale_) {
    hookListsStale_ = false;
    for (int w = 0; w < 3; ++w) CompactHookList(w);
  }
  std::vector<Component*>& list = hookLists_[which];
  bool dropSome = false;
  // In attachment order, and only those attached when it began: a hook may add components.
  HookRun& run = hookRuns_[which];
  run = {0, true};
  // The list is sorted by attachSeq_, so the loop can end at the first component attached after
  // this point.
  const std::uint64_t last = attachSeq_;
  for (; run.i < list.size() && list[run.i]->attachSeq_ <= last; ++run.i) {
    Component* c = list[run.i];
    if (!Ready(*c)) continue;
    RunHook(*c, hook, [&] { call(*c); });
    // Checked after the hook, because the mark may only have been set while it ran. Removal waits
    // until the run is over.
    dropSome |= (c->lacksHooks_ & HookLacks(which)) != 0;
  }
  run.running = false;
  if (dropSome) CompactHookList(which);
}

void Engine::Frame() {
  // If several engines exist, the one being stepped becomes current for the hooks it calls.
  CurrentEngine() = this;
  // Asked for between frames: the switch that would have ended the last frame.
  SwitchToPending();
  inFrame_ = true;
  time_.frameCount_++;
  time_.scaledFrameSeconds_ = time_.frameDt_ * time_.timeScale_;
  time_.time_ += time_.scaledFrameSeconds_;
  time_.unscaledTime_ += time_.frameDt_;

  RunFirstRuns();

  // A time scale of zero stops fixed steps, but frame hooks and real-time waits go on.
  if (time_.timeScale_ > 0) {
    fixedAccumulator_ += time_.scaledFrameSeconds_;
    // Spends scaled time in fixed portions and carries the rest over. With 1/60 s frames and 0.02
    // s steps, frame 1 collects 0.0167 and runs none, frame 2 runs one and keeps 0.0133, and by
    // frame 6 five steps have used up the 0.1 s. The epsilon lets that last step run even if the
    // sum falls slightly short.
    while (fixedAccumulator_ >= time_.fixedStepSeconds_ - kTimeEpsilon) {
      fixedAccumulator_ -= time_.fixedStepSeconds_;
      time_.inFixedStep_ = true;
      RunEach(kFixedStepHooks, "OnFixedStep()", [](Component& c) { c.OnFixedStep(); });
      for (std::size_t i = 0; i < systemOrder_.size(); ++i) {
        EngineSystem* s = systemOrder_[i];
        Guard("fixed step", [&] { s->FixedStep(time_.fixedStepSeconds_); });
      }
      time_.inFixedStep_ = false;
    }
  }

  RunEach(kFrameHooks, "OnFrame()", [](Component& c) { c.OnFrame(); });

  RunDue(false);

  for (std::size_t i = 0; i < systemOrder_.size(); ++i) {
    EngineSystem* s = systemOrder_[i];
    Guard("advance", [&] { s->Advance(); });
  }

  RunEach(kAfterFrameHooks, "OnAfterFrame()", [](Component& c) { c.OnAfterFrame(); });

  // Comes after the after-frame hooks and before freeing, so an end-of-frame wait armed earlier in
  // this frame resumes in this same frame.
  RunDue(true);
  FreeDead();

  if (asyncLoad_ && !asyncLoad_->done_) {
    AsyncLoad& a = *asyncLoad_;
    a.frames_++;
    int n = std::max(cfg_.asyncLoadFrames, 1);
    // With 6 load frames, progress is 0.15 after one frame and 0.45 after three, and is capped at
    // 0.9. The lower bound of 1 on n avoids dividing by zero.
    a.progress_ = std::min(0.9f, 0.9f * static_cast<float>(a.frames_) / static_cast<float>(n));
    // A plain scene request goes first; the asynchronous load then activates in a later frame.
    if (a.progress_ >= 0.9f && a.allowSceneActivation && !pendingScene_) {
      // Holds the load alive through the switch, since the scene's builder may start another one
      // and replace asyncLoad_. The comparison further down keeps that new load from being
      // dropped.
      auto load = asyncLoad_;
      inFrame_ = false;
      SwitchScene(load->scene_);
      load->progress_ = 1.0f;
      load->done_ = true;
      if (asyncLoad_ == load) asyncLoad_.reset();
    }
  }
  inFrame_ = false;
  SwitchToPending();
}

// A timed wait or condition armed in this frame is not due before the next one, even with no
// delay, so a routine that waits in a loop cannot spin within one frame. overdue tells how late a
// timed wait is; for the other kinds it stays 0.
bool Engine::IsDue(const Wait& w, double& overdue) const {
  overdue = 0;
  std::uint64_t frame = time_.frameCount_;
  switch (w.kind) {
    case WaitKind::GameTime:
      if (w.registeredFrame >= frame || time_.time_ + kTimeEpsilon < w.due) return false;
      overdue = time_.time_ - w.due;
      return true;
    case WaitKind::RealTime:
      if (w.registeredFrame >= frame || time_.unscaledTime_ + kTimeEpsilon < w.due) return false;
      overdue = time_.unscaledTime_ - w.due;
      return true;
    case WaitKind::Frames: return frame >= w.dueFrame;
    case WaitKind::Predicate: return w.registeredFrame < frame;  // evaluated when resumed
    default: return false;
  }
}

// Collects what is due first and runs it afterwards. The raw pointers in the snapshot stay valid
// because states and calls are released only in FreeDead.
void Engine::RunDue(bool endOfFrame) {
  due_.clear();
  const std::uint64_t limit = seq_;
  for (auto& sp : routines_) {
    RoutineState& s = *sp;
    if (s.done || s.stopped || s.running) continue;
    double overdue = 0;
    if (endOfFrame) {
      if (s.wait.kind == WaitKind::EndOfFrame && s.wait.seq <= limit) due_.push_back({0, s.wait.seq, &s, nullptr});
    } else if (s.wait.kind != WaitKind::EndOfFrame && IsDue(s.wait, overdue)) {
      due_.push_back({overdue, s.wait.seq, &s, nullptr});
    }
  }
  if (!endOfFrame) {
    for (auto& cp : calls_) {
      Call& c = *cp;
      double overdue = 0;
      if (!c.cancelled && IsDue(c.wait, overdue)) due_.push_back({overdue, c.wait.seq, nullptr, &c});
    }
  }
  if (due_.empty()) return;
  // The longest overdue goes first: at time 1.0 a wait due at 0.7 runs before one due at 0.9. Ties
  // follow the order of arming.
  std::sort(due_.begin(), due_.end(), [](const Due& a, const Due& b) {
    if (a.overdue != b.overdue) return a.overdue > b.overdue;
    return a.seq < b.seq;
  });
  // Resuming may start routines and calls: those wait for a later frame, so the snapshot above is complete.
  std::vector<Due> work;
  work.swap(due_);
  for (const Due& d : work) {
    if (d.routine) {
      RoutineState& s = *d.routine;
      // An earlier entry may have stopped this routine or changed its wait; a different seq means
      // the snapshot entry no longer applies.
      if (s.done || s.stopped || s.running || s.wait.seq != d.seq) continue;
      if (s.wait.kind == WaitKind::Predicate) {
        bool value = false;
        if (!Guard([&] { return "wait condition of a routine on '" + s.owner->object().name + "'"; },
                   [&] { value = s.wait.pred && s.wait.pred(); })) {
          // A condition that throws ends its routine, so the same error is not logged again in
          // each later frame.
          StopRoutine({s.id});
          continue;
        }
        // The wait is left as it is, so the condition is asked again next frame. With resumeWhen
        // false the routine waits for as long as the condition holds.
        if (value != s.wait.resumeWhen) continue;
      }
      Resume(s);
    } else {
      Call& c = *d.call;
      if (c.cancelled || c.wait.seq != d.seq) continue;
      FireCall(c);
    }
  }
  work.clear();
  // Hands the larger storage back to due_, so that the next call need not allocate.
  if (due_.capacity() < work.capacity()) due_.swap(work);
}

std::string Engine::RoutineName(const RoutineState& s) {
  return "routine of " + TypeName(typeid(*s.owner)) + " on '" + s.owner->object().name + "'";
}

// A routine's own exceptions stay in its promise and are reported when it finishes; the guard is for the rest.
void Engine::Resume(RoutineState& s) {
  s.running = true;
  // Cleared before resuming, since the coroutine arms its next wait during resume() and a later
  // reset would wipe that out.
  s.wait.kind = WaitKind::None;
  std::coroutine_handle<> leaf = s.leaf;
  Guard([&] { return RoutineName(s); }, [&] { leaf.resume(); });
  s.running = false;
  if (s.done) {
    FinishRoutine(s);
  } else if (s.stopped) {
    // A routine stopped from within its own step cannot be destroyed while it executes, so
    // StopRoutine only marks it and the frame is destroyed here.
    if (s.top) s.top.destroy();
    s.top = {};
  }
}

void Engine::FinishRoutine(RoutineState& s) {
  if (!s.top) return;
  // Copied out first, because the promise lives inside the frame destroyed on the next line.
  std::exception_ptr err = s.top.promise().error;
  s.top.destroy();
  s.top = {};
  s.done = true;
  // Rethrown inside a guard only so that the error is logged under the routine's name.
  if (err) Guard([&] { return RoutineName(s); }, [&] { std::rethrow_exception(err); });
}

// The routine runs at once up to its first wait, so it may already be finished when the handle is
// returned. An inactive or destroyed owner gives an empty handle and a logged error.
RoutineHandle Engine::StartRoutine(Component& owner, Routine r) {
  if (!r) return {};
  if (owner.dead_ || !owner.object().activeInHierarchy()) {
    log::Error("routine not started: '" + owner.object().name + "' is inactive");
    return {};
  }
  auto st = std::make_unique<RoutineState>();
  st->id = ++nextRoutineId_;
  st->owner = &owner;
  st->top = r.Release();
  // Set before the first resume, because a wait reaches its RoutineState through the promise.
  st->top.promise().state = st.get();
  st->leaf = st->top;
  RoutineState& s = *st;
  routines_.push_back(std::move(st));
  Resume(s);
  return {s.id};
}

// An unknown or ended id does nothing. A routine that stops itself runs on to its next suspension,
// and Resume then destroys it.
void Engine::StopRoutine(RoutineHandle h) {
  if (!h) return;
  for (auto& s : routines_) {
    if (s->id != h.id) continue;
    if (s->done || s->stopped) return;
    s->stopped = true;
    if (!s->running && s->top) {
      s->top.destroy();
      s->top = {};
    }
    return;
  }
}

void Engine::StopRoutinesOf(const Component& owner) {
  // Walks by index, as destroying a frame runs the destructors of its locals, and those may start
  // routines and grow the vector.
  for (std::size_t i = 0; i < routines_.size(); ++i) {
    RoutineState& s = *routines_[i];
    if (s.owner != &owner || s.done || s.stopped) continue;
    s.stopped = true;
    if (!s.running && s.top) {
      s.top.destroy();
      s.top = {};
    }
  }
}

bool Engine::IsRoutineRunning(RoutineHandle h) const {
  for (auto& s : routines_)
    if (s->id == h.id) return !s->done && !s->stopped;
  return false;
}

// The name is checked now, so a wrong one is reported where the call is set and not when it falls
// due. A negative interval means a single call.
void Engine::CallLater(Component& owner, std::string_view method, float seconds, float interval) {
  if (!owner.HasMethod(method)) {
    log::Error("delayed call of unknown method '" + std::string(method) + "' on " + TypeName(typeid(owner)) +
               " of '" + owner.object().name + "'");
    return;
  }
  auto c = NewCall();
  c->methodOwner = &owner;
  // The shared token outlives the component, so FireCall can test it without touching the
  // component.
  c->methodOwnerAlive = owner.token();
  c->method = std::string(method);
  c->interval = interval;
  ArmWait(c->wait, WaitKind::GameTime, seconds);
  calls_.push_back(std::move(c));
}

std::unique_ptr<Engine::Call> Engine::NewCall() {
  if (spareCalls_.empty()) return std::make_unique<Call>();
  std::unique_ptr<Call> c = std::move(spareCalls_.back());
  spareCalls_.pop_back();
  // FreeDead has cleared the other fields already; only the wait is still the old one.
  c->wait = {};
  return c;
}

void Engine::CallDelayed(Ref<Object> owner, float seconds, std::function<void()> fn, bool realTime) {
  auto c = NewCall();
  // An empty reference looks the same as one whose object is gone, so this notes whether there was
  // an owner to begin with.
  c->actionOwned = static_cast<bool>(owner);
  c->actionOwner = owner;
  c->fn = std::move(fn);
  ArmWait(c->wait, realTime ? WaitKind::RealTime : WaitKind::GameTime, seconds);
  calls_.push_back(std::move(c));
}

// Only marks the record, because RunDue may still hold a pointer to it; FreeDead takes it out of
// the list.
void Engine::CancelCall(const Component& owner, std::string_view method) {
  for (auto& c : calls_)
    if (c->methodOwner == &owner && !c->cancelled && c->method == method) c->cancelled = true;
}

// Actions set with CallDelayed have no methodOwner, so they stay pending; only the loss of their
// owner object skips them.
void Engine::CancelCallsOf(const Component& owner) {
  for (auto& c : calls_)
    if (c->methodOwner == &owner) c->cancelled = true;
}

bool Engine::IsCallPending(const Component& owner, std::string_view method) const {
  for (auto& c : calls_)
    if (c->methodOwner == &owner && !c->cancelled && c->method == method) return true;
  return false;
}

bool Engine::IsCallPending(const Component& owner) const {
  for (auto& c : calls_)
    if (c->methodOwner == &owner && !c->cancelled) return true;
  return false;
}

void Engine::FireCall(Call& c) {
  if (c.methodOwner) {
    if (!c.methodOwnerAlive->alive) {
      c.cancelled = true;
      return;
    }
  } else if (c.actionOwned && !c.actionOwner) {
    c.cancelled = true;
    return;
  }
  // Re-armed before the call, so the method can cancel its own repeat. The next time counts from
  // the planned one, which avoids drift: due at 1.0 with interval 0.5 and fired at 1.2, it is next
  // due at 1.5. Fired at 1.8 instead, it becomes due at 1.8 and runs in the next frame, so missed
  // repeats are not made up one by one.
  if (c.interval >= 0) {
    double nextDue = c.wait.due + c.interval;
    ArmWait(c.wait, WaitKind::GameTime, 0);
    c.wait.due = std::max(nextDue, c.wait.due);
  } else {
    // Marked before the call, so IsCallPending no longer counts it while the method runs, and the
    // method can set itself up anew.
    c.cancelled = true;
  }
  // The call record stays where it is until the end of the frame, whatever the call starts or cancels.
  if (c.methodOwner) {
    Guard([&] { return "delayed call " + c.method + " on '" + c.methodOwner->object().name + "'"; },
          [&] { c.methodOwner->InvokeMethod(c.method); });
  } else {
    Guard("delayed action", c.fn);
  }
}

}  // namespace platform
