#pragma once
// The engine: scenes by index, the frame loop, routines and delayed calls, lookups, templates and process state.
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/log.h"
#include "platform/object.h"
#include "platform/prefs.h"
#include "platform/routine.h"
#include "platform/time.h"

namespace platform {

class Clock;
class Random;
class Files;
class Settings;

// A part of the engine that steps with the frame (physics, agents, animators, tweens, sequences, ...).
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  // Lower runs first among systems of the same phase.
  virtual int Order() const { return 0; }
  // After the components' fixed-step hooks of each fixed step.
  virtual void FixedStep(float dt) {}
  // After routines and delayed calls of each frame.
  virtual void Advance() {}
  // When an object is marked destroyed or deactivated; systems drop what they hold of it.
  virtual void OnObjectDisabled(Object& o) {}
  virtual void OnObjectFreed(Object& o) {}
};

struct EngineConfig {
  float frameDt = 1.0f / 60.0f;
  float fixedDt = 0.02f;
  int asyncLoadFrames = 6;
  std::uint64_t seed = 1;
  Clock* clock = nullptr;                        // none: the machine's local clock
  std::unique_ptr<Prefs> prefs;                  // none: in memory
  std::optional<std::filesystem::path> dataFolder;  // none: no files service
  std::shared_ptr<Settings> settings;            // none: empty settings
};

// An asynchronous scene load: progress rises to 0.9 and waits there until activation is allowed.
class AsyncLoad {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool allowSceneActivation = true;

 private:
  friend class Engine;
  int scene_ = 0;
  int frames_ = 0;
  float progress_ = 0;
  bool done_ = false;
};

using SceneBuilder = std::function<void(Engine&)>;
using ResourceBuilder = std::function<Object&(Engine&, Transform* parent)>;

// Statics that must outlive scenes register a reset here, so each test can start as a fresh launch.
class ProcessState {
 public:
  static void OnReset(std::function<void()> fn);
  static void Reset();
};

