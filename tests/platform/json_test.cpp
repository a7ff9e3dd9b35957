/*
 * Checks that records and JSON text turn into one another without loss, and that bad text or wrong
 * values are refused with an exact reason. A record goes through ToJson and WriteJson to text, and
 * back through ParseJson and FromJson, guided by the member list in its JsonFields. Bad text makes
 * ParseJson return nullopt, while a value that does not fit its member makes FromJson throw
 * JsonError. Parsing yields ParsedJson unless the ordered Json is asked for. Row, filled by
 * Sample, is the record that the round trip and error tests share.
 */
#include "platform/json.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cstdint>
#include <cstring>
#include <limits>

namespace platform {
namespace {

enum class Kind : int { Street = 0, Bar = 1, Club = 7 };
// A one-byte enum must be written as a number, not a character, and 200 does not fit a signed
// byte.
enum class Tier : uint8_t { Low = 1, High = 200 };

struct Inner {
  int x = 0;
  std::string label = "none";
  bool operator==(const Inner&) const = default;
};

// Several defaults are not zero, so a member left alone by a missing key can be told from one that
// was zeroed.
struct Row {
  int a = 1;
  long long big = 0;
  float f = 0.5f;
  double d = 0.25;
  bool flag = false;
  std::string name;
  std::vector<int> list;
  Inner inner;
  std::vector<Inner> clients;
  std::array<int, 3> slots{};
  Kind kind = Kind::Street;
  Tier tier = Tier::Low;
  unsigned count = 0;
  std::vector<std::vector<float>> grid;
  // The elements of vector<bool> are proxies to which no bool reference can bind, so it cannot be
  // read in place like the other lists.
  std::vector<bool> bits;
  bool operator==(const Row&) const = default;
};

}  // namespace

// A specialization has to stand in the template's own namespace, so the unnamed namespace is
// closed here and opened again below. It must come before the first use of ToJson or FromJson on
// the record.
template <>
struct JsonFields<Inner> {
  static constexpr auto fields = std::make_tuple(Field("x", &Inner::x), Field("label", &Inner::label));
};

// The order here is the order of the written keys. A member left out would be lost in a round
// trip, and a new one also belongs in Sample and in the key order test.
template <>
struct JsonFields<Row> {
  static constexpr auto fields = std::make_tuple(
      Field("a", &Row::a), Field("big", &Row::big), Field("f", &Row::f), Field("d", &Row::d),
      Field("flag", &Row::flag), Field("name", &Row::name), Field("list", &Row::list), Field("inner", &Row::inner),
      Field("clients", &Row::clients), Field("slots", &Row::slots), Field("kind", &Row::kind),
      Field("tier", &Row::tier), Field("count", &Row::count), Field("grid", &Row::grid), Field("bits", &Row::bits));
};

namespace {

// Every member differs from its default, so one that is dropped shows up as a difference. The
// values are hard ones: integer limits, a fraction with no exact binary form, a quote, non-ASCII
// text, an empty inner list and negative zero.
Row Sample() {
  Row r;
  r.a = -42;
  r.big = LLONG_MIN;
  r.f = 0.1f;
  r.d = 1.0 / 3.0;
  r.flag = true;
  r.name = "Dealer \"Mo\" \xc3\xa9";
  r.list = {3, 1, 2};
  r.inner = {9, "in"};
  r.clients = {{1, "one"}, {2, "two"}};
  r.slots = {7, 8, 9};
  r.kind = Kind::Club;
  r.tier = Tier::High;
  r.count = UINT_MAX;
  r.grid = {{1.5f}, {}, {FLT_MAX, -0.0f}};
  r.bits = {true, false, true};
  return r;
}

ParsedJson Parse(const char* text) {
  std::optional<ParsedJson> j = ParseJson(text);
  EXPECT_TRUE(j.has_value()) << text;
  // After a failed parse the test goes on with an empty document instead of reading an empty
  // optional.
  return j.value_or(ParsedJson());
}

TEST(Json, WriteIsOneLineInInsertionOrder) {
  Json j = Json::object();
  j["zeta"] = 1;
  j["alpha"] = Json::array({1, "two words", nullptr});
  j["mid"] = {{"b", true}, {"a", 0.5}};
  EXPECT_EQ(WriteJson(j), R"({"zeta":1,"alpha":[1,"two words",null],"mid":{"b":true,"a":0.5}})");
  EXPECT_EQ(WriteJson(*ParseJson<Json>(WriteJson(j))), WriteJson(j));
}

TEST(Json, ParseRefusesBadTextWithoutThrowing) {
  for (const char* text : {"", "{", "{\"a\":}", "[1,]", "1 2", "nul", "{'a':1}", "\"\xff\"", "{\"a\":1}}"}) {
    std::string error;
    EXPECT_EQ(ParseJson(text, &error), std::nullopt) << text;
    EXPECT_FALSE(error.empty()) << text;
    EXPECT_EQ(ParseJson(text), std::nullopt) << text;
  }
  EXPECT_EQ(ParseJson(" [1, {\"a\": null}] ")->at(1).at("a"), nullptr);
}

// Text the game never writes is refused before it is parsed; the reason gives a position, never the text.
TEST(Json, ParseRefusesDeepOrHugeTextWithAReason) {
  // nested(2, "[", "]") gives [[1]]; an empty close leaves the text cut off.
  auto nested = [](int depth, const std::string& open, const std::string& close) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += open;
    text += "1";
    for (int i = 0; i < depth; ++i) text += close;
    return text;
  };
  struct Case {
    std::string text;
    const char* reason;  // empty: parses
  };
  const Case cases[] = {
      {nested(kMaxJsonDepth, "[", "]"), ""},
      {nested(kMaxJsonDepth, "{\"k\":", "}"), ""},
      {nested(kMaxJsonDepth + 1, "[", "]"), "nested deeper than 512 levels at line 1, column 513"},
      {"{\"a\":\n" + nested(kMaxJsonDepth, "{\"k\":", "}") + "}", "nested deeper than 512 levels at line 2, column 2556"},
      // Far deeper than any stack takes, in either kind of value.
      {nested(150000, "[", "]"), "nested deeper than 512 levels at line 1, column 513"},
      {nested(150000, "{\"k\":", "}"), "nested deeper than 512 levels at line 1, column 2561"},
      // A deep value before another key: an ordered object copied it as it grew.
      {"{\"a\":" + nested(10000, "[", "]") + ",\"b\":1}", "nested deeper than 512 levels at line 1, column 517"},
      // Brackets in strings, escaped quotes among them, are text.
      {"[\"" + std::string(1000, '[') + "\\\"" + std::string(1000, '{') + "\"]", ""},
      // The same deep text whichever way it is cut off.
      {nested(150000, "[", ""), "nested deeper than 512 levels at line 1, column 513"},
      {std::string(kMaxJsonBytes, ' ') + "1", "longer than 16777216 bytes"},
      {"{\"save_key\": \"TopSecretKey0123\" oops}", "syntax error at line 1, column 33"},
      {"[1e999]", "a number out of range"},
  };
  for (const Case& c : cases) {
    std::string error;
    std::optional<ParsedJson> parsed = ParseJson(c.text, &error);
    std::optional<Json> ordered = ParseJson<Json>(c.text);
    // Cut short because some texts are megabytes long and would flood a failure message.
    std::string shown = c.text.substr(0, 40);
    EXPECT_EQ(parsed.has_value(), *c.reason == 0) << shown;
    EXPECT_EQ(ordered.has_value(), *c.reason == 0) << shown;
    EXPECT_EQ(error, c.reason) << shown;
  }
}

TEST(Json, ParsedObjectsFindKeysWhereverTheyAreAndOrderedOnesKeepTheText) {
  std::string text = "{";
  for (int i = 0; i < 1000; ++i) text += "\"k" + std::to_string(999 - i) + "\":" + std::to_string(i) + ",";
  text += "\"k5\":-1}";  // a key given twice: the last value counts, as it always did
  ParsedJson parsed = *ParseJson(text);
  Json ordered = *ParseJson<Json>(text);
  // The loop writes k999 down to k0, and k5 comes again at the end, so 1001 members give 1000
  // keys.
  EXPECT_EQ(parsed.size(), 1000u);
  EXPECT_EQ(ordered.size(), 1000u);
  EXPECT_EQ(parsed.at("k999"), 0);
  EXPECT_EQ(parsed.at("k5"), -1);
  EXPECT_EQ(ordered.at("k5"), -1);
  EXPECT_EQ(ordered.begin().key(), "k999");
  int value = 0;
  FromJson(parsed.at("k0"), value);
  EXPECT_EQ(value, 999);
}

TEST(Json, RecordRoundTripKeepsEveryValue) {
  Row original = Sample();
  Row back;
  FromJson(*ParseJson(WriteJson(ToJson(original))), back);
  EXPECT_EQ(back, original);
  // == holds for -0.0 and 0.0, so a lost sign would go unnoticed without this check.
  EXPECT_TRUE(std::signbit(back.grid[2][1]));
}

TEST(Json, KeysComeInDeclaredOrder) {
  Json j = ToJson(Sample());
  std::vector<std::string> keys;
  for (const auto& item : j.items()) keys.push_back(item.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"a", "big", "f", "d", "flag", "name", "list", "inner", "clients",
                                            "slots", "kind", "tier", "count", "grid", "bits"}));
  EXPECT_EQ(WriteJson(ToJson(Inner{3, "x"})), R"({"x":3,"label":"x"})");
  EXPECT_EQ(j["kind"], 7);
  EXPECT_EQ(j["tier"], 200);
}

