/*
 * Reduces marked-up text to plain text in one pass from left to right. Plain copies characters up
 * to a '<' and lets ParseTag judge the syntax there; the tag's name then decides whether it is
 * dropped, replaced or kept as text. Opening and closing tags aren't paired, so a stray </b> is
 * dropped as well.
 */
#include "platform/richtext.h"

#include <algorithm>
#include <iterator>
#include <cctype>
#include <optional>
#include <utility>
#include <vector>

namespace platform::richtext {
namespace {

// Tags of the text renderer's markup that only change how text looks; each is dropped with its attributes.
constexpr std::string_view kStyleTags[] = {
    "b",     "i",      "u",       "s",         "sup",       "sub",        "size",        "color",  "alpha",
    "material", "font", "font-weight", "align", "line-height", "line-indent", "indent",   "margin", "mark",
    "cspace", "mspace", "space",  "pos",       "voffset",   "width",      "rotate",      "style",  "nobr",
    "lowercase", "uppercase", "smallcaps", "link", "gradient"};

// The cast is required: bytes of non-ASCII text can be negative as char, which isalpha doesn't
// allow.
bool IsNameChar(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '-'; }

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

struct Tag {
  std::string name;                                         // lower case; "#" for the <#RRGGBB> shorthand
  bool closing = false;
  std::optional<std::string> value;                         // <name=value>
  std::vector<std::pair<std::string, std::string>> attrs;   // key=value pairs after it
  std::size_t end = 0;                                      // index just past '>'
};

// Reads one attribute value at i (quoted or bare); stops at whitespace or '>' when bare.
std::optional<std::string> ReadValue(std::string_view s, std::size_t& i) {
  if (i >= s.size()) return std::nullopt;
  if (s[i] == '"' || s[i] == '\'') {
    char q = s[i];
    std::size_t close = s.find(q, i + 1);
    // An unclosed quote makes the whole tag malformed, so its '<' ends up as ordinary text.
    if (close == std::string_view::npos) return std::nullopt;
    std::string v(s.substr(i + 1, close - i - 1));
    i = close + 1;
    return v;
  }
  std::size_t start = i;
  while (i < s.size() && s[i] != '>' && s[i] != '<' && !std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  // On success i is left just past the value. A bare value may be empty, so <size=> still parses.
  return std::string(s.substr(start, i - start));
}

// Parses a tag starting at s[at] == '<'; none when the text there is not a well-formed tag.
std::optional<Tag> ParseTag(std::string_view s, std::size_t at) {
  Tag t;
  std::size_t i = at + 1;
  if (i < s.size() && s[i] == '/') {
    t.closing = true;
    ++i;
  }
  if (i < s.size() && s[i] == '#') {
    t.name = "#";
    ++i;
    std::size_t start = i;
    while (i < s.size() && std::isxdigit(static_cast<unsigned char>(s[i]))) ++i;
    std::size_t n = i - start;
    // The accepted lengths are RGB, RGBA, RRGGBB and RRGGBBAA; five digits, as in <#12345>, leave
    // the text as it is.
    if (n != 3 && n != 4 && n != 6 && n != 8) return std::nullopt;
    if (i >= s.size() || s[i] != '>') return std::nullopt;
    t.end = i + 1;
    return t;
  }
  std::size_t start = i;
  while (i < s.size() && IsNameChar(s[i])) ++i;
  if (i == start) return std::nullopt;
  t.name = Lower(s.substr(start, i - start));
  if (i < s.size() && s[i] == '=') {
    ++i;
    t.value = ReadValue(s, i);
    if (!t.value) return std::nullopt;
  }
  while (true) {
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    // A new '<' before the closing '>' rejects this tag but not the next: "<size=4<b>" becomes
    // "<size=4", with only <b> dropped.
    if (i >= s.size() || s[i] == '<') return std::nullopt;
    if (s[i] == '>') break;
    std::size_t k = i;
    while (i < s.size() && (IsNameChar(s[i]) || s[i] == '_')) ++i;
    // Refuses characters that can't begin a key, such as '/', and so also ensures that each round
    // of the loop moves forward.
    if (i == k) return std::nullopt;
    std::string key = Lower(s.substr(k, i - k));
    std::string value;
    if (i < s.size() && s[i] == '=') {
      ++i;
      auto v = ReadValue(s, i);
      if (!v) return std::nullopt;
      value = *v;
    }
    t.attrs.emplace_back(std::move(key), std::move(value));
  }
  t.end = i + 1;
  return t;
}

std::string SpriteMarker(const Tag& t) {
  std::string asset, index, name;
  if (t.value) {
    // An all-digit value is an index and anything else an asset name, so <sprite=3> and
    // <sprite="cash"> take different paths.
    bool numeric = !t.value->empty() && std::all_of(t.value->begin(), t.value->end(),
                                                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
    (numeric ? index : asset) = *t.value;
  }
  for (auto& [k, v] : t.attrs) {
    if (k == "name") name = v;
    if (k == "index") index = v;
  }
  // A name beats an asset, and an asset beats an index: <sprite="cash" name="coin"> gives
  // "[coin]". A sprite with none of them reads as "[sprite 0]".
  if (!name.empty()) return "[" + name + "]";
  if (!asset.empty()) return "[" + asset + "]";
  return "[sprite " + (index.empty() ? std::string("0") : index) + "]";
}

bool IsStyleTag(const std::string& name) {
  return name == "#" || std::find(std::begin(kStyleTags), std::end(kStyleTags), name) != std::end(kStyleTags);
}

}  // namespace

std::string Plain(std::string_view text) {
  std::string out;
  // Only a starting size, as a marker can be longer than its tag: <sprite> becomes "[sprite 0]".
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '<') {
      out += text[i++];
      continue;
    }
    auto tag = ParseTag(text, i);
    if (tag && tag->name == "sprite" && !tag->closing) {
      out += SpriteMarker(*tag);
    } else if (tag && tag->name == "br" && !tag->closing) {
      out += '\n';
    } else if (!tag || !IsStyleTag(tag->name)) {
      // Copies just the '<' and resumes right behind it, so later tags are still found: "a < <b>x"
      // gives "a < x". Closing forms such as </br> and </sprite> also end here and stay as text.
      out += text[i++];
      continue;
    }
    // The branch above has taken the case without a tag, so tag holds a value here.
    i = tag->end;
  }
  return out;
}

}  // namespace platform::richtext
