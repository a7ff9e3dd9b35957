#pragma once
// Number, date and time text as the game shows it, the same whatever the machine's locale, and the plain steps on
// text that names and commands need.
#include <string>
#include <string_view>

#include "platform/clock.h"

namespace platform {

// At least two digits with comma thousands groups: 5 -> "05", 1234567 -> "1,234,567", -5 -> "-05".
std::string FormatGrouped(long long n);
// "dd / MM / yyyy", e.g. "05 / 06 / 2024".
std::string FormatDate(const LocalDateTime& t);
// "hh:mm:ss tt" on a 12-hour clock: "02:05:09 PM", midnight "12:00:00 AM", noon "12:00:00 PM".
std::string FormatTime12(const LocalDateTime& t);
// The stamp kept in files and logs, "yyyy-MM-ddTHH:mm:ss" on a 24-hour clock: "2024-06-05T14:05:09".
std::string FormatStamp(const LocalDateTime& t);
// Fixed decimals (0 to 100) with a dot, halves rounded away from zero: FormatFixed(2.345, 1) -> "2.3",
// FormatFixed(2.5, 0) -> "3". A negative value keeps its sign even when it rounds to zero ("-0.00").
std::string FormatFixed(double value, int decimals);
// The shortest text that reads back as the same float: "1", "0.5", "2.25", "1E+07", "1E-05".
std::string ToInvariant(float value);

// Without the spaces, tabs and line ends at either end.
std::string Trim(std::string_view s);
// ASCII letters in lower case; other bytes as they are.
std::string ToLower(std::string_view s);

}  // namespace platform
