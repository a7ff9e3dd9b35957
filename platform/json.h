#pragma once
// JSON with keys kept in the order written, and field tables that map plain records to JSON and back.
#include <array>
#include <concepts>
#include <cstddef>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform {

// What the game writes: objects keep their keys in the order set, so saved files list them as declared.
using Json = nlohmann::ordered_json;
// What the game reads: objects find a key in logarithmic time (an ordered Json looks keys up one by one, which
// makes a file of many keys take quadratic time). Key order is not kept.
using ParsedJson = nlohmann::json;

template <class J>
concept AnyJson = std::same_as<J, Json> || std::same_as<J, ParsedJson>;

// Far beyond anything the game writes (a saved game nests five levels, its largest file is well under a MiB), yet
// low enough that the recursion of copying, comparing or writing a parsed value stays within any thread's stack.
inline constexpr int kMaxJsonDepth = 512;
inline constexpr std::size_t kMaxJsonBytes = std::size_t{16} << 20;

// One line without spaces. Throws Json::type_error for a string that is not UTF-8.
std::string WriteJson(const Json& j);
// None, with the reason in *error, for text that is not exactly one JSON value, is longer than kMaxJsonBytes or
// nests arrays and objects deeper than kMaxJsonDepth. The reason gives a position, never the text, which may be a
// secret. Never throws. Text from outside is read as ParsedJson; ParseJson<Json> keeps the order of the text.
template <AnyJson J = ParsedJson>
std::optional<J> ParseJson(std::string_view text, std::string* error = nullptr);
extern template std::optional<Json> ParseJson<Json>(std::string_view, std::string*);
extern template std::optional<ParsedJson> ParseJson<ParsedJson>(std::string_view, std::string*);

// A value of the wrong type or out of range, named by its key path: "clients[3].name: expected string".
class JsonError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A record declares its fields once, in the order they are written:
//   template <> struct platform::JsonFields<Row> {
//     static constexpr auto fields =
//         std::make_tuple(platform::Field("a", &Row::a), platform::Field("name", &Row::name));
//   };
// Fields may be bool, integers, float, double, std::string, enums (as their integer), std::vector and std::array of
// these, and records that have their own JsonFields.
template <class T>
struct JsonFields;

template <class T, class M>
struct FieldDef {
  const char* name;
  M T::*member;
};

template <class T, class M>
constexpr FieldDef<T, M> Field(const char* name, M T::*member) {
  return {name, member};
}

template <class T>
concept JsonRecord = requires { JsonFields<T>::fields; };

namespace json_detail {
[[noreturn]] void Fail(const std::string& path, std::string_view what);
std::string Key(const std::string& path, const char* key);
std::string Index(const std::string& path, size_t i);
// Floats are written as the shortest text that reads back as the same float ("0.1", not "0.10000000149011612").
Json FloatToJson(float value);
// A JSON number as a float; fails with "out of range" beyond the float range.
float DoubleToFloat(double d, const std::string& path);

template <AnyJson J>
float JsonToFloat(const J& j, const std::string& path) {
  if (!j.is_number()) Fail(path, "expected number");
  return DoubleToFloat(j.template get<double>(), path);
}

template <AnyJson J>
long long JsonToSigned(const J& j, const std::string& path, long long min, long long max) {
  if (j.is_number_unsigned()) {
    if (j.template get<unsigned long long>() > static_cast<unsigned long long>(max)) Fail(path, "integer out of range");
    return static_cast<long long>(j.template get<unsigned long long>());
  }
  if (!j.is_number_integer()) Fail(path, "expected integer");
  long long v = j.template get<long long>();
  if (v < min || v > max) Fail(path, "integer out of range");
  return v;
}

template <AnyJson J>
unsigned long long JsonToUnsigned(const J& j, const std::string& path, unsigned long long max) {
  if (!j.is_number_integer()) Fail(path, "expected integer");
  // Parsed text keeps non-negative numbers unsigned, but a value set in code may be a signed one.
  if (!j.is_number_unsigned() && j.template get<long long>() < 0) Fail(path, "integer out of range");
  if (j.template get<unsigned long long>() > max) Fail(path, "integer out of range");
  return j.template get<unsigned long long>();
}

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsStdArray : std::false_type {};
template <class T, size_t N>
struct IsStdArray<std::array<T, N>> : std::true_type {};

template <class T>
Json Write(const T& v) {
  if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::string> || std::is_same_v<T, double>) {
    return v;
  } else if constexpr (std::is_enum_v<T>) {
    return Write(static_cast<std::underlying_type_t<T>>(v));
  } else if constexpr (std::is_integral_v<T>) {
    return v;
  } else if constexpr (std::is_same_v<T, float>) {
    return FloatToJson(v);
  } else if constexpr (IsVector<T>::value || IsStdArray<T>::value) {
    Json out = Json::array();
    for (const auto& e : v) out.push_back(Write(e));
    return out;
  } else if constexpr (JsonRecord<T>) {
    Json out = Json::object();
    std::apply([&](const auto&... f) { ((out[f.name] = Write(v.*(f.member))), ...); }, JsonFields<T>::fields);
    return out;
  } else {
    static_assert(sizeof(T) == 0, "this type has no JSON mapping: give it JsonFields");
  }
}

