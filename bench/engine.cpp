// One frame of a scene with 2,000 objects, three per-frame components each, and 1,000 routines waiting on timers.
// Reports the time per frame and the heap allocations per steady frame.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/scene.h"

namespace {
std::atomic<long long> g_allocations{0};
}

void* operator new(std::size_t n) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

struct Spinner : platform::Component {
  float angle = 0;
  void OnFrame() override { angle += engine().time().deltaTime() * 90.0f; }
};

platform::Routine Ticker(int* ticks, float period) {
  for (;;) {
    co_await platform::Seconds{period};
    ++*ticks;
  }
}

void BM_CityFrame(benchmark::State& state) {
  platform::log::SetConsole(false);
  platform::Engine engine;
  int ticks = 0;
  engine.RegisterScene(0, [](platform::Engine& e) {
    for (int i = 0; i < 2000; ++i) {
      platform::Object& o = e.CreateObject("npc" + std::to_string(i));
      for (int k = 0; k < 3; ++k) o.AddComponent<Spinner>();
    }
  });
  engine.LoadScene(0);
  auto spinners = engine.FindAll<Spinner>();
  for (int i = 0; i < 1000; ++i) spinners[i * 3]->StartRoutine(Ticker(&ticks, 0.5f + (i % 10) * 0.1f));
  engine.Step(120);  // warm up: every routine has resumed at least once
  long long before = g_allocations.load();
  long long frames = 0;
  for (auto _ : state) {
    engine.Step();
    ++frames;
  }
  long long allocs = g_allocations.load() - before;
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
  state.counters["ticks"] = ticks;
}
BENCHMARK(BM_CityFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
