#include "platform/json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace platform {
namespace {
// Doubles from here on round to infinity as floats; below it they round to the largest float.
const double kFloatOverflow = std::ldexp(1.0, 128) - std::ldexp(1.0, 103);

// The float nearest to d, or none when d is beyond the float range.
std::optional<float> NarrowToFloat(double d) {
  if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max()) {
    if (std::fabs(d) >= kFloatOverflow) return std::nullopt;
    return std::copysign(std::numeric_limits<float>::max(), static_cast<float>(d > 0 ? 1 : -1));
  }
  return static_cast<float>(d);
}

// "line L, column C" of the byte at `offset` (from 0).
std::string Position(std::string_view text, std::size_t offset) {
  offset = std::min(offset, text.size());
  std::size_t line = 1;
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < offset; ++i)
    if (text[i] == '\n') {
      ++line;
      lineStart = i + 1;
    }
  return "line " + std::to_string(line) + ", column " + std::to_string(offset - lineStart + 1);
}

// The offset of the first array or object that opens deeper than `limit`, if any. Brackets are counted outside
// strings only; up to the first fault the parser sees the same strings, and it stops there.
std::optional<std::size_t> TooDeepAt(std::string_view text, int limit) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return i;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return std::nullopt;
}
}  // namespace

std::string WriteJson(const Json& j) { return j.dump(); }

template <AnyJson J>
std::optional<J> ParseJson(std::string_view text, std::string* error) {
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  // Checked before parsing: copying, comparing or writing a value recurses into it, and an ordered object copies
  // its values each time it grows.
  if (text.size() > kMaxJsonBytes) return fail("longer than " + std::to_string(kMaxJsonBytes) + " bytes");
  if (auto at = TooDeepAt(text, kMaxJsonDepth))
    return fail("nested deeper than " + std::to_string(kMaxJsonDepth) + " levels at " + Position(text, *at));
  try {
    return J::parse(text);
  } catch (const typename J::parse_error& e) {
    // The parser's own message quotes the text around the fault.
    return fail("syntax error at " + Position(text, e.byte == 0 ? 0 : e.byte - 1));
  } catch (const typename J::out_of_range&) {
    return fail("a number out of range");
  } catch (const std::exception&) {
    return fail("not valid JSON");
  }
}

template std::optional<Json> ParseJson<Json>(std::string_view, std::string*);
template std::optional<ParsedJson> ParseJson<ParsedJson>(std::string_view, std::string*);

namespace json_detail {
void Fail(const std::string& path, std::string_view what) {
  throw JsonError(path.empty() ? std::string(what) : path + ": " + std::string(what));
}

std::string Key(const std::string& path, const char* key) { return path.empty() ? key : path + "." + key; }

std::string Index(const std::string& path, size_t i) { return path + "[" + std::to_string(i) + "]"; }

Json FloatToJson(float value) {
  // JSON has no NaN or infinity; nlohmann writes them as null, which reads back as a type error.
  if (!std::isfinite(value)) return static_cast<double>(value);
  char text[32];
  auto end = std::to_chars(text, text + sizeof text, value).ptr;
  double shortest = 0;
  std::from_chars(text, end, shortest);
  // The double nearest the shortest float text prints as that text; keep it only if it narrows back exactly.
  if (NarrowToFloat(shortest) != value) return static_cast<double>(value);
  return shortest;
}

float DoubleToFloat(double d, const std::string& path) {
  std::optional<float> value = NarrowToFloat(d);
  if (!value) Fail(path, "number out of range for float");
  return *value;
}
}  // namespace json_detail

}  // namespace platform
