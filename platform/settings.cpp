/*
 * Builds one JSON object from a required defaults file and an optional overlay, then answers typed
 * lookups from it. Load reads both files through ReadObject and decides how serious a failure is:
 * fatal for the defaults, a warning for the overlay. The getters share Find and fall back to the
 * caller's default, while SaveKey accepts no substitute and throws.
 */
#include "platform/settings.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>

#include "platform/log.h"

namespace platform {
namespace {
// Parses a settings file. The reason for a failure gives a position only, never the text, which may be a secret.
std::optional<ParsedJson> ReadObject(const std::filesystem::path& file, std::string* problem) {
  // Only a regular file of a sane size is read: a pipe would block the start, a huge file would stall it.
  std::error_code ec;
  // With an error code this returns false instead of throwing, so a missing file is reported here
  // too.
  if (!std::filesystem::is_regular_file(file, ec)) {
    *problem = "is not a regular file";
    return std::nullopt;
  }
  auto size = std::filesystem::file_size(file, ec);
  // On an error file_size returns the largest possible value, so the size is compared only when
  // there was none.
  if (!ec && size > kMaxJsonBytes) {
    *problem = "is larger than " + std::to_string(kMaxJsonBytes) + " bytes";
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    *problem = "cannot be read";
    return std::nullopt;
  }
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string error;
  std::optional<ParsedJson> j = ParseJson(text, &error);
  if (!j) {
    *problem = "is not valid JSON (" + error + ")";
    return std::nullopt;
  }
  if (j->is_object()) return j;
  *problem = "is not a JSON object";
  return std::nullopt;
}

void WrongType(const std::string& key, const char* expected) {
  log::Warning("settings: \"" + key + "\" is not " + expected + "; using the default");
}
}  // namespace

Settings Settings::Load(const std::filesystem::path& defaultsFile, const std::filesystem::path& dataFolder) {
  Settings settings;
  std::string problem;
  std::optional<ParsedJson> defaults = ReadObject(defaultsFile, &problem);
  // The problem text is a phrase that continues the sentence after the file name.
  if (!defaults) throw std::runtime_error("settings: " + defaultsFile.string() + " " + problem);
  settings.values_ = std::move(*defaults);

  std::filesystem::path overlayFile = dataFolder / "settings.json";
  std::error_code ec;
  // Having no overlay is normal and gives no warning.
  if (!std::filesystem::exists(overlayFile, ec)) return settings;
  std::optional<ParsedJson> overlay = ReadObject(overlayFile, &problem);
  if (!overlay) {
    log::Warning("settings: " + overlayFile.string() + " " + problem + "; ignored");
    return settings;
  }
  // Top-level keys are replaced whole, not merged: {"a":{"x":1,"y":2}} overlaid with {"a":{"x":5}}
  // leaves a without y.
  for (auto& [key, value] : overlay->items()) settings.values_[key] = std::move(value);
  return settings;
}

// The pointer leads into values_, so use it before the next Set.
const ParsedJson* Settings::Find(const std::string& key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &*it;
}

std::string Settings::GetString(const std::string& key, const std::string& def) const {
  const ParsedJson* v = Find(key);
  if (!v) return def;
  if (!v->is_string()) {
    WrongType(key, "a string");
    return def;
  }
  return v->get<std::string>();
}

int Settings::GetInt(const std::string& key, int def) const {
  const ParsedJson* v = Find(key);
  if (!v) return def;
  // The conversion itself decides what counts as an int; a JsonError from it means the default.
  try {
    int out = def;
    FromJson(*v, out);
    return out;
  } catch (const JsonError&) {
    WrongType(key, "an int");
    return def;
  }
}

bool Settings::GetBool(const std::string& key, bool def) const {
  const ParsedJson* v = Find(key);
  if (!v) return def;
  if (!v->is_boolean()) {
    WrongType(key, "true or false");
    return def;
  }
  return v->get<bool>();
}

double Settings::GetDouble(const std::string& key, double def) const {
  const ParsedJson* v = Find(key);
  if (!v) return def;
  if (!v->is_number()) {
    WrongType(key, "a number");
    return def;
  }
  return v->get<double>();
}

bool Settings::Has(const std::string& key) const { return Find(key) != nullptr; }

// Changes only the values in memory; no file is written.
void Settings::Set(const std::string& key, Json value) { values_[key] = ParsedJson(value); }

std::string Settings::SaveKey() const {
  const ParsedJson* v = Find("save_key");
  // The type is tested first because get_ref throws on anything but a string.
  bool ok = v && v->is_string() && v->get_ref<const std::string&>().size() == 16;
  if (ok)
    for (char c : v->get_ref<const std::string&>()) ok = ok && c >= 0x20 && c <= 0x7e;
  if (!ok) throw std::runtime_error("save_key must be 16 ASCII characters");
  return v->get<std::string>();
}

std::filesystem::path SourceDataFolder() {
  // An empty variable counts as unset.
  if (const char* env = std::getenv("CITY_DATA"); env && *env) return env;
#ifdef CITY_SOURCE_DIR
  return std::filesystem::path(CITY_SOURCE_DIR "/data");
#else
  // Relative, so it depends on the working directory.
  return "data";
#endif
}

}  // namespace platform
