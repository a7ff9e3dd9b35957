#pragma once
// Run-time state of a component: what the engine and play build up, which a copy of the component (from an object
// template) starts without.

namespace platform {

template <class T>
struct RunState {
  T value{};
  RunState() = default;
  RunState(const RunState&) {}
  RunState& operator=(const RunState&) {
    value = T{};
    return *this;
  }
  T* operator->() { return &value; }
  const T* operator->() const { return &value; }
  T& operator*() { return value; }
  const T& operator*() const { return value; }
};

}  // namespace platform
