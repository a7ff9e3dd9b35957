// The front end's input, parsed without a game: the first line as command-line arguments, then every line as a
// command of a script. What a parsed command holds is checked against what the front end relies on when it runs it
// (numbers finite and in range, names the drag knows, words taken from the line); a parse that breaks it aborts.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/commands.h"
#include "platform/format.h"

namespace {

using Verb = app::Command::Verb;

void Check(bool holds) {
  if (!holds) __builtin_trap();
}

bool Within(double v, double lo, double hi) { return std::isfinite(v) && v >= lo && v <= hi; }

bool IsDragPlace(const std::string& name) {
  return std::any_of(std::begin(app::kDragPlaces), std::end(app::kDragPlaces),
                     [&](const char* p) { return name == p; });
}

// A word the front end acts on: not empty, no space around it, and typed on the line.
bool Typed(const std::string& word, const std::string& line) {
  return !word.empty() && platform::Trim(word) == word && line.find(word) != std::string::npos;
}

void CheckCommand(const std::string& line, const app::Command& c) {
  const std::string trimmed = platform::Trim(line);
  // Only a blank line or a comment does nothing.
  Check((c.verb == Verb::None) == (trimmed.empty() || trimmed[0] == '#'));
  switch (c.verb) {
    case Verb::Wait:
    case Verb::Timeout:
      Check(Within(c.number, 0, app::kMaxSeconds));
      break;
    case Verb::Frames:
      Check(Within(c.number, 0, app::kMaxFrames) && c.number == std::floor(c.number));
      break;
    case Verb::Turn:
      Check(Within(c.number, -app::kMaxDegrees, app::kMaxDegrees));
      break;
    case Verb::Slide:
      Check(Within(c.number, 0, 100) && Typed(c.text, line));
      break;
    case Verb::Tap:
      Check(c.row >= 0 && Typed(c.text, line));
      // A number taps by number; anything else is a label.
      if (c.row > 0) Check(c.text.find_first_not_of("0123456789") == std::string::npos);
      break;
    case Verb::Type:
    case Verb::Goto:
      Check(Typed(c.text, line));
      break;
    case Verb::Drag:
      Check(Typed(c.text, line) && IsDragPlace(c.to) && c.grams >= 0);
      // A row number or a place, never both.
      Check(c.row > 0 ? c.from.empty() : c.row == 0 && IsDragPlace(c.from));
      break;
    default:
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> args = {"city"};
  std::istringstream first{std::string(input.substr(0, input.find('\n')))};
  for (std::string w; first >> w;) args.push_back(w);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  app::Options options;
  std::string error;
  if (!app::ParseOptions(static_cast<int>(args.size()), argv.data(), options, &error)) Check(!error.empty());
  for (std::size_t at = 0; at < size;) {
    std::size_t end = std::min(input.find('\n', at), size);
    const std::string line(input.substr(at, end - at));
    at = end + 1;
    app::Command command;
    error.clear();
    if (app::ParseCommand(line, command, &error))
      CheckCommand(line, command);
    else
      Check(!error.empty() && command.verb == Verb::None);
  }
  return 0;
}
