#pragma once
// Timed routines: C++20 coroutines owned by a component. The first segment runs inside StartRoutine; every wait
// resumes in a later frame (Seconds{0} means the next frame). Routines die with their owner's object.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace platform {

class Component;
struct RoutineState;

struct Seconds { float s = 0; };      // game time: frozen while the time scale is 0
struct RealSeconds { float s = 0; };  // real time
struct NextFrame {};
struct Frames { int n = 1; };
struct EndOfFrame {};                 // after every after-frame hook of this frame
// g++ 12 destroys a by-value capture twice when the lambda is written inside the co_await expression itself:
// capture by reference, or build the awaitable in a named local first.
template <class P> struct Until { P pred; };  // resumes in the first later frame where pred() is true
template <class P> struct While { P pred; };  // resumes in the first later frame where pred() is false
template <class P> Until(P) -> Until<P>;
template <class P> While(P) -> While<P>;

enum class WaitKind : std::uint8_t { None, GameTime, RealTime, Frames, EndOfFrame, Predicate };

struct Wait {
  WaitKind kind = WaitKind::None;
  double due = 0;                 // game or real seconds
  std::uint64_t dueFrame = 0;     // for frame counts
  std::uint64_t registeredFrame = 0;
  std::uint64_t seq = 0;          // global order of registration
  bool resumeWhen = true;         // predicate value that ends the wait
  std::function<bool()> pred;
};

// Fills a wait for the engine's current clocks (defined with the engine).
void ArmWait(Wait& w, WaitKind kind, double amount);

namespace detail {
// The storage of routine frames and their states: free lists by size that keep every block handed back, so that a
// routine started again and again takes nothing from the heap once one of its size has ended. Under
// AddressSanitizer blocks come from the heap and go back to it, so that a use of an ended routine is still caught.
void* AllocateRoutineBlock(std::size_t n);
void FreeRoutineBlock(void* p, std::size_t n) noexcept;
}  // namespace detail

class Routine {
 public:
  struct promise_type {
    RoutineState* state = nullptr;
    std::coroutine_handle<> parent;
    std::exception_ptr error;

    static void* operator new(std::size_t n) { return detail::AllocateRoutineBlock(n); }
    static void operator delete(void* p, std::size_t n) noexcept { detail::FreeRoutineBlock(p, n); }

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    struct WaitAwaiter {
      promise_type* p;
      WaitKind kind;
      double amount;
      std::function<bool()> pred;
      bool resumeWhen = true;
      bool await_ready() const noexcept { return false; }
      void await_suspend(std::coroutine_handle<promise_type> h);
      void await_resume() const noexcept {}
    };
    WaitAwaiter await_transform(Seconds s) { return {this, WaitKind::GameTime, s.s, {}}; }
    WaitAwaiter await_transform(RealSeconds s) { return {this, WaitKind::RealTime, s.s, {}}; }
    WaitAwaiter await_transform(NextFrame) { return {this, WaitKind::Frames, 1, {}}; }
    WaitAwaiter await_transform(Frames f) { return {this, WaitKind::Frames, static_cast<double>(f.n < 1 ? 1 : f.n), {}}; }
    WaitAwaiter await_transform(EndOfFrame) { return {this, WaitKind::EndOfFrame, 0, {}}; }
    template <class P> WaitAwaiter await_transform(Until<P> u) {
      return {this, WaitKind::Predicate, 0, std::function<bool()>(std::move(u.pred)), true};
    }
    template <class P> WaitAwaiter await_transform(While<P> w) {
      return {this, WaitKind::Predicate, 0, std::function<bool()>(std::move(w.pred)), false};
    }

    struct ChildAwaiter {
      promise_type* p;
      std::coroutine_handle<promise_type> child;
      bool await_ready() const noexcept { return !child; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        child.promise().state = p->state;
        child.promise().parent = h;
        return child;
      }
      void await_resume() {
        if (child && child.promise().error) std::rethrow_exception(child.promise().error);
      }
    };
    // The child routine object lives in the awaiting frame, so stopping the parent frees the child too.
    ChildAwaiter await_transform(Routine&& r) { return {this, r.handle_}; }
  };

  Routine() = default;
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  explicit operator bool() const { return static_cast<bool>(handle_); }
  std::coroutine_handle<promise_type> Release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  std::coroutine_handle<promise_type> handle_;
};

// Identifies a started routine; a handle of a finished or stopped routine is simply ignored.
struct RoutineHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

struct RoutineState {
  static void* operator new(std::size_t n) { return detail::AllocateRoutineBlock(n); }
  static void operator delete(void* p, std::size_t n) noexcept { detail::FreeRoutineBlock(p, n); }

  std::uint64_t id = 0;
  Component* owner = nullptr;
  std::coroutine_handle<Routine::promise_type> top;
  std::coroutine_handle<> leaf;
  Wait wait;
  bool running = false;
  bool stopped = false;
  bool done = false;
};

}  // namespace platform
