// The engine's own frame cost, without the game: 2,000 bare objects with three per-frame components each (no
// colliders, no UI), and 1,000 routines waiting on timers. Reports the time per frame and the heap allocations per
// steady frame. The city in play is measured in bench_city.
#include <benchmark/benchmark.h>

#include <string>

#include "allocations.h"
#include "platform/scene.h"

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

void BM_BareObjectsFrame(benchmark::State& state) {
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
  long long before = bench_allocations::Count();
  long long frames = 0;
  for (auto _ : state) {
    engine.Step();
    ++frames;
  }
  long long allocs = bench_allocations::Count() - before;
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
  state.counters["ticks"] = ticks;
}
BENCHMARK(BM_BareObjectsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
