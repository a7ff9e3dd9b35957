/*
 * Preferences are held in a map in memory and reach the disk only through Save. Opening a store
 * reads its file once and moves each well-formed entry into that map; getters and setters then
 * work on the map alone. Each value is written with the name of its kind, so an int and a float
 * come back as what they were set as. A missing file gives an empty store, while a damaged one
 * costs a warning and the entries that could not be read.
 */
#include "platform/prefs.h"

#include "platform/files.h"
#include "platform/json.h"
#include "platform/log.h"

namespace platform {
namespace {
// T, deduced from def, selects the kind looked for, and nothing is converted: GetInt on a key
// holding the float 2.0 returns def.
template <class T>
T Read(const std::map<std::string, MemoryPrefs::Value>& values, const std::string& key, const T& def) {
  auto it = values.find(key);
  if (it == values.end()) return def;
  const T* value = std::get_if<T>(&it->second);
  return value ? *value : def;
}

// JSON strings must be UTF-8; the writer refuses anything else.
bool IsText(const std::string& s) {
  // Trial write of the string alone: inside Save's single document, one bad string would make the
  // whole write throw.
  try {
    (void)WriteJson(Json(s));
    return true;
  } catch (const Json::exception&) {
    return false;
  }
}

// The file holds one object; each key maps to a one-entry object naming its kind:
//   {"coins": {"int": 250}, "volume": {"float": 0.5}, "name": {"string": "Sam"}}
class FilePrefs : public MemoryPrefs {
 public:
  // A bare name such as "prefs.json" has no parent path, so the current folder stands in.
  explicit FilePrefs(const std::filesystem::path& file)
      : files_(file.has_parent_path() ? file.parent_path() : std::filesystem::path(".")),
        name_(file.filename().string()) {
    Load();
  }

  bool Save() override {
    // Built afresh from the map, so deleted keys vanish from the file, and so does a value skipped
    // below, though it stays readable in memory.
    Json root = Json::object();
    for (const auto& [key, value] : values_) {
      if (const int* i = std::get_if<int>(&value)) root[key] = {{"int", *i}};
      else if (const float* f = std::get_if<float>(&value)) root[key] = {{"float", ToJson(*f)}};
      else if (IsText(std::get<std::string>(value))) root[key] = {{"string", std::get<std::string>(value)}};
      else log::Warning("prefs: the value of \"" + key + "\" is not UTF-8 text; not saved");
    }
    return files_.WriteAllAtomic(name_, WriteJson(root));
  }

 private:
  // A damaged file is kept aside for the player before the next save replaces it, as saved games are.
  void Load() {
    std::optional<std::string> text = files_.ReadAll(name_);
    if (!text) {
      // No text from a file that exists means it could not be read; an absent file is no damage
      // and passes silently.
      if (files_.Exists(name_)) KeepDamaged(files_.KeepAside(name_), "starting with no preferences");
      return;
    }
    std::optional<Json> root = ParseJson(*text);
    if (!root || !root->is_object()) {
      KeepDamaged(files_.KeepAside(name_), "starting with no preferences");
      return;
    }
    bool dropped = false;
    for (const auto& [key, entry] : root->items()) {
      if (LoadEntry(key, entry)) continue;
      log::Warning("prefs: the stored value of \"" + key + "\" is damaged; dropped");
      dropped = true;
    }
    // The next Save writes only what was loaded, so the full text is copied first.
    if (dropped) KeepDamaged(files_.CopyAside(name_, *text), "the other values are kept");
  }

  void KeepDamaged(const std::string& aside, const char* outcome) {
    log::Warning("prefs: " + files_.PathOf(name_).string() + " is damaged; " +
                 (aside.empty() ? std::string("it could not be kept aside") : "kept as " + aside) + "; " + outcome);
  }

  bool LoadEntry(const std::string& key, const Json& entry) {
    // Exactly one member also makes begin() valid below.
    if (!entry.is_object() || entry.size() != 1) return false;
    const std::string& kind = entry.begin().key();
    const Json& stored = entry.begin().value();
    try {
      if (kind == "int") {
        // Converted into a local first, so a throw leaves no half-made entry in the map.
        int v = 0;
        FromJson(stored, v);
        values_[key] = v;
      } else if (kind == "float") {
        float v = 0;
        FromJson(stored, v);
        values_[key] = v;
      } else if (kind == "string") {
        std::string v;
        FromJson(stored, v);
        values_[key] = std::move(v);
      } else {
        return false;
      }
    } catch (const JsonError&) {
      return false;
    }
    return true;
  }

  Files files_;
  std::string name_;
};
}  // namespace

int MemoryPrefs::GetInt(const std::string& key, int def) const { return Read(values_, key, def); }

float MemoryPrefs::GetFloat(const std::string& key, float def) const { return Read(values_, key, def); }

std::string MemoryPrefs::GetString(const std::string& key, const std::string& def) const {
  return Read(values_, key, def);
}

std::unique_ptr<Prefs> OpenFilePrefs(const std::filesystem::path& file) { return std::make_unique<FilePrefs>(file); }

}  // namespace platform