TEST(Json, MissingKeysKeepDefaultsAndUnknownKeysAreIgnored) {
  Row row;
  FromJson(Parse(R"({"name": "only", "extra": [1, 2], "clients": [{"x": 5}], "inner": {"junk": 1}})"), row);
  Row expected;
  expected.name = "only";
  expected.clients = {{5, "none"}};  // a new element takes the record's defaults
  EXPECT_EQ(row, expected);

  // A missing key keeps what the record already held, not the default of its type.
  Row kept = Sample();
  FromJson(Parse("{}"), kept);
  EXPECT_EQ(kept, Sample());
}

TEST(Json, FloatsAreWrittenShortAndReadBackExactly) {
  // Simply widened to double, 0.1f would come out as 0.10000000149011612.
  EXPECT_EQ(WriteJson(ToJson(0.1f)), "0.1");
  EXPECT_EQ(WriteJson(ToJson(2.25f)), "2.25");
  const float floats[] = {0.1f, 1.0f / 3.0f, FLT_MAX, -FLT_MAX, FLT_MIN, std::numeric_limits<float>::denorm_min(),
                          16777217.0f, 1e-30f, 123456.789f, -0.0f};
  for (float f : floats) {
    float back = 0;
    FromJson(*ParseJson(WriteJson(ToJson(f))), back);
    EXPECT_EQ(std::memcmp(&back, &f, sizeof f), 0) << WriteJson(ToJson(f));
  }
  const double doubles[] = {0.1, 1.0 / 3.0, DBL_MAX, DBL_MIN, std::numeric_limits<double>::denorm_min(), -0.0};
  for (double d : doubles) {
    double back = 0;
    FromJson(*ParseJson(WriteJson(ToJson(d))), back);
    EXPECT_EQ(std::memcmp(&back, &d, sizeof d), 0) << WriteJson(ToJson(d));
  }
}

