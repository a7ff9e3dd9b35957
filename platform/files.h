#pragma once
// Files in the data folder. Names are plain file names inside the folder; anything that could reach outside it
// (a separator, "..", an absolute path, a control character) is refused with a warning.
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Files {
 public:
  // Creates the folder (and its parents) if missing; a folder that cannot be made is a warning, and every
  // operation on it then fails. Temporary files left by a writer that was killed are removed.
  explicit Files(std::filesystem::path dataFolder);

  const std::filesystem::path& DataFolder() const { return folder_; }
  // The full path of a file in the folder; empty for a refused name.
  std::filesystem::path PathOf(std::string_view fileName) const;
  // True for anything of that name, a folder or a pipe included.
  bool Exists(std::string_view fileName) const;
  // The bytes of the file; none if it is missing, unreadable, not a regular file (a warning: a pipe or a folder is
  // never opened for reading, so it cannot block) or the name is refused.
  std::optional<std::string> ReadAll(std::string_view fileName) const;
  // Writes a temporary file beside the target, flushes it to disk and renames it over the target, so a reader
  // sees the old bytes or the new, never a mix. On failure the old file is untouched and the temporary removed.
  bool WriteAllAtomic(std::string_view fileName, std::string_view bytes);

  struct Replacement {
    std::string_view fileName;
    std::string_view bytes;
  };
  // Replaces several files as WriteAllAtomic does each, for the cost of fewer flushes: every file is written and
  // flushed first, then each takes its name in the order given, and one folder flush ends it. A file that did not
  // exist before is made durable before the next one takes its name, so a later file (an index) never names an
  // earlier one that a crash could lose. The previous bytes of each file stay in a hidden spare beside it, which
  // the next replacement writes over: that spares the file system a free and an allocation per write. False (the
  // old files untouched, or those already replaced whole) when anything fails.
  bool ReplaceAll(std::initializer_list<Replacement> files);

  // True if a file was removed (its spare goes with it).
  bool Delete(std::string_view fileName);
  // Renames, replacing any file already called `to`.
  bool Move(std::string_view from, std::string_view to);
  // Names of the regular files with this extension (given with or without the dot), sorted.
  std::vector<std::string> List(std::string_view extension) const;

  // A file that cannot be used is kept for the player rather than lost: moved (or, with `bytes`, copied as those
  // bytes) to <name>.damaged, or <name>.damaged.1, .2, ... when earlier copies are there. The name it was kept
  // under, or "" when that failed.
  std::string KeepAside(std::string_view fileName);
  std::string CopyAside(std::string_view fileName, std::string_view bytes);

  // True for a plain file name inside the folder.
  static bool IsPlainName(std::string_view fileName);

 private:
  std::string FreeAsideName(std::string_view fileName) const;
  void RemoveStaleTemporaries();
  bool SyncFolder() const;

  std::filesystem::path folder_;
};

// The bytes of a regular file anywhere, opened so that a pipe or device never blocks; none (and the reason) when
// it is missing, not a regular file or unreadable.
std::optional<std::string> ReadRegularFile(const std::filesystem::path& file, std::string* problem = nullptr);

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
