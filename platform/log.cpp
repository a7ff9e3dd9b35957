/*
 * Hands each log line to the live captures first, then to stderr if the console is on and the
 * level reaches its threshold. These three pieces of shared state are function-local statics,
 * built on first use, so logging also works during static initialisation. A capture lists itself
 * while it lives and puts the console switch back when it ends.
 */
#include "platform/log.h"

#include <algorithm>
#include <cstdio>

namespace platform {
namespace {
std::vector<LogCapture*>& Captures() {
  static std::vector<LogCapture*> captures;
  return captures;
}
bool& Console() {
  static bool on = true;
  return on;
}
LogLevel& ConsoleLevel() {
  static LogLevel lowest = LogLevel::Info;
  return lowest;
}
const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}
}  // namespace

namespace log {
void Write(LogLevel level, std::string_view text) {
  for (LogCapture* c : Captures()) c->lines_.push_back({level, std::string(text)});
  // The comparison relies on LogLevel running from least to most severe. A view need not end in a
  // zero byte, so its size bounds the print.
  if (Console() && level >= ConsoleLevel())
    std::fprintf(stderr, "[%s] %.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
}
void Info(std::string_view text) { Write(LogLevel::Info, text); }
void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Error(std::string_view text) { Write(LogLevel::Error, text); }
void SetConsole(bool on) { Console() = on; }
void SetConsoleLevel(LogLevel lowest) { ConsoleLevel() = lowest; }

std::string Printable(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  // Unsigned, so that bytes from 0x80 up (UTF-8) pass unchanged instead of comparing below 0x20. A
  // newline, 0x0a, gives the digits 0 and a.
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7f) {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}
bool ConsoleOn() { return Console(); }
}  // namespace log

// Saves the switch before silencing it. Nested captures must end in reverse order, as the inner
// one saved the outer one's silence.
LogCapture::LogCapture(bool silenceConsole) : previousConsole_(Console()) {
  if (silenceConsole) Console() = false;
  Captures().push_back(this);
}

LogCapture::~LogCapture() {
  auto& c = Captures();
  c.erase(std::remove(c.begin(), c.end(), this), c.end());
  Console() = previousConsole_;
}

std::vector<std::string> LogCapture::Errors() const {
  std::vector<std::string> out;
  for (auto& l : lines_)
    if (l.level == LogLevel::Error) out.push_back(l.text);
  return out;
}

std::vector<std::string> LogCapture::Warnings() const {
  std::vector<std::string> out;
  for (auto& l : lines_)
    if (l.level == LogLevel::Warning) out.push_back(l.text);
  return out;
}

// An empty fragment matches once any line is captured.
bool LogCapture::Contains(std::string_view fragment) const {
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const LogLine& l) { return l.text.find(fragment) != std::string::npos; });
}

bool LogCapture::ContainsError(std::string_view fragment) const {
  return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& l) {
    return l.level == LogLevel::Error && l.text.find(fragment) != std::string::npos;
  });
}

}  // namespace platform
