// A saved game's file as a data folder could hold it: decrypted (or read as a plain save of an earlier version),
// parsed, and applied to the city of a game in play; a game that loaded must save again. Before each input the city
// gets back the record it had when it started.
#include <cstdio>
#include <cstdlib>
#include <set>

#include "fuzz/support.h"
#include "platform/json.h"
#include "shell/SaveAndLoadDataManager.h"

namespace {

struct City {
  std::unique_ptr<platform::Engine> engine = fuzz::MakeEngine(true);
  SaveableData start;
  std::set<std::string> allKeys;
  City() {
    fuzz::StartCity(*engine);
    SaveAndLoadDataManager::Instance()->FillDataForSave(start);
    platform::Json record = platform::ToJson(start);
    for (const auto& item : record.items()) allKeys.insert(item.key());
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static City city;
  SaveAndLoadDataManager& saves = *SaveAndLoadDataManager::Instance();
  saves.FillDataForGameLoad(city.start, city.allKeys);
  fuzz::WriteFile("Fuzzed.Quellar", fuzz::Bytes(data, size));
  if (saves.LoadGame("Fuzzed") == SaveAndLoadDataManager::LoadResult::Loaded) {
    SaveableData again;
    saves.FillDataForSave(again);
    try {
      (void)platform::WriteJson(platform::ToJson(again));
    } catch (const std::exception& e) {
      std::fprintf(stderr, "a loaded game cannot be saved: %s\n", e.what());
      std::abort();
    }
  }
  fuzz::RemoveFiles("Fuzzed.");  // with the damaged copies kept aside, which would pile up
  return 0;
}
