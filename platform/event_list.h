#pragma once
// A list of handlers raised in order. Raising walks a snapshot, so handlers may add or remove handlers meanwhile;
// an exception from a handler ends the raise and reaches the raiser. The snapshot is shared from one raise to the
// next until the list changes, so that raising takes nothing from the heap.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

template <class... A>
class EventList {
 public:
  // Appends; the same owner and method may be added more than once, like a multicast delegate.
  void Add(const void* owner, std::string_view method, std::function<void(A...)> fn) {
    list_.push_back({owner, std::string(method), std::move(fn)});
    snapshot_.reset();
  }
  // Removes the last entry of that owner and method; nothing when there is none.
  void Remove(const void* owner, std::string_view method) {
    for (auto it = list_.rbegin(); it != list_.rend(); ++it)
      if (it->owner == owner && it->method == method) {
        list_.erase(std::next(it).base());
        snapshot_.reset();
        return;
      }
  }
  bool empty() const { return list_.empty(); }
  std::size_t size() const { return list_.size(); }
  // How many entries one owner holds (a component that must subscribe once).
  std::size_t CountOf(const void* owner) const {
    return static_cast<std::size_t>(
        std::count_if(list_.begin(), list_.end(), [&](const H& h) { return h.owner == owner; }));
  }
  void Clear() {
    list_.clear();
    snapshot_.reset();
  }
  void Raise(A... a) const {
    if (!snapshot_) snapshot_ = std::make_shared<const std::vector<H>>(list_);
    const std::shared_ptr<const std::vector<H>> snapshot = snapshot_;
    for (const H& h : *snapshot) h.fn(a...);
  }

 private:
  struct H {
    const void* owner;
    std::string method;
    std::function<void(A...)> fn;
  };
  std::vector<H> list_;
  mutable std::shared_ptr<const std::vector<H>> snapshot_;  // list_ as last raised, until it changes
};

}  // namespace platform