TEST(Json, WrongValuesThrowNamingTheKeyPath) {
  struct Case { const char* json; const char* message; };
  // Integers are checked against the member's own type: 4294967296 is one above UINT_MAX,
  // 9223372036854775808 one above LLONG_MAX and 256 one above a byte. 1e39 fits a double but not a
  // float. Paths join keys with dots and give list positions in brackets, counted from 0.
  const Case cases[] = {
      {R"({"a": "1"})", "a: expected integer"},
      {R"({"a": 1.5})", "a: expected integer"},
      {R"({"a": 3000000000})", "a: integer out of range"},
      {R"({"a": -3000000000})", "a: integer out of range"},
      {R"({"count": -1})", "count: integer out of range"},
      {R"({"count": 4294967296})", "count: integer out of range"},
      {R"({"big": 9223372036854775808})", "big: integer out of range"},
      {R"({"tier": 256})", "tier: integer out of range"},
      {R"({"kind": "Bar"})", "kind: expected integer"},
      {R"({"f": "0.5"})", "f: expected number"},
      {R"({"f": 1e39})", "f: number out of range for float"},
      {R"({"d": null})", "d: expected number"},
      {R"({"flag": 1})", "flag: expected bool"},
      {R"({"name": 5})", "name: expected string"},
      {R"({"list": {}})", "list: expected array"},
      {R"({"list": [1, "2"]})", "list[1]: expected integer"},
      {R"({"inner": []})", "inner: expected object"},
      {R"({"inner": {"label": false}})", "inner.label: expected string"},
      {R"({"clients": [{}, {}, {}, {"label": 3}]})", "clients[3].label: expected string"},
      {R"({"slots": [1, 2]})", "slots: expected array of 3"},
      {R"({"slots": [1, 2, true]})", "slots[2]: expected integer"},
      {R"({"grid": [[1], [2, "x"]]})", "grid[1][1]: expected number"},
      {R"({"bits": [true, 0]})", "bits[1]: expected bool"},
      {R"([1])", "expected object"},
  };
  for (const Case& c : cases) {
    Row row = Sample();
    try {
      FromJson(Parse(c.json), row);
      ADD_FAILURE() << "no error for " << c.json;
    } catch (const JsonError& e) {
      EXPECT_STREQ(e.what(), c.message) << c.json;
    }
    // Some cases fail late, such as slots[2] after two good elements, so values already read must
    // not have reached the record.
    EXPECT_EQ(row, Sample()) << "a failed read changed the record: " << c.json;
  }
}

