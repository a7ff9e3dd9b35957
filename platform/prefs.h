#pragma once
// Stored preferences: int, float and string values by key.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <variant>

namespace platform {

class Prefs {
 public:
  virtual ~Prefs() = default;
  virtual int GetInt(const std::string& key, int def = 0) const = 0;
  virtual float GetFloat(const std::string& key, float def = 0.0f) const = 0;
  virtual std::string GetString(const std::string& key, const std::string& def = "") const = 0;
  virtual void SetInt(const std::string& key, int value) = 0;
  virtual void SetFloat(const std::string& key, float value) = 0;
  virtual void SetString(const std::string& key, const std::string& value) = 0;
  virtual bool HasKey(const std::string& key) const = 0;
  virtual void DeleteKey(const std::string& key) = 0;
  virtual void DeleteAll() = 0;
  // Makes the values durable; the in-memory store has nothing to do.
  virtual bool Save() = 0;
};

// Values of any kind under one key; reading a key as another kind gives the default.
class MemoryPrefs : public Prefs {
 public:
  using Value = std::variant<int, float, std::string>;
  int GetInt(const std::string& key, int def = 0) const override;
  float GetFloat(const std::string& key, float def = 0.0f) const override;
  std::string GetString(const std::string& key, const std::string& def = "") const override;
  void SetInt(const std::string& key, int value) override { values_[key] = value; }
  void SetFloat(const std::string& key, float value) override { values_[key] = value; }
  void SetString(const std::string& key, const std::string& value) override { values_[key] = value; }
  bool HasKey(const std::string& key) const override { return values_.count(key) != 0; }
  void DeleteKey(const std::string& key) override { values_.erase(key); }
  void DeleteAll() override { values_.clear(); }
  bool Save() override { return true; }

  const std::map<std::string, Value>& values() const { return values_; }

 protected:
  std::map<std::string, Value> values_;
};

// Kept in a JSON file in the data folder ("prefs.json"), loaded when opened, written atomically by Save.
std::unique_ptr<Prefs> OpenFilePrefs(const std::filesystem::path& file);

}  // namespace platform
