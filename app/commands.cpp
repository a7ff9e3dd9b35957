/*
 * Turns typed text into checked values in two separate paths. ParseOptions walks the program's
 * arguments and fills Options as it goes. ParseCommand hands one line to Parse, which splits off
 * the first word as the command, picks the branch for it and checks the remaining words with the
 * number, word and drag helpers. The helpers report failure by returning false, and the reason
 * travels back through the error pointer, which must not be null. There is no state between calls,
 * and whether a row or button exists on the screen is not decided here.
 */
#include "app/commands.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <cctype>
#include <sstream>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/format.h"

namespace app {

namespace {

// A number as a person types it: decimal digits with an optional sign and fraction, at most nine digits either side
// of the point; no exponent, no hexadecimal, no infinity, and within [lo, hi].
bool ParseNumber(std::string_view s, double lo, double hi, double& v) {
  // The sign is skipped by hand because from_chars takes a leading minus but not a plus; a plus is
  // therefore also left out of the range converted below.
  std::size_t i = !s.empty() && (s[0] == '+' || s[0] == '-') ? 1 : 0;
  auto digits = [&] {
    std::size_t from = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    return i - from;
  };
  std::size_t whole = digits(), fraction = 0;
  if (i < s.size() && s[i] == '.') {
    ++i;
    fraction = digits();
  }
  // Refuses leftover characters and inputs without a digit, such as "", "-" or ".", while ".5" and
  // "5." pass. It must come before s[0] is read below, since s may be empty.
  if (i != s.size() || whole > 9 || fraction > 9 || whole + fraction == 0) return false;
  const char* begin = s.data() + (s[0] == '+' ? 1 : 0);
  auto [p, ec] = std::from_chars(begin, s.data() + s.size(), v, std::chars_format::fixed);
  // By now v may already hold a number outside [lo, hi], so a caller must not use it after false.
  return ec == std::errc() && p == s.data() + s.size() && std::isfinite(v) && v >= lo && v <= hi;
}

// The whole of the word as an int, as a row or button number is typed.
bool ParseInt(std::string_view s, int& v) {
  // v can change even on failure: "2 Players" stores 2 and then fails because the space is left
  // over. A number too big for an int fails with v untouched.
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && p == s.data() + s.size();
}

// The cast matters: std::isspace is undefined for a negative char, which bytes outside ASCII can
// be.
bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// The words of a text as a stream reads them: the runs between white space.
std::vector<std::string_view> Words(std::string_view s) {
  // The views point into the caller's text, so that text must outlive them.
  std::vector<std::string_view> words;
  for (std::size_t i = 0; i < s.size();) {
    while (i < s.size() && IsSpace(s[i])) ++i;
    std::size_t from = i;
    while (i < s.size() && !IsSpace(s[i])) ++i;
    if (i > from) words.push_back(s.substr(from, i - from));
  }
  return words;
}

bool IsDragPlace(const std::string& name) {
  return std::any_of(std::begin(kDragPlaces), std::end(kDragPlaces), [&](const char* p) { return name == p; });
}

bool Refuse(std::string* error, std::string why) {
  *error = std::move(why);
  return false;
}

// "1 Bag 3" gives row 1, to "bag" and grams 3, with from empty; "bag BOX" gives row 0, from "bag",
// to "box" and grams 0.
bool ParseDrag(const std::string& args, Command& out, std::string* error) {
  std::vector<std::string_view> words = Words(args);
  if (words.size() < 2 || words.size() > 3)
    return Refuse(error, "drag needs a row and a place, and may take grams: e.g. drag 1 bag, or drag 1 bag 3");
  const std::string what(words[0]), where(words[1]);
  // A typed 0 is refused, so grams of 0 can only mean that none were given.
  if (words.size() == 3 && (!ParseInt(words[2], out.grams) || out.grams < 1))
    return Refuse(error, "the grams of a drag are a whole number from 1, not '" + std::string(words[2]) + "'");
  out.text = what;
  // A number is tried first, so "0" or "-2" is answered as a bad row and not as an unknown place.
  if (ParseInt(what, out.row)) {
    if (out.row < 1) return Refuse(error, "no row {" + std::to_string(out.row) + "} on the last screen");
  } else {
    // Clears what a failed ParseInt may have stored, as "1bag" leaves 1; a row above 0 would make
    // the drag go by number.
    out.row = 0;
    out.from = platform::ToLower(what);
    if (!IsDragPlace(out.from))
      return Refuse(error,
                    "drag needs a row number or a place (storage, bag, pocket1, pocket2, box), not '" + what + "'");
  }
  out.to = platform::ToLower(where);
  if (!IsDragPlace(out.to))
    return Refuse(error, "no place called '" + where + "' (places: storage, bag, pocket1, pocket2, box)");
  return true;
}

}  // namespace

bool ParseOptions(int argc, char** argv, Options& out, std::string* error) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Takes the following argument as the value and moves i past it, so the loop does not read it
    // as an option. The value is taken as it stands, even if it begins with dashes.
    auto next = [&](std::string& into) {
      if (i + 1 >= argc) {
        *error = a + " needs a value";
        return false;
      }
      into = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--data-dir") {
      if (!next(out.dataDir)) return false;
    } else if (a == "--script") {
      if (!next(out.script)) return false;
    } else if (a == "--opened-from-notification") {
      if (!next(out.openedFromNotification)) return false;
    } else if (a == "--seed") {
      if (!next(v)) return false;
      // The seed is unsigned, so "-1" is refused, as are trailing characters and numbers beyond 64
      // bits.
      auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), out.seed);
      if (ec != std::errc() || p != v.data() + v.size()) {
        *error = "--seed needs a whole number";
        return false;
      }
    } else if (a == "--help" || a == "-h") {
      *error = "usage: city [--data-dir DIR] [--seed N] [--script FILE|-] [--opened-from-notification DATA]";
      // Help leaves by the failure path, with the usage text as its message, so the caller prints
      // it and starts no game.
      return false;
    } else {
      *error = "unknown argument " + a;
      return false;
    }
  }
  // "--script -" is not interactive even at a terminal, because script is then not empty; nor is
  // piped input without a script.
  out.interactive = out.script.empty() && isatty(STDIN_FILENO);
  return true;
}

