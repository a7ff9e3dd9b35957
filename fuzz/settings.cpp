// settings.json in the data folder, laid over the repository's settings as the game starts, then handed to an
// engine, whose services read theirs; and the save key.
#include <stdexcept>

#include "fuzz/support.h"
#include "platform/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::ClearFolder();
  fuzz::WriteFile("settings.json", fuzz::Bytes(data, size));
  auto settings = std::make_shared<platform::Settings>(
      platform::Settings::Load(platform::SourceDataFolder() / "settings.json", fuzz::Folder()));
  try {
    (void)settings->SaveKey();
  } catch (const std::runtime_error&) {
  }
  platform::EngineConfig cfg;
  cfg.settings = settings;
  platform::Engine engine(std::move(cfg));
  engine.Step();
  return 0;
}
