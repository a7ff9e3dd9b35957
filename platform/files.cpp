#include "platform/files.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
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

bool WriteFully(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// Makes a finished rename durable; a failure here loses nothing that the rename has not already done.
void SyncFolder(const fs::path& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}
}  // namespace

bool Files::IsPlainName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  return std::none_of(name.begin(), name.end(), [](char ch) {
    auto c = static_cast<unsigned char>(ch);
    return c == '/' || c == '\\' || c < 0x20 || c == 0x7f;
  });
}

Files::Files(fs::path dataFolder) : folder_(std::move(dataFolder)) {
  std::error_code ec;
  fs::create_directories(folder_, ec);
  if (ec) Warn("cannot create the data folder " + folder_.string(), ec);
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

std::optional<std::string> Files::ReadAll(std::string_view fileName) const {
  if (!CheckName(fileName, "ReadAll")) return std::nullopt;
  fs::path file = PathOf(fileName);
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  std::string bytes;
  if (in) bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (!in.is_open() || in.bad()) {
    log::Warning("files: cannot read " + file.string());
    return std::nullopt;
  }
  return bytes;
}

bool Files::WriteAllAtomic(std::string_view fileName, std::string_view bytes) {
  if (!CheckName(fileName, "WriteAllAtomic")) return false;
  fs::path target = PathOf(fileName);
  // mkostemp makes a new file of a unique name, so two writers never share a temporary.
  std::string temp = (folder_ / ("." + std::string(fileName) + ".tmp-XXXXXX")).string();
  int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    log::Warning("files: cannot create a temporary file for " + target.string() + ": " + std::strerror(errno));
    return false;
  }
  int error = 0;
  errno = 0;
  if (!WriteFully(fd, bytes) || ::fsync(fd) != 0) error = errno ? errno : EIO;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(temp.c_str(), target.c_str()) != 0) error = errno;
  if (error == 0) {
    SyncFolder(folder_);
    return true;
  }
  log::Warning("files: cannot write " + target.string() + ": " + std::strerror(error));
  ::unlink(temp.c_str());
  return false;
}

bool Files::Delete(std::string_view fileName) {
  if (!CheckName(fileName, "Delete")) return false;
  std::error_code ec;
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

fs::path DefaultDataFolder(const std::optional<std::string>& dataDirArg) {
  if (dataDirArg && !dataDirArg->empty()) return fs::path(*dataDirArg);
  // Relative values of these variables are ignored, as the base-directory convention asks.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "city";
  const char* home = std::getenv("HOME");
  if (!home || !fs::path(home).is_absolute()) {
    const passwd* pw = ::getpwuid(::getuid());
    home = pw ? pw->pw_dir : nullptr;
  }
  if (home) return fs::path(home) / ".local" / "share" / "city";
  return fs::path(".local") / "share" / "city";
}

TempDir::TempDir() {
  std::string pattern = (fs::temp_directory_path() / "city-test-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder: " + pattern);
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  fs::remove_all(path_, ec);
}

}  // namespace platform
