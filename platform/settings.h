#pragma once
// The settings of the system: the repository's data/settings.json, overlaid key by key by a settings.json in the
// data folder. Values may be secrets (the save key), so nothing here ever logs a value; warnings name keys only.
#include <filesystem>
#include <string>

#include "platform/json.h"

namespace platform {

class Settings {
 public:
  Settings() = default;

  // Throws std::runtime_error if the defaults file is missing or not a JSON object; a damaged overlay is a
  // warning and is ignored.
  static Settings Load(const std::filesystem::path& defaultsFile, const std::filesystem::path& dataFolder);

  // The default when the key is missing or holds another type (the latter also warns, naming the key).
  std::string GetString(const std::string& key, const std::string& def = "") const;
  int GetInt(const std::string& key, int def = 0) const;
  bool GetBool(const std::string& key, bool def = false) const;
  double GetDouble(const std::string& key, double def = 0.0) const;
  bool Has(const std::string& key) const;
  void Set(const std::string& key, Json value);

  // The AES key of saved games. Throws std::runtime_error unless "save_key" is 16 printable ASCII characters.
  std::string SaveKey() const;

 private:
  const ParsedJson* Find(const std::string& key) const;
  ParsedJson values_ = ParsedJson::object();
};

// The repository's data/ folder: $CITY_DATA if set, else the source tree's data/ known at build time, else "data".
std::filesystem::path SourceDataFolder();

}  // namespace platform