TEST(Json, IntegerLimitsAreAccepted) {
  Row row;
  FromJson(Parse(R"({"a": -2147483648, "big": 9223372036854775807, "count": 4294967295, "tier": 255})"), row);
  EXPECT_EQ(row.a, INT_MIN);
  EXPECT_EQ(row.big, LLONG_MAX);
  EXPECT_EQ(row.count, UINT_MAX);
  // 255 has no enumerator in Tier: only the range of the underlying type is checked.
  EXPECT_EQ(static_cast<int>(row.tier), 255);

  unsigned fromCode = 0;
  FromJson(Json(7), fromCode);  // a signed value made in code, not parsed
  EXPECT_EQ(fromCode, 7u);
}

TEST(Json, TopLevelTablesOfRecords) {
  std::vector<Inner> table;
  FromJson(Parse(R"([{"x": 1}, {"x": 2, "label": "b"}])"), table);
  EXPECT_EQ(table, (std::vector<Inner>{{1, "none"}, {2, "b"}}));
  EXPECT_EQ(WriteJson(ToJson(table)), R"([{"x":1,"label":"none"},{"x":2,"label":"b"}])");
  try {
    FromJson(Parse(R"([{"x": 1}, {"x": "2"}])"), table);
    ADD_FAILURE() << "no error";
  } catch (const JsonError& e) {
    EXPECT_STREQ(e.what(), "[1].x: expected integer");
  }
}

}  // namespace
}  // namespace platform