class Engine {
 public:
  explicit Engine(EngineConfig cfg = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine* Current();

  // ---- objects
  // A new object; created at run time it is set up at once, inside a scene build when the build ends.
  Object& CreateObject(std::string name, Transform* parent = nullptr);
  // A deep copy of an object under a parent (components copied with their authored values).
  Object& Instantiate(const Object& templ, Transform* parent = nullptr);
  void RegisterResource(std::string key, ResourceBuilder builder);
  bool HasResource(std::string_view key) const;
  Object* InstantiateResource(std::string_view key, Transform* parent = nullptr);

  template <class T>
  T* FindFirst(bool includeInactive = false) const {
    T* found = nullptr;
    ForEachObject(includeInactive, [&](Object& o) {
      found = o.GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> FindAll(bool includeInactive = false) const {
    std::vector<T*> out;
    ForEachObject(includeInactive, [&](Object& o) {
      for (T* t : o.GetComponents<T>()) out.push_back(t);
      return true;
    });
    return out;
  }
  Object* FindObject(std::string_view name, bool includeInactive = false) const;
  Object* FindWithTag(std::string_view tag) const;
  std::vector<Object*> FindAllWithTag(std::string_view tag) const;
  std::vector<Object*> Roots(bool includePersistent = true) const;
  std::size_t ObjectCount() const { return objects_.size(); }
  // Calls each(Transform&) for every transform whose pose was written, or which was moved under another parent,
  // since the list was last taken, each once, and empties the list (the physics world's cached shapes follow it).
  template <class F>
  void TakeMovedTransforms(F&& each) {
    for (Transform* t : moved_) t->movedAt_ = -1;
    for (Transform* t : moved_) each(*t);
    moved_.clear();
  }

  // ---- scenes
  void RegisterScene(int index, SceneBuilder builder);
  // A scene switch at the end of the frame; the last request wins. Asked for between frames (a tap, a handler a
  // test calls), it happens at the start of the next Step, before that frame runs: never inside the caller, whose
  // object and scene stay whole until it returns. Only the launch is at once: with no scene loaded yet and asked
  // for by the code driving the engine (no frame, build or engine-made call running), the first scene is built
  // before LoadScene returns, so the launcher can look at it before the first frame.
  void LoadScene(int index);
  std::shared_ptr<AsyncLoad> LoadSceneAsync(int index);
  int ActiveSceneIndex() const { return activeScene_; }
  int SceneLoadCount() const { return sceneLoads_; }
  bool Building() const { return batchDepth_ > 0; }

  // ---- frames
  void Step(int frames = 1);
  void StepSeconds(double seconds);
  void SendAppPause(bool paused);
  void SendAppQuit();

  // ---- services
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Prefs& prefs() { return *prefs_; }
  Clock& clock() { return *clock_; }
  Random& random() { return *random_; }
  bool HasFiles() const { return files_ != nullptr; }
  Files& files();  // throws when the engine has no data folder
  Settings& settings() { return *settings_; }

  template <class S>
  S& GetSystem() {
    if (S* known = SlotOf<S>()) return *known;
    auto key = std::type_index(typeid(S));
    auto it = systems_.find(key);
    if (it == systems_.end()) {
      auto s = std::make_unique<S>(*this);
      S& ref = *s;
      AddSystem(key, std::move(s));
      FillSlot<S>(ref);
      return ref;
    }
    FillSlot<S>(*it->second);
    return static_cast<S&>(*it->second);
  }
  template <class S>
  S* FindSystem() const {
    if (S* known = SlotOf<S>()) return known;
    auto it = systems_.find(std::type_index(typeid(S)));
    return it == systems_.end() ? nullptr : static_cast<S*>(it->second.get());
  }

  // The one guard around every entry into game code (hooks, routine steps and their wait conditions, delayed calls,
  // listeners and clicks, system steps, scene and resource builders): runs fn, and an exception of any type is
  // logged as an error naming what was running and ends only that call (false then). `what` is text, or a callable
  // giving the text, which is only built when something was thrown.
  template <class W, class F>
  bool Guard(W&& what, F&& fn) {
    DispatchScope scope(*this);
    try {
      std::forward<F>(fn)();
      return true;
    } catch (...) {
      if constexpr (std::is_invocable_v<W&>)
        ReportError(what(), std::current_exception());
      else
        ReportError(std::string_view(what), std::current_exception());
    }
    return false;
  }

  // ---- routines and calls (used by Component)
  RoutineHandle StartRoutine(Component& owner, Routine r);
  void StopRoutine(RoutineHandle h);
  void StopRoutinesOf(const Component& owner);
  bool IsRoutineRunning(RoutineHandle h) const;
  std::size_t RoutineCount() const { return routines_.size(); }
  void CallLater(Component& owner, std::string_view method, float seconds, float interval = -1);
  void CancelCall(const Component& owner, std::string_view method);
  void CancelCallsOf(const Component& owner);
  bool IsCallPending(const Component& owner, std::string_view method) const;
  bool IsCallPending(const Component& owner) const;
  // A plain action after a delay, skipped when the owner is gone (none: never skipped).
  void CallDelayed(Ref<Object> owner, float seconds, std::function<void()> fn, bool realTime = false);
  void CallDelayed(float seconds, std::function<void()> fn, bool realTime = false) {
    CallDelayed(Ref<Object>(), seconds, std::move(fn), realTime);
  }
  std::uint64_t NextSeq() { return ++seq_; }

 private:
  friend class Object;
  friend class Component;
  friend class Transform;
  friend void Destroy(Object&);
  friend void Destroy(Component&);
  friend void ArmWait(Wait&, WaitKind, double);
  friend struct Routine::promise_type;

  // A delayed call: a method called by name on a component, or a plain action.
  struct Call {
    Component* methodOwner = nullptr;  // by name: the component whose method is called; none for an action
    std::shared_ptr<Trackable::Token> methodOwnerAlive;  // by name: false once that component is destroyed
    Ref<Object> actionOwner;           // an action: skipped once this object is gone ...
    bool actionOwned = false;          // ... if it was given one at all
    std::string method;
    std::function<void()> fn;
    Wait wait;
    float interval = -1;
    bool cancelled = false;
  };
  // Marks an engine-made call (hook, routine step, delayed call, listener, use action) as running.
  struct DispatchScope {
    explicit DispatchScope(Engine& e) : engine(e) { ++engine.dispatchDepth_; }
    ~DispatchScope() { --engine.dispatchDepth_; }
    DispatchScope(const DispatchScope&) = delete;
    DispatchScope& operator=(const DispatchScope&) = delete;
    Engine& engine;
  };
  struct Due {
    double overdue;
    std::uint64_t seq;
    RoutineState* routine;
    Call* call;
  };

  void AddSystem(std::type_index key, std::unique_ptr<EngineSystem> s);
  void ReportError(std::string_view what, const std::exception_ptr& error);
  template <class F>
  void RunHook(Component& c, const char* hook, F&& fn);
  void ForEachObject(bool includeInactive, const std::function<bool(Object&)>& visit) const;
  void BeginBatch();
  void EndBatch();
  void RefreshComponent(Component& c);
  void RefreshHierarchy(Object& o);
  void OnObjectDeactivated(Object& o);
  void MarkDestroyed(Object& o);
  void MarkDestroyed(Component& c);
  void FreeDead();
  void SwitchScene(int index);
  void SwitchToPending();
  void DestroyAll(bool includePersistent);
  void Frame();
  void RunFirstRuns();
  template <class F>
  void RunEach(int which, const char* hook, F&& call);
  static bool Ready(const Component& c);
  void RunDue(bool endOfFrame);
  bool IsDue(const Wait& w, double& overdue) const;
  static std::string RoutineName(const RoutineState& s);
  void Resume(RoutineState& s);
  void FinishRoutine(RoutineState& s);
  void FireCall(Call& c);
  Object& CopyTree(const Object& src, Transform* parent);

  EngineConfig cfg_;
  Time time_;
  std::unique_ptr<Prefs> prefs_;
  std::unique_ptr<Clock> ownClock_;
  Clock* clock_ = nullptr;
  std::unique_ptr<Random> random_;
  std::unique_ptr<Files> files_;
  std::shared_ptr<Settings> settings_;

  std::vector<Transform*> moved_;                 // see TakeMovedTransforms; declared first, freed last
  std::vector<std::unique_ptr<Object>> objects_;  // creation order
  std::vector<Component*> components_;            // creation order
  // Those that may have OnFixedStep, OnFrame, OnAfterFrame, in creation order: one that turns out not to is dropped.
  // A list holds the live components and, until it is next compacted, those that stopped being live: most of a
  // scene's components sleep on inactive objects, and a frame should not step over them.
  enum HookList { kFixedStepHooks, kFrameHooks, kAfterFrameHooks };
  std::vector<Component*> hookLists_[3];
  static std::uint16_t HookLacks(int which);  // the mark of a component that lacks the list's hook
  // The position of a run through each list, so that a component going live during it is taken as before.
  struct HookRun {
    std::size_t i = 0;
    bool running = false;
  };
  HookRun hookRuns_[3];
  bool hookListsStale_ = false;  // a component of the lists stopped being live
  std::uint64_t attachSeq_ = 0;
  void AddToHookLists(Component& c);
  void CompactHookList(int which);
  std::vector<Component*> firstRuns_;
  std::vector<Object*> batchObjects_;
  int batchDepth_ = 0;
  bool anyDead_ = false;
  std::vector<Transform*> hierarchyStack_;  // the children RefreshHierarchy walks, reused

  std::map<int, SceneBuilder> scenes_;
  std::map<std::string, ResourceBuilder, std::less<>> resources_;
  int activeScene_ = -1;
  int sceneLoads_ = 0;
  std::optional<int> pendingScene_;
  std::shared_ptr<AsyncLoad> asyncLoad_;
  bool inFrame_ = false;
  int dispatchDepth_ = 0;

  std::vector<std::unique_ptr<RoutineState>> routines_;
  std::vector<std::unique_ptr<Call>> calls_;
  std::vector<std::unique_ptr<Call>> spareCalls_;  // ended ones, made ready for reuse
  std::vector<Component*> dyingScratch_;            // the storage of FreeDead's list
  std::unique_ptr<Call> NewCall();
  std::vector<Due> due_;
  std::uint64_t seq_ = 0;
  std::uint64_t nextRoutineId_ = 0;
  double fixedAccumulator_ = 0;

  std::map<std::type_index, std::unique_ptr<EngineSystem>> systems_;
  // The systems by a number each system type draws once per process, so that the frame's many lookups of a system
  // index an array instead of searching the map by type name.
  static std::size_t NextSystemSlot();
  template <class S>
  static std::size_t SystemSlot() {
    static const std::size_t slot = NextSystemSlot();
    return slot;
  }
  template <class S>
  S* SlotOf() const {
    const std::size_t slot = SystemSlot<S>();
    return slot < systemSlots_.size() ? static_cast<S*>(systemSlots_[slot]) : nullptr;
  }
  template <class S>
  void FillSlot(EngineSystem& s) {
    const std::size_t slot = SystemSlot<S>();
    if (slot >= systemSlots_.size()) systemSlots_.resize(slot + 1, nullptr);
    systemSlots_[slot] = &s;
  }
  std::vector<EngineSystem*> systemSlots_;
  std::vector<EngineSystem*> systemOrder_;
};

// The engine of this process (the one constructed last and still alive).
Engine& engine();
inline Time& time() { return engine().time(); }

}  // namespace platform
