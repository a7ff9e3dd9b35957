#include "platform/format.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace platform {
namespace {
std::string TwoDigits(int v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", v);
  return buf;
}

// Text for the values that have no digits; empty for finite ones.
std::string NonFinite(double v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v < 0 ? "-Infinity" : "Infinity";
  return {};
}
}  // namespace

std::string FormatGrouped(long long n) {
  // Work on the magnitude as unsigned so the most negative value has one too.
  unsigned long long magnitude = n < 0 ? 0ULL - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
  std::string digits = std::to_string(magnitude);
  if (digits.size() < 2) digits.insert(0, 1, '0');
  std::string out;
  if (n < 0) out += '-';
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

std::string FormatDate(const LocalDateTime& t) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%02d / %02d / %04d", t.day, t.month, t.year);
  return buf;
}

std::string FormatStamp(const LocalDateTime& t) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
  return buf;
}

std::string FormatTime12(const LocalDateTime& t) {
  int hour12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
  return TwoDigits(hour12) + ":" + TwoDigits(t.minute) + ":" + TwoDigits(t.second) + (t.hour < 12 ? " AM" : " PM");
}

std::string FormatFixed(double value, int decimals) {
  if (std::string special = NonFinite(value); !special.empty()) return special;
  decimals = decimals < 0 ? 0 : (decimals > 100 ? 100 : decimals);
  // The exact decimal expansion (a double has at most 1074 fraction digits), then rounding half away from zero
  // on those digits, as the game's number format does; printf-style rounding would send 2.5 to "2".
  std::string exact(1500, '\0');
  auto result = std::to_chars(exact.data(), exact.data() + exact.size(), std::fabs(value), std::chars_format::fixed,
                              1074);
  exact.resize(static_cast<size_t>(result.ptr - exact.data()));
  size_t point = exact.find('.');
  std::string digits = exact.substr(0, point) + exact.substr(point + 1, static_cast<size_t>(decimals));
  if (exact[point + 1 + static_cast<size_t>(decimals)] >= '5') {
    size_t i = digits.size();
    while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
    if (i == 0) digits.insert(0, 1, '1');
    else ++digits[i - 1];
  }
  if (decimals > 0) digits.insert(digits.size() - static_cast<size_t>(decimals), 1, '.');
  return (std::signbit(value) ? "-" : "") + digits;
}

std::string ToInvariant(float value) {
  if (std::string special = NonFinite(value); !special.empty()) return special;
  // The shortest round-trip digits and their exponent, e.g. "1.25e+02".
  char buf[64];
  auto result = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  std::string sci(buf, result.ptr);
  size_t e = sci.find('e');
  bool negative = sci[0] == '-';
  std::string digits;
  for (size_t i = negative ? 1 : 0; i < e; ++i)
    if (sci[i] != '.') digits += sci[i];
  int exponent = std::atoi(sci.c_str() + e + 1);

  std::string out = negative ? "-" : "";
  int point = exponent + 1;  // digits before the decimal point
  int width = static_cast<int>(digits.size()) < 7 ? 7 : static_cast<int>(digits.size());
  if (point > width || point < -3) {
    // Scientific as the general format writes it: one digit before the point, "E", sign, two or more digits.
    out += digits.substr(0, 1);
    if (digits.size() > 1) out += "." + digits.substr(1);
    char exp[16];
    std::snprintf(exp, sizeof exp, "E%c%02d", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
    return out + exp;
  }
  if (point <= 0) return out + "0." + std::string(static_cast<size_t>(-point), '0') + digits;
  if (point >= static_cast<int>(digits.size()))
    return out + digits + std::string(static_cast<size_t>(point) - digits.size(), '0');
  return out + digits.substr(0, static_cast<size_t>(point)) + "." + digits.substr(static_cast<size_t>(point));
}

std::string Trim(std::string_view s) {
  std::size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string_view::npos) return "";
  return std::string(s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1));
}

std::string ToLower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace platform
