/*
 * Pins the exact text of the number and date formatters, mostly through tables of edge cases:
 * signs, rounding ties, range limits, midnight and noon. The last test goes the other way and
 * parses the text of many random floats, requiring the same bits back.
 */
#include "platform/format.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/random.h"

namespace platform {
namespace {

// Padding to two digits leaves the sign out, so -5 gives "-05". LLONG_MIN is a case of its own
// because its magnitude does not fit in a long long, so plain negation would overflow.
TEST(Format, GroupedHasTwoDigitsAndThousandsCommas) {
  struct Case { long long n; const char* text; };
  const Case cases[] = {{0, "00"},          {5, "05"},          {12, "12"},
                        {999, "999"},       {1000, "1,000"},    {123456, "123,456"},
                        {1234567, "1,234,567"}, {-5, "-05"},    {-1234, "-1,234"},
                        {LLONG_MAX, "9,223,372,036,854,775,807"},
                        {LLONG_MIN, "-9,223,372,036,854,775,808"}};
  for (const Case& c : cases) EXPECT_EQ(FormatGrouped(c.n), c.text) << c.n;
}

// Hours 0 and 12 both show as 12, with AM and PM telling them apart; hour 14 shows as 02 PM. The
// year 987 is padded to four digits.
TEST(Format, DateTwelveHourTimeAndStamp) {
  struct Case { LocalDateTime t; const char* date; const char* time; const char* stamp; };
  const Case cases[] = {
      {{2024, 6, 5, 14, 5, 9}, "05 / 06 / 2024", "02:05:09 PM", "2024-06-05T14:05:09"},
      {{2024, 12, 31, 0, 0, 0}, "31 / 12 / 2024", "12:00:00 AM", "2024-12-31T00:00:00"},
      {{2024, 1, 1, 12, 0, 0}, "01 / 01 / 2024", "12:00:00 PM", "2024-01-01T12:00:00"},
      {{2024, 1, 1, 0, 59, 59}, "01 / 01 / 2024", "12:59:59 AM", "2024-01-01T00:59:59"},
      {{2024, 1, 1, 11, 59, 59}, "01 / 01 / 2024", "11:59:59 AM", "2024-01-01T11:59:59"},
      {{2024, 1, 1, 23, 59, 59}, "01 / 01 / 2024", "11:59:59 PM", "2024-01-01T23:59:59"},
      {{987, 1, 1, 1, 0, 0}, "01 / 01 / 0987", "01:00:00 AM", "0987-01-01T01:00:00"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatDate(c.t), c.date);
    EXPECT_EQ(FormatTime12(c.t), c.time);
    EXPECT_EQ(FormatStamp(c.t), c.stamp);
  }
}

// 2.5 and 0.125 are exact in binary, so they are true ties and move away from zero, where rounding
// to even would give 2 and 0.12. Negative decimals act as 0: 1.5 with -1 gives "2".
TEST(Format, FixedRoundsTheExactValueHalfAwayFromZero) {
  struct Case { double value; int decimals; const char* text; };
  const Case cases[] = {
      {2.5, 0, "3"},       {-2.5, 0, "-3"},     {3.5, 0, "4"},       {0.125, 2, "0.13"},
      {2.345, 2, "2.35"},  // just above the half as a double
      {1.005, 2, "1.00"},  // just below it
      {9.995, 2, "9.99"},  {99.96, 1, "100.0"}, {999.5, 0, "1000"},  {0.0, 2, "0.00"},
      {12.0, 3, "12.000"}, {-0.001, 2, "-0.00"}, {1.5, -1, "2"},     {1e20, 0, "100000000000000000000"},
      {0.1, 20, "0.10000000000000000555"},
      {std::numeric_limits<double>::quiet_NaN(), 2, "NaN"},
      {std::numeric_limits<double>::infinity(), 2, "Infinity"},
      {-std::numeric_limits<double>::infinity(), 2, "-Infinity"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatFixed(c.value, c.decimals), c.text) << c.value << " F" << c.decimals;
  // DBL_MAX is about 1.8e308, which takes 309 digits before the point.
  EXPECT_EQ(FormatFixed(DBL_MAX, 0).size(), 309u);
  EXPECT_EQ(FormatFixed(DBL_TRUE_MIN, 2), "0.00");
}

TEST(Format, InvariantFloatText) {
  struct Case { float value; const char* text; };
  // Size alone does not decide on an exponent: 12345678 and 1e7 both have eight digits, yet only
  // the second is written with one.
  const Case cases[] = {
      {1.0f, "1"},          {0.5f, "0.5"},           {2.25f, "2.25"},          {0.1f, "0.1"},
      {-3.75f, "-3.75"},    {100.0f, "100"},         {0.0f, "0"},              {-0.0f, "-0"},
      {1234567.0f, "1234567"}, {12345678.0f, "12345678"}, {1e7f, "1E+07"},     {1.5e10f, "1.5E+10"},
      {0.0001f, "0.0001"},  {0.00001f, "1E-05"},     {-1.5e-7f, "-1.5E-07"},   {FLT_MAX, "3.4028235E+38"},
      {std::numeric_limits<float>::quiet_NaN(), "NaN"},
      {-std::numeric_limits<float>::infinity(), "-Infinity"},
  };
  for (const Case& c : cases) EXPECT_EQ(ToInvariant(c.value), c.text);
}

TEST(Format, InvariantFloatTextReadsBackExactly) {
  Random r(5);
  for (int i = 0; i < 20000; ++i) {
    // A draw cannot exceed INT_MAX, so it never reaches the top bit. Doubling it does, which
    // brings in negative floats, and leaves the lowest bit to the second draw.
    uint32_t bits = static_cast<uint32_t>(r.Range(0, INT_MAX)) * 2u + static_cast<uint32_t>(r.Range(0, 2));
    float f;
    std::memcpy(&f, &bits, sizeof f);
    // Many NaN bit patterns share the one text "NaN", so they could not be read back exactly.
    if (!std::isfinite(f)) continue;
    std::string text = ToInvariant(f);
    float back = std::strtof(text.c_str(), nullptr);
    // Comparing bytes also tells -0 from 0, which == would treat as equal.
    ASSERT_EQ(std::memcmp(&back, &f, sizeof f), 0) << text;
  }
}

}  // namespace
}  // namespace platform
