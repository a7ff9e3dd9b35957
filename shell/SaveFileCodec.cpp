/*
 * Turns JSON text into save file bytes and back, fetches the key for it, and decides which game
 * names may become file names. Encode and Decode mirror each other: the 16 bytes one puts in front
 * are the IV the other cuts off. Both take the key as an argument, so callers fetch it first.
 * IsSafeGameName relies on CharacterCount for its UTF-8 check as well as for the length.
 */
#include "shell/SaveFileCodec.h"

#include <algorithm>
#include <cctype>

#include "platform/cipher.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/settings.h"

namespace save_codec {

namespace {
constexpr std::size_t kMaxNameCharacters = 100;
// The longest files made of a name (".<name>.Quellar.spare", "<name>.Quellar.damaged.NNN") add 20 bytes; this
// keeps them well inside the 255 bytes a file name may have.
constexpr std::size_t kMaxNameBytes = 200;
}  // namespace

std::string Encode(std::string_view json, std::string_view key16) {
  // A fresh IV makes two saves of the same JSON differ; it goes in front because Decode needs it
  // to decrypt.
  std::string iv = platform::cipher::RandomBytes(16);
  return iv + platform::cipher::Aes128CbcEncrypt(key16, iv, json);
}

std::optional<std::string> Decode(std::string_view bytes, std::string_view key16, std::string_view plainMarker,
                                  std::string* error) {
  // Tested before the length, so short plain JSON passes too. The marker must not be empty: an
  // empty one is found in any bytes.
  if (bytes.find(plainMarker) != std::string_view::npos) return std::string(bytes);
  // The IV plus one cipher block, since PKCS7 pads even empty text to 16 bytes.
  if (bytes.size() < 32) {
    if (error) *error = "file too short";
    return std::nullopt;
  }
  auto plain = platform::cipher::Aes128CbcDecrypt(key16, bytes.substr(0, 16), bytes.substr(16));
  if (!plain) {
    if (error) *error = "cannot decrypt";
    return std::nullopt;
  }
  return plain;
}

std::string SaveKey() { return platform::engine().settings().SaveKey(); }

std::optional<std::string> CheckedSaveKey() {
  try {
    return SaveKey();
  } catch (const std::exception& e) {
    // The reason names the rule, never the setting's value.
    platform::log::Error(std::string("saved games cannot be read: ") + e.what());
    return std::nullopt;
  }
}

std::optional<std::size_t> CharacterCount(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); ++count) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(i);
    int extra = -1;  // the bytes that follow the lead byte of this character
    if (lead < 0x80)
      extra = 0;
    else if ((lead & 0xE0) == 0xC0)
      extra = 1;
    else if ((lead & 0xF0) == 0xE0)
      extra = 2;
    else if ((lead & 0xF8) == 0xF0)
      extra = 3;
    if (extra < 0 || i + extra >= text.size()) return std::nullopt;
    // The mask keeps the lead byte's payload bits: 0x1F, 0x0F or 0x07 for 1, 2 or 3 extra bytes.
    // E2 82 AC gives 0x2, then 0x82, then 0x20AC.
    char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
      if ((byte(i + k) & 0xC0) != 0x80) return std::nullopt;
      cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    // Overlong forms, surrogates and values past the last code point are not UTF-8.
    static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    // C0 AF, for one, gives 0x2F, below the 0x80 that a two-byte form must reach.
    if (cp < kSmallest[extra] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return std::nullopt;
    i += static_cast<std::size_t>(extra) + 1;
  }
  return count;
}

bool IsSafeGameName(std::string_view name) {
  if (name.empty() || name.size() > kMaxNameBytes || name == "." || name == "..") return false;
  auto characters = CharacterCount(name);
  if (!characters || *characters > kMaxNameCharacters) return false;
  // Single bytes are enough here: in valid UTF-8 every byte of a longer character is 0x80 or more.
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7f || c == '/' || c == '\\') return false;
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  std::string index(kIndexFileName);
  std::transform(index.begin(), index.end(), index.begin(), [](unsigned char c) { return std::tolower(c); });
  // The bare stem, "filesdata", is refused too, because a game's file is its name plus the
  // extension and would land on the index.
  std::string indexStem = index.substr(0, index.size() - kExtension.size());
  return lower != index && lower != indexStem;
}

}  // namespace save_codec