namespace {

// May leave out half filled when it returns false; ParseCommand keeps that from its caller.
bool Parse(const std::string& raw, Command& out, std::string* error) {
  using Verb = Command::Verb;
  std::string line = platform::Trim(raw);
  if (line.empty() || line[0] == '#') return true;
  // The first word is the command; the rest of the line (up to a line break) its words.
  std::size_t from = 0, to;
  while (from < line.size() && IsSpace(line[from])) ++from;
  for (to = from; to < line.size() && !IsSpace(line[to]);) ++to;
  const std::string cmd = platform::ToLower(std::string_view(line).substr(from, to - from));
  std::string_view after = std::string_view(line).substr(to);
  // Only the command word is put in lower case; the rest keeps its case for labels and typed text.
  std::string rest = platform::Trim(after.substr(0, after.find('\n')));
  // The commands that take no words.
  static const std::pair<const char*, Verb> kBare[] = {
      {"show", Verb::Show}, {"help", Verb::Help},     {"quit", Verb::Quit}, {"exit", Verb::Quit}, {"save", Verb::Save},
      {"use", Verb::Use},   {"shoot", Verb::Shoot}, {"places", Verb::Places}};
  for (auto [name, verb] : kBare)
    if (cmd == name) {
      out.verb = verb;
      return true;
    }
  if (cmd == "tap") {
    if (rest.empty()) return Refuse(error, "tap needs a label or a number, e.g. tap Play");
    out.verb = Verb::Tap;
    out.text = rest;
    // "tap 2" keeps text "2" with row 2, while "tap 2 Players" is a label, and its row must go
    // back to 0 or the tap would go to button 2.
    if (!ParseInt(rest, out.row))
      out.row = 0;
    else if (out.row < 1)
      return Refuse(error, "no button " + std::to_string(out.row) + " on the last screen");
    return true;
  }
  if (cmd == "wait" || cmd == "timeout") {
    if (!ParseNumber(rest, 0, kMaxSeconds, out.number)) {
      std::ostringstream why;
      why << cmd << " needs seconds, a decimal number from 0 to " << kMaxSeconds << ", e.g. " << cmd << " 2.5";
      return Refuse(error, why.str());
    }
    out.verb = cmd == "wait" ? Verb::Wait : Verb::Timeout;
    return true;
  }
  if (cmd == "frames") {
    // The value stays a double, so "30.0" passes and "30.5" does not. The upper bound of 216000
    // keeps the later cast to int in range.
    if (!ParseNumber(rest, 0, kMaxFrames, out.number) || out.number != std::floor(out.number)) {
      std::ostringstream why;
      why << "frames needs a whole number from 0 to " << kMaxFrames << ", e.g. frames 30";
      return Refuse(error, why.str());
    }
    out.verb = Verb::Frames;
    return true;
  }
  if (cmd == "network") {
    std::string state = platform::ToLower(rest);
    if (state != "on" && state != "off") return Refuse(error, "network needs on or off, e.g. network off");
    out.verb = Verb::Network;
    out.on = state == "on";
    return true;
  }
  if (cmd == "goto" || cmd == "type") {
    if (rest.empty())
      return Refuse(error, cmd == "goto" ? "goto needs a place, e.g. goto Laptop (places lists them)"
                                         : "type needs the text, e.g. type My Game");
    out.verb = cmd == "goto" ? Verb::Goto : Verb::Type;
    out.text = rest;
    return true;
  }
  if (cmd == "turn") {
    if (!ParseNumber(rest, -kMaxDegrees, kMaxDegrees, out.number))
      return Refuse(error, "turn needs degrees, a decimal number from -360 to 360, e.g. turn 90");
    out.verb = Verb::Turn;
    return true;
  }
  if (cmd == "slide") {
    // The name may have spaces: the percentage is the last word.
    std::string amount;
    out.text = rest;
    // "Sound Effects 40" splits into "Sound Effects" and "40". With a single word, amount stays
    // empty and ParseNumber refuses it.
    if (std::size_t space = rest.find_last_of(' '); space != std::string::npos) {
      out.text = platform::Trim(rest.substr(0, space));
      amount = rest.substr(space + 1);
    }
    if (out.text.empty() || !ParseNumber(amount, 0, 100, out.number))
      return Refuse(error, "slide needs a slider and a percentage from 0 to 100, e.g. slide Music 40");
    out.verb = Verb::Slide;
    return true;
  }
  if (cmd == "drag") {
    if (!ParseDrag(rest, out, error)) return false;
    out.verb = Verb::Drag;
    return true;
  }
  return Refuse(error, "unknown command: " + cmd + " (try help)");
}

}  // namespace

bool ParseCommand(const std::string& line, Command& out, std::string* error) {
  // Parsing into a fresh Command keeps fields of an earlier line, such as row or grams, from
  // leaking into this one when the caller reuses out.
  Command parsed;
  bool ok = Parse(line, parsed, error);
  out = ok ? std::move(parsed) : Command();
  return ok;
}

}  // namespace app
