// prefs.json as a data folder could hold it: read when the game starts, written back as it quits, and read again
// to the same values.
#include <cstdio>
#include <cstdlib>

#include "fuzz/support.h"
#include "platform/prefs.h"

namespace {
// Every value by key, as the in-memory store holds them.
std::map<std::string, platform::MemoryPrefs::Value> Values(const platform::Prefs& prefs) {
  return dynamic_cast<const platform::MemoryPrefs&>(prefs).values();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::ClearFolder();
  fuzz::WriteFile("prefs.json", fuzz::Bytes(data, size));
  auto prefs = platform::OpenFilePrefs(fuzz::Folder() / "prefs.json");
  auto values = Values(*prefs);
  if (!prefs->Save()) return 0;
  auto again = platform::OpenFilePrefs(fuzz::Folder() / "prefs.json");
  if (Values(*again) != values) {
    std::fprintf(stderr, "prefs.json written back does not read as the same values\n");
    std::abort();
  }
  return 0;
}
