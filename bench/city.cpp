// The game's own city in play: one frame with every client of the roster standing at a point with its figure and
// wait timer, the supplier agents out, and the HUD; and one save and one load of that game's record.
#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>
#include <string>

#include "app/front_end.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/settings.h"
#include "scenes/scenes.h"
#include "shell/GameManager.h"
#include "shell/LevelManager.h"
#include "shell/SaveAndLoadDataManager.h"
#include "story/TutorialManager.h"
#include "trade/ClientManager.h"
#include "trade/DrugsManager.h"
#include "trade/SupplierManager.h"

namespace {

struct CityInPlay {
  platform::TempDir dir;
  platform::FixedClock clock{2024, 6, 5, 14, 5, 9};
  std::unique_ptr<platform::Engine> engine;

  CityInPlay() {
    platform::log::SetConsole(false);
    platform::ProcessState::Reset();
    platform::EngineConfig cfg;
    cfg.clock = &clock;
    cfg.dataFolder = dir.path();
    cfg.prefs = std::make_unique<platform::MemoryPrefs>();
    auto settings = std::make_shared<platform::Settings>();
    settings->Set("save_key", "BenchKey-16chars");
    cfg.settings = settings;
    engine = std::make_unique<platform::Engine>(std::move(cfg));
    scenes::RegisterScenes(*engine);
    engine->LoadScene(scenes::kMenu);
    for (int i = 0; i < 600 && engine->ActiveSceneIndex() != scenes::kCity; ++i) engine->Step();
    LevelManager::Instance()->LoadGamePlay();
    TutorialManager::Instance()->isFullTutorialIsRunning = false;

    // Every identity of the pool with an accepted order, placed one a second.
    ClientManager* cm = ClientManager::Instance();
    for (const ClientPersonalInfo& who : cm->UnActiveClients) {
      if (cm->AllClients.size() >= 8) break;
      Client c;
      c.name = who.name;
      c.characterGender = who.gender;
      c.clientOrderStatus = ClientOrderStatus::ActiveOrder;
      c.placedOrder = {SellableDrug{DrugType::Marijuana, {}, 4}};
      cm->AllClients.push_back(c);
    }
    cm->StartRoutine(cm->GoToGetOrder());
    engine->StepSeconds(static_cast<double>(cm->AllClients.size()) + 2);
  }
};

void BM_CityGameFrame(benchmark::State& state) {
  CityInPlay city;
  for (auto _ : state) city.engine->Step();
  state.counters["figures"] = static_cast<double>(ClientManager::Instance()->allGeneratedClients.size());
}
BENCHMARK(BM_CityGameFrame)->Unit(benchmark::kMicrosecond);

void BM_SaveGame(benchmark::State& state) {
  CityInPlay city;
  SaveAndLoadDataManager* saves = SaveAndLoadDataManager::Instance();
  const std::string name = GameManager::Instance().gameName;
  for (auto _ : state) benchmark::DoNotOptimize(saves->SaveData(name));
}
BENCHMARK(BM_SaveGame)->Unit(benchmark::kMicrosecond);

void BM_LoadGame(benchmark::State& state) {
  CityInPlay city;
  SaveAndLoadDataManager* saves = SaveAndLoadDataManager::Instance();
  const std::string name = GameManager::Instance().gameName;
  saves->SaveData(name);
  for (auto _ : state) benchmark::DoNotOptimize(saves->LoadData(name));
}
BENCHMARK(BM_LoadGame)->Unit(benchmark::kMicrosecond);

// The terminal's screen of the open inventory with a bag of many rows: one listing of the draw order per screen.
void BM_ShowInventory(benchmark::State& state) {
  CityInPlay city;
  DrugsManager* dm = DrugsManager::Instance();
  dm->drugsInBag.assign(static_cast<std::size_t>(state.range(0)), SellableDrug{DrugType::Marijuana, {}, 1});
  LevelManager::Instance()->InventoryBtnClick();
  city.engine->Step();
  std::ostringstream out;
  app::FrontEnd fe(*city.engine, out);
  for (auto _ : state) {
    out.str("");
    fe.PrintScreen();
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ShowInventory)->Arg(30)->Arg(300)->Arg(3000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

BENCHMARK_MAIN();
