// Reading outside files far larger than the game writes: an index of 100,000 entries, a prefs.json of 200,000 keys,
// a saved game with 80,000 keys it never writes and a settings.json of 200,000 keys. Each must load in well under a
// second; the time is per load.
#include <benchmark/benchmark.h>

#include <set>
#include <string>

#include "platform/files.h"
#include "platform/json.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/settings.h"
#include "shell/FileData.h"
#include "shell/SaveAndLoadDataManager.h"

namespace {

// The index is built and turned into text once, before the loop, so the measured time covers
// parsing and filling the struct but no disk read.
void BM_IndexOf100000Entries(benchmark::State& state) {
  SaveDataOfSavedFiles index;
  for (int i = 0; i < 100000; ++i)
    index.fileData.push_back({"game" + std::to_string(i), "05 / 06 / 2024", "02:05:09 PM", 1, 500, 20, 3, 2});
  std::string text = platform::WriteJson(platform::ToJson(index));
  for (auto _ : state) {
    std::string error;
    auto json = platform::ParseJson(text, &error);
    SaveDataOfSavedFiles back;
    if (json) platform::FromJson(*json, back);
    benchmark::DoNotOptimize(back);
  }
  state.counters["bytes"] = static_cast<double>(text.size());
}
// One pass is timed, so the figure is a single load and not an average.
BENCHMARK(BM_IndexOf100000Entries)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PrefsOf200000Keys(benchmark::State& state) {
  platform::log::SetConsole(false);
  platform::TempDir dir;
  std::string text = "{";
  // The comma goes before every key but the first, which keeps the text valid JSON: i = 0 gives
  // "key0":{"int":0} and i = 1 gives ,"key1":{"int":1}.
  for (int i = 0; i < 200000; ++i) text += (i ? ",\"key" : "\"key") + std::to_string(i) + "\":{\"int\":" + std::to_string(i) + "}";
  text += "}";
  platform::Files(dir.path()).WriteAllAtomic("prefs.json", text);
  for (auto _ : state) {
    // Opened anew in each pass, so that the load itself is timed and not just a lookup in
    // preferences already held.
    auto prefs = platform::OpenFilePrefs(dir.path() / "prefs.json");
    // The last key written, since i stops at 199999.
    benchmark::DoNotOptimize(prefs->GetInt("key199999"));
  }
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_PrefsOf200000Keys)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SaveWith80000ExtraKeys(benchmark::State& state) {
  platform::Json record = platform::ToJson(SaveableData{});
  // The extra keys sit beside the record's own at the top level, as 0 to 79999 under extra0 to
  // extra79999.
  for (int i = 0; i < 80000; ++i) record["extra" + std::to_string(i)] = i;
  std::string text = platform::WriteJson(record);
  for (auto _ : state) {
    std::set<std::string> present;
    SaveableData back = SaveAndLoadDataManager::ParseRecord(text, &present);
    benchmark::DoNotOptimize(back);
  }
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_SaveWith80000ExtraKeys)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SettingsOf200000Keys(benchmark::State& state) {
  platform::log::SetConsole(false);
  platform::TempDir dir;
  std::string text = "{";
  // Here each value is a bare number, as in "key7":7, where the preferences wrap it in an object
  // naming its type.
  for (int i = 0; i < 200000; ++i) text += (i ? ",\"key" : "\"key") + std::to_string(i) + "\":" + std::to_string(i);
  text += "}";
  platform::Files(dir.path()).WriteAllAtomic("settings.json", text);
  for (auto _ : state) {
    // Load gets only the folder for the large file, so the name written above has to stay
    // settings.json.
    platform::Settings s = platform::Settings::Load(platform::SourceDataFolder() / "settings.json", dir.path());
    benchmark::DoNotOptimize(s.GetInt("key199999"));
  }
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_SettingsOf200000Keys)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