template <class T, AnyJson J>
void Read(const J& j, T& out, const std::string& path) {
  if constexpr (std::is_same_v<T, bool>) {
    if (!j.is_boolean()) Fail(path, "expected bool");
    out = j.template get<bool>();
  } else if constexpr (std::is_enum_v<T>) {
    std::underlying_type_t<T> raw{};
    Read(j, raw, path);
    out = static_cast<T>(raw);
  } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
    out = static_cast<T>(JsonToSigned(j, path, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
  } else if constexpr (std::is_integral_v<T>) {
    out = static_cast<T>(JsonToUnsigned(j, path, std::numeric_limits<T>::max()));
  } else if constexpr (std::is_same_v<T, float>) {
    out = JsonToFloat(j, path);
  } else if constexpr (std::is_same_v<T, double>) {
    if (!j.is_number()) Fail(path, "expected number");
    out = j.template get<double>();
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!j.is_string()) Fail(path, "expected string");
    out = j.template get_ref<const std::string&>();
  } else if constexpr (IsVector<T>::value) {
    if (!j.is_array()) Fail(path, "expected array");
    T items;
    items.reserve(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      typename T::value_type item{};  // a fresh element, so a record's missing keys take the type's defaults
      Read(j[i], item, Index(path, i));
      items.push_back(std::move(item));
    }
    out = std::move(items);
  } else if constexpr (IsStdArray<T>::value) {
    if (!j.is_array() || j.size() != out.size()) Fail(path, "expected array of " + std::to_string(out.size()));
    for (size_t i = 0; i < out.size(); ++i) Read(j[i], out[i], Index(path, i));
  } else if constexpr (JsonRecord<T>) {
    if (!j.is_object()) Fail(path, "expected object");
    std::apply(
        [&](const auto&... f) {
          auto readField = [&](const auto& field) {
            auto it = j.find(field.name);
            if (it != j.end()) Read(*it, out.*(field.member), Key(path, field.name));
          };
          (readField(f), ...);
        },
        JsonFields<T>::fields);
  } else {
    static_assert(sizeof(T) == 0, "this type has no JSON mapping: give it JsonFields");
  }
}
}  // namespace json_detail

template <class T>
Json ToJson(const T& value) {
  return json_detail::Write(value);
}

// Keys missing from j keep the values already in `out`; unknown keys are ignored. Throws JsonError and then
// leaves `out` as it was.
template <class T, AnyJson J>
void FromJson(const J& j, T& out) {
  T result = out;
  json_detail::Read(j, result, "");
  out = std::move(result);
}

}  // namespace platform
