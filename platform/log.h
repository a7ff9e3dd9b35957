#pragma once
// The engine log: the only log of the game. Sinks receive every line; tests install a capture.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

namespace log {
void Info(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);
void Write(LogLevel level, std::string_view text);

// Text from outside (a file name, an address) as it may appear in a line: control characters are escaped, so it
// cannot forge or garble lines of the log.
std::string Printable(std::string_view text);

// The console sink writes to stderr; it is on by default and off while a capture runs in tests.
void SetConsole(bool on);
bool ConsoleOn();
// The lowest level the console writes: Info (every line) by default.
void SetConsoleLevel(LogLevel lowest);
}  // namespace log

// Collects every line written while it lives (nested captures each see every line).
class LogCapture {
 public:
  explicit LogCapture(bool silenceConsole = true);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& lines() const { return lines_; }
  std::vector<std::string> Errors() const;
  std::vector<std::string> Warnings() const;
  bool Contains(std::string_view fragment) const;
  bool ContainsError(std::string_view fragment) const;
  void Clear() { lines_.clear(); }

 private:
  friend void log::Write(LogLevel, std::string_view);
  std::vector<LogLine> lines_;
  bool previousConsole_;
};

}  // namespace platform
