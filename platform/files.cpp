/*
 * Reads, replaces, renames and lists files by plain name inside one folder. A write fills a spare
 * file beside the target, flushes it and then swaps the two names, so the target is not written in
 * place. Writers coordinate through a lock on that spare: it holds back a second writer, and the
 * clean-up at construction tests it before removing leftovers. Names given by callers pass
 * IsPlainName before they are joined to the folder.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <pwd.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <system_error>

#include "platform/log.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

bool CheckName(std::string_view name, const char* operation) {
  if (Files::IsPlainName(name)) return true;
  log::Warning(std::string("files: ") + operation + " refused the name \"" + log::Printable(name) + "\"");
  return false;
}

void Warn(const std::string& what, const std::error_code& ec) { log::Warning("files: " + what + ": " + ec.message()); }

// Continues after a short write or a signal. Offsets start at 0 and nothing is cut off: 10 bytes
// over an old 25 leave 15 stale ones, which the ftruncate in ReplaceAll removes.
bool WriteFullyAt(int fd, std::string_view bytes) {
  off_t at = 0;
  while (!bytes.empty()) {
    ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
    at += n;
  }
  return true;
}

// "a.json" gives ".a.json.spare", seven characters more, which RemoveStaleTemporaries strips to
// find the file again. A plain name stays plain, so PathOf accepts the result.
std::string SpareName(std::string_view fileName) {
  std::string name(1, '.');
  name.append(fileName).append(".spare");
  return name;
}

// Temporaries of earlier versions: ".<name>.tmp-" and six random characters.
bool IsOldTemporaryName(std::string_view name) {
  constexpr std::string_view kMark = ".tmp-";
  // The shortest match has 13 characters, such as ".a.tmp-abc123": the dot, one character of name,
  // the five of the mark and six more.
  return name.size() > kMark.size() + 7 && name[0] == '.' &&
         name.substr(name.size() - 6 - kMark.size(), kMark.size()) == kMark;
}

// The spare of a file, opened for writing and locked against another writer of the same file. A spare that is no
// plain file of its own (a pipe, a link, a second name of another file) is replaced by a fresh one; one that a
// writer swapped away while this one waited for the lock is opened again.
int OpenSpare(const fs::path& path) {
  for (int attempt = 0; attempt < 8; ++attempt) {
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) {
      if (errno == ELOOP && ::unlink(path.c_str()) == 0) continue;
      return -1;
    }
    struct stat opened {};
    if (::flock(fd, LOCK_EX) != 0 || ::fstat(fd, &opened) != 0) {
      ::close(fd);
      return -1;
    }
    // The lock may have been won on a file that has lost this name. Say inode 12 was opened here
    // and another writer then swapped it into the target: inode 12 is now the live file, and
    // writing to it would change the target in place.
    struct stat named {};
    bool same = ::lstat(path.c_str(), &named) == 0 && named.st_ino == opened.st_ino && named.st_dev == opened.st_dev;
    if (same && S_ISREG(opened.st_mode) && opened.st_nlink == 1) return fd;
    ::close(fd);
    // Only a file still under this name is removed; after a swap the name belongs to another file,
    // which the next attempt opens.
    if (same && ::unlink(path.c_str()) != 0) return -1;
  }
  errno = EBUSY;
  return -1;
}

// A lock that can be taken at once means no writer holds the file.
bool Unused(const fs::path& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  ::close(fd);
  return free;
}
}  // namespace

bool Files::IsPlainName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  return std::none_of(name.begin(), name.end(), [](char ch) {
    // Where char is signed, the bytes of UTF-8 text from 0x80 up would be negative, fall below
    // 0x20 and get accented names refused.
    auto c = static_cast<unsigned char>(ch);
    return c == '/' || c == '\\' || c < 0x20 || c == 0x7f;
  });
}

Files::Files(fs::path dataFolder) : folder_(std::move(dataFolder)) {
  std::error_code ec;
  fs::create_directories(folder_, ec);
  if (ec) Warn("cannot create the data folder " + folder_.string(), ec);
  RemoveStaleTemporaries();
}

void Files::RemoveStaleTemporaries() {
  std::error_code ec;
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename();
    bool stale = IsOldTemporaryName(name);
    // A spare whose file is gone (deleted or moved aside) has nothing left to serve.
    if (!stale && name.size() > 7 && name[0] == '.' && name.ends_with(".spare")) {
      std::error_code missing;
      stale = !fs::exists(folder_ / name.substr(1, name.size() - 7), missing);
    }
    std::error_code typeError;
    // A writer holds the lock on its spare until the swap, so the spare of a file that is just
    // being created survives this pass.
    if (stale && it->is_regular_file(typeError) && Unused(it->path())) ::unlink(it->path().c_str());
  }
}

bool Files::SyncFolder() const {
  int fd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

fs::path Files::PathOf(std::string_view fileName) const {
  if (!CheckName(fileName, "PathOf")) return {};
  return folder_ / fs::path(std::string(fileName));
}

bool Files::Exists(std::string_view fileName) const {
  if (!CheckName(fileName, "Exists")) return false;
  std::error_code ec;
  return fs::exists(PathOf(fileName), ec);
}

std::optional<std::string> ReadRegularFile(const fs::path& file, std::string* problem) {
  auto fail = [&](std::string why) -> std::optional<std::string> {
    if (problem) *problem = std::move(why);
    return std::nullopt;
  };
  // Without O_NONBLOCK opening a pipe waits for a writer, for ever.
  int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return fail(errno == ENOENT ? "is missing" : std::string("cannot be opened: ") + std::strerror(errno));
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return fail("is not a regular file");
  }
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(st.st_size));
  char buffer[64 * 1024];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int error = errno;
      ::close(fd);
      return fail(std::string("cannot be read: ") + std::strerror(error));
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return bytes;
}

std::optional<std::string> Files::ReadAll(std::string_view fileName) const {
  if (!CheckName(fileName, "ReadAll")) return std::nullopt;
  fs::path file = PathOf(fileName);
  std::string problem;
  std::optional<std::string> bytes = ReadRegularFile(file, &problem);
  // A missing file is an ordinary answer and is not logged. It is told apart by the exact text
  // that ReadRegularFile sets, so the two must change together.
  if (!bytes && problem != "is missing") log::Warning("files: " + file.string() + " " + problem);
  return bytes;
}

bool Files::WriteAllAtomic(std::string_view fileName, std::string_view bytes) {
  if (!ReplaceAll({{fileName, bytes}})) return false;
  // Files written one at a time keep no spare beside them.
  ::unlink(PathOf(SpareName(fileName)).c_str());
  return true;
}

// Works in stages over the whole group: check the names, fill the spares, flush them, then swap in
// order. No target changes before the last stage. The names in a group must differ, because a
// spare stays locked until its swap and opening it again would wait on that lock.
bool Files::ReplaceAll(std::initializer_list<Replacement> group) {
  struct Pending {
    fs::path target, spare;
    int fd = -1;
  };
  std::vector<Pending> pending;
  for (const Replacement& r : group)
    if (!CheckName(r.fileName, "ReplaceAll")) return false;
  // Entries already swapped have fd -1 and are passed over, so their new contents stay. The others
  // lose their spares, each unlinked while its lock is still held.
  auto failWith = [&](const fs::path& target, const std::string& reason) {
    log::Warning("files: cannot write " + target.string() + ": " + reason);
    for (Pending& p : pending) {
      if (p.fd >= 0) {
        ::unlink(p.spare.c_str());
        ::close(p.fd);
      }
    }
    return false;
  };
  for (const Replacement& r : group) {
    Pending p{PathOf(r.fileName), PathOf(SpareName(r.fileName))};
    p.fd = OpenSpare(p.spare);
    if (p.fd < 0) return failWith(p.target, std::strerror(errno));
    // Added before the write, so that failWith also cleans up this spare when the write fails.
    pending.push_back(p);
    // WriteFullyAt can fail without setting errno, when pwrite returns 0; clearing it first lets
    // the reason fall back to EIO instead of an older error.
    errno = 0;
    if (!WriteFullyAt(p.fd, r.bytes) || ::ftruncate(p.fd, static_cast<off_t>(r.bytes.size())) != 0)
      return failWith(p.target, std::strerror(errno ? errno : EIO));
  }
  // The contents of the whole group are flushed before the first rename, so that a crash cannot
  // leave a target name on unwritten bytes.
  for (Pending& p : pending)
    if (::fdatasync(p.fd) != 0) return failWith(p.target, std::strerror(errno));
  for (std::size_t i = 0; i < pending.size(); ++i) {
    Pending& p = pending[i];
    struct stat st {};
    bool existed = ::lstat(p.target.c_str(), &st) == 0;
    // A folder or a pipe in the file's place is not replaced by a swap.
    if (existed && !S_ISREG(st.st_mode)) return failWith(p.target, "a folder or another kind of file is in its place");
    // The swap leaves the old bytes in the spare, for the next write to reuse.
    bool swapped = existed && ::renameat2(AT_FDCWD, p.spare.c_str(), AT_FDCWD, p.target.c_str(), RENAME_EXCHANGE) == 0;
    // A plain rename serves a new target, or a file system that cannot exchange names; no spare is
    // left behind then.
    if (!swapped && ::rename(p.spare.c_str(), p.target.c_str()) != 0) return failWith(p.target, std::strerror(errno));
    ::close(p.fd);
    p.fd = -1;
    if (!existed && i + 1 < pending.size()) SyncFolder();
  }
  // A failure here loses nothing that the renames have not already done.
  SyncFolder();
  return true;
}

bool Files::Delete(std::string_view fileName) {
  if (!CheckName(fileName, "Delete")) return false;
  std::error_code spareError, ec;
  fs::remove(PathOf(SpareName(fileName)), spareError);
  bool removed = fs::remove(PathOf(fileName), ec);
  if (ec) Warn("cannot delete " + PathOf(fileName).string(), ec);
  return removed && !ec;
}

bool Files::Move(std::string_view from, std::string_view to) {
  if (!CheckName(from, "Move") || !CheckName(to, "Move")) return false;
  std::error_code ec;
  fs::rename(PathOf(from), PathOf(to), ec);
  if (ec) {
    Warn("cannot move " + PathOf(from).string() + " to " + PathOf(to).string(), ec);
    return false;
  }
  return true;
}

std::vector<std::string> Files::List(std::string_view extension) const {
  std::string ext(extension);
  // "json" and ".json" both match "a.json"; an empty extension matches names that have none.
  if (!ext.empty() && ext[0] != '.') ext.insert(0, 1, '.');
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    if (it->is_regular_file(typeError) && it->path().extension() == ext) names.push_back(it->path().filename());
  }
  if (ec) Warn("cannot list " + folder_.string(), ec);
  std::sort(names.begin(), names.end());
  return names;
}

std::string Files::FreeAsideName(std::string_view fileName) const {
  std::string aside = std::string(fileName) + ".damaged";
  // With "a.json.damaged" and "a.json.damaged.1" present, n reaches 2 and "a.json.damaged.2" is
  // returned.
  for (int n = 1; Exists(aside); ++n) aside = std::string(fileName) + ".damaged." + std::to_string(n);
  return aside;
}

std::string Files::KeepAside(std::string_view fileName) {
  std::string aside = FreeAsideName(fileName);
  return Move(fileName, aside) ? aside : "";
}

std::string Files::CopyAside(std::string_view fileName, std::string_view bytes) {
  std::string aside = FreeAsideName(fileName);
  return WriteAllAtomic(aside, bytes) ? aside : "";
}

fs::path DefaultDataFolder(const std::optional<std::string>& dataDirArg) {
  if (dataDirArg && !dataDirArg->empty()) return fs::path(*dataDirArg);
  // Relative values of these variables are ignored, as the base-directory convention asks.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "city";
  const char* home = std::getenv("HOME");
  // An unset or relative HOME falls back to the user's entry in the password database; without a
  // folder there, the result is relative to the working directory.
  if (!home || !fs::path(home).is_absolute()) {
    const passwd* pw = ::getpwuid(::getuid());
    home = pw ? pw->pw_dir : nullptr;
  }
  if (home) return fs::path(home) / ".local" / "share" / "city";
  return fs::path(".local") / "share" / "city";
}

TempDir::TempDir() {
  std::string pattern = (fs::temp_directory_path() / "city-test-XXXXXX").string();
  // mkdtemp writes the chosen name over the X's in pattern, which therefore holds the real path
  // afterwards.
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder: " + pattern);
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  fs::remove_all(path_, ec);
}

}  // namespace platform
