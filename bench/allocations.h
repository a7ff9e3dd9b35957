#pragma once
// Counts the heap allocations of a benchmark binary: include in exactly one file of it, which then replaces the
// global operator new and delete. With CITY_BENCH_ALLOC_TRACE set in the environment, each allocation made while
// tracing is on prints where it came from, to find what a frame allocates.
#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace bench_allocations {

inline std::atomic<long long> count{0};
inline bool tracing = false;
inline thread_local bool inTrace = false;

inline long long Count() { return count.load(std::memory_order_relaxed); }
// Traces from now on when the environment asks for it, until StopTrace.
inline void StartTrace() { tracing = std::getenv("CITY_BENCH_ALLOC_TRACE") != nullptr; }
inline void StopTrace() { tracing = false; }

inline void* Allocate(std::size_t n) {
  count.fetch_add(1, std::memory_order_relaxed);
  if (tracing && !inTrace) {
    inTrace = true;
    void* frames[24];
    int depth = backtrace(frames, 24);
    const char line[] = "-- allocation\n";
    (void)!write(2, line, sizeof line - 1);
    backtrace_symbols_fd(frames, depth, 2);
    inTrace = false;
  }
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}

}  // namespace bench_allocations

void* operator new(std::size_t n) { return bench_allocations::Allocate(n); }
void* operator new[](std::size_t n) { return bench_allocations::Allocate(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
