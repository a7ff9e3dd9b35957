// One durable save and one load of a game in play, each against the raw floor of the same bytes in the same run:
// for the save, the record's and the index's JSON dumped, encrypted and written as one file (write, fsync, rename,
// folder fsync); for the load, the save file read, decrypted and parsed. The ratio counter is the game's time over
// the floor's, taken iteration by iteration in turns so that a busy disk weighs on both alike.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/json.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/settings.h"
#include "scenes/scenes.h"
#include "shell/FileData.h"
#include "shell/FileManager.h"
#include "shell/GameManager.h"
#include "shell/LevelManager.h"
#include "shell/SaveAndLoadDataManager.h"
#include "shell/SaveFileCodec.h"
#include "story/TutorialManager.h"
#include "trade/ClientManager.h"
#include "tests/support/leave_tutorial.h"

namespace {

constexpr const char* kKey = "BenchKey-16chars";

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// A continued game in the city, entered through the menu, with clients holding orders, saved once.
struct GameInCity {
  platform::TempDir dir;
  platform::FixedClock clock{2024, 6, 5, 14, 5, 9};
  std::unique_ptr<platform::Engine> engine;
  std::string name;

  GameInCity() {
    platform::log::SetConsole(false);
    platform::ProcessState::Reset();
    platform::EngineConfig cfg;
    cfg.clock = &clock;
    cfg.dataFolder = dir.path();
    cfg.prefs = std::make_unique<platform::MemoryPrefs>();
    auto settings = std::make_shared<platform::Settings>();
    settings->Set("save_key", kKey);
    cfg.settings = settings;
    engine = std::make_unique<platform::Engine>(std::move(cfg));
    scenes::RegisterScenes(*engine);
    engine->LoadScene(scenes::kMenu);
    for (int i = 0; i < 600 && engine->ActiveSceneIndex() != scenes::kCity; ++i) engine->Step();
    LevelManager::Instance()->LoadGamePlay();
    testing_support::LeaveTutorial();
    ClientManager* cm = ClientManager::Instance();
    for (const ClientPersonalInfo& who : cm->UnActiveClients) {
      if (cm->AllClients.size() >= 8) break;
      Client c;
      c.name = who.name;
      c.characterGender = who.gender;
      c.clientOrderStatus = ClientOrderStatus::ActiveOrder;
      c.placedOrder = {SellableDrug{DrugType::Marijuana, {}, 4}};
      c.chat = {Talk{"Got some weed?", "On my way"}};
      cm->AllClients.push_back(c);
    }
    engine->Step();
    name = GameManager::Instance().gameName;
    SaveAndLoadDataManager::Instance()->SaveData(name);
  }

  std::string PathOf(const std::string& file) const { return (dir.path() / file).string(); }
};

// The least a durable replacement of these bytes costs: dump, encrypt, one write, fsync, rename, folder fsync.
void WriteFloor(const GameInCity& game, const platform::Json& record, const platform::Json& index) {
  std::string bytes = save_codec::Encode(platform::WriteJson(record), kKey) +
                      save_codec::Encode(platform::WriteJson(index), kKey);
  std::string temp = game.PathOf(".floor.tmp"), target = game.PathOf("floor.bin");
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) || ::fsync(fd) != 0)
    std::abort();
  ::close(fd);
  if (::rename(temp.c_str(), target.c_str()) != 0) std::abort();
  int folder = ::open(game.dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ::fsync(folder);
  ::close(folder);
}

void Report(benchmark::State& state, double game, double floor) {
  double n = static_cast<double>(state.iterations());
  state.counters["floor_us"] = floor / n * 1e6;
  state.counters["ratio"] = floor > 0 ? game / floor : 0;
}

void BM_SaveAgainstFloor(benchmark::State& state) {
  GameInCity game;
  SaveAndLoadDataManager* saves = SaveAndLoadDataManager::Instance();
  SaveableData filled;
  saves->FillDataForSave(filled);
  const platform::Json record = platform::ToJson(filled);
  const platform::Json index = platform::ToJson(*game.engine->FindFirst<FileManager>(true)->LoadFilesData());
  double gameSeconds = 0, floorSeconds = 0;
  for (auto _ : state) {
    Clock::time_point start = Clock::now();
    WriteFloor(game, record, index);
    floorSeconds += SecondsSince(start);
    start = Clock::now();
    if (!saves->SaveData(game.name)) std::abort();
    double seconds = SecondsSince(start);
    gameSeconds += seconds;
    state.SetIterationTime(seconds);
  }
  Report(state, gameSeconds, floorSeconds);
}
BENCHMARK(BM_SaveAgainstFloor)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_LoadAgainstFloor(benchmark::State& state) {
  GameInCity game;
  SaveAndLoadDataManager* saves = SaveAndLoadDataManager::Instance();
  const std::string file = game.name + std::string(save_codec::kExtension);
  double gameSeconds = 0, floorSeconds = 0;
  for (auto _ : state) {
    Clock::time_point start = Clock::now();
    std::optional<std::string> bytes = game.engine->files().ReadAll(file);
    std::optional<std::string> text = save_codec::Decode(*bytes, kKey, "playerMoney");
    benchmark::DoNotOptimize(platform::ParseJson(*text));
    floorSeconds += SecondsSince(start);
    start = Clock::now();
    if (!saves->LoadData(game.name)) std::abort();
    double seconds = SecondsSince(start);
    gameSeconds += seconds;
    state.SetIterationTime(seconds);
  }
  Report(state, gameSeconds, floorSeconds);
}
BENCHMARK(BM_LoadAgainstFloor)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
