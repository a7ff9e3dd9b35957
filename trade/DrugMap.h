#pragma once
// A small map keyed by drug that keeps the order in which drugs were first added (the stock summary lists them so).
#include <utility>
#include <vector>

#include "trade/SellableDrug.h"

template <class V>
class DrugMap {
 public:
  using Entry = std::pair<DrugType, V>;

  bool ContainsKey(DrugType d) const { return Find(d) != nullptr; }
  V* Find(DrugType d) {
    for (auto& e : entries_)
      if (e.first == d) return &e.second;
    return nullptr;
  }
  const V* Find(DrugType d) const { return const_cast<DrugMap*>(this)->Find(d); }
  // The value of d, added at the end with a default value when absent.
  V& operator[](DrugType d) {
    if (V* v = Find(d)) return *v;
    entries_.emplace_back(d, V{});
    return entries_.back().second;
  }
  void Clear() { entries_.clear(); }
  bool empty() const { return entries_.empty(); }
  int size() const { return static_cast<int>(entries_.size()); }
  typename std::vector<Entry>::iterator begin() { return entries_.begin(); }
  typename std::vector<Entry>::iterator end() { return entries_.end(); }
  typename std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
  typename std::vector<Entry>::const_iterator end() const { return entries_.end(); }

 private:
  std::vector<Entry> entries_;
};
