#include "platform/json.h"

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
}  // namespace

std::string WriteJson(const Json& j) { return j.dump(); }

std::optional<Json> ParseJson(std::string_view text, std::string* error) {
  try {
    return Json::parse(text);
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
}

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

float JsonToFloat(const Json& j, const std::string& path) {
  if (!j.is_number()) Fail(path, "expected number");
  std::optional<float> value = NarrowToFloat(j.get<double>());
  if (!value) Fail(path, "number out of range for float");
  return *value;
}

long long JsonToSigned(const Json& j, const std::string& path, long long min, long long max) {
  if (j.is_number_unsigned()) {
    if (j.get<unsigned long long>() > static_cast<unsigned long long>(max)) Fail(path, "integer out of range");
    return static_cast<long long>(j.get<unsigned long long>());
  }
  if (!j.is_number_integer()) Fail(path, "expected integer");
  long long v = j.get<long long>();
  if (v < min || v > max) Fail(path, "integer out of range");
  return v;
}

unsigned long long JsonToUnsigned(const Json& j, const std::string& path, unsigned long long max) {
  if (!j.is_number_integer()) Fail(path, "expected integer");
  // Parsed text keeps non-negative numbers unsigned, but a value set in code may be a signed one.
  if (!j.is_number_unsigned() && j.get<long long>() < 0) Fail(path, "integer out of range");
  if (j.get<unsigned long long>() > max) Fail(path, "integer out of range");
  return j.get<unsigned long long>();
}
}  // namespace json_detail

}  // namespace platform
