// The remote configuration as a source could answer it: fetched, activated, and every value it holds read as text,
// as a whole number, as true or false and as a number.
#include "fuzz/support.h"
#include "platform/json.h"
#include "platform/remote_config.h"
#include "platform/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path source = fuzz::Folder() / "remote.json";
  static std::unique_ptr<platform::Engine> engine = [] {
    platform::EngineConfig cfg;
    auto settings = std::make_shared<platform::Settings>();
    settings->Set("remote_config_source", source.string());
    cfg.settings = settings;
    return std::make_unique<platform::Engine>(std::move(cfg));
  }();
  std::string_view body = fuzz::Bytes(data, size);
  fuzz::WriteFile("remote.json", body);
  platform::RemoteConfig config(*engine);
  config.Fetch();
  config.Advance();
  config.Activate();
  std::vector<std::string> keys = {"", "freeSpinGap"};
  if (auto doc = platform::ParseJson(body); doc && doc->is_object())
    for (const auto& item : doc->items()) keys.push_back(item.key());
  for (const std::string& key : keys) {
    (void)config.GetString(key);
    (void)config.GetInt(key);
    (void)config.GetBool(key);
    (void)config.GetFloat(key);
  }
  return 0;
}
