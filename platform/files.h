#pragma once
// Files in the data folder. Names are plain file names inside the folder; anything that could reach outside it
// (a separator, "..", an absolute path, a control character) is refused with a warning.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Files {
 public:
  // Creates the folder (and its parents) if missing; a folder that cannot be made is a warning, and every
  // operation on it then fails.
  explicit Files(std::filesystem::path dataFolder);

  const std::filesystem::path& DataFolder() const { return folder_; }
  // The full path of a file in the folder; empty for a refused name.
  std::filesystem::path PathOf(std::string_view fileName) const;
  bool Exists(std::string_view fileName) const;
  // The bytes of the file; none if it is missing, unreadable or the name is refused.
  std::optional<std::string> ReadAll(std::string_view fileName) const;
  // Writes a temporary file beside the target, flushes it to disk and renames it over the target, so a reader
  // sees the old bytes or the new, never a mix. On failure the old file is untouched and the temporary removed.
  bool WriteAllAtomic(std::string_view fileName, std::string_view bytes);
  // True if a file was removed.
  bool Delete(std::string_view fileName);
  // Renames, replacing any file already called `to`.
  bool Move(std::string_view from, std::string_view to);
  // Names of the regular files with this extension (given with or without the dot), sorted.
  std::vector<std::string> List(std::string_view extension) const;

  // True for a plain file name inside the folder.
  static bool IsPlainName(std::string_view fileName);

 private:
  std::filesystem::path folder_;
};

// The data folder: the --data-dir argument if given, else $XDG_DATA_HOME/city, else ~/.local/share/city.
std::filesystem::path DefaultDataFolder(const std::optional<std::string>& dataDirArg);

// A fresh folder under the system temporary folder, removed with everything in it when this goes away.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace platform
