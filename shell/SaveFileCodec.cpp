#include "shell/SaveFileCodec.h"

#include <algorithm>
#include <cctype>

#include "platform/cipher.h"
#include "platform/scene.h"
#include "platform/settings.h"

namespace save_codec {

std::string Encode(std::string_view json, std::string_view key16) {
  std::string iv = platform::cipher::RandomBytes(16);
  return iv + platform::cipher::Aes128CbcEncrypt(key16, iv, json);
}

std::optional<std::string> Decode(std::string_view bytes, std::string_view key16, std::string_view plainMarker,
                                  std::string* error) {
  if (bytes.find(plainMarker) != std::string_view::npos) return std::string(bytes);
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

bool IsSafeGameName(std::string_view name) {
  if (name.empty() || name.size() > 100 || name == "." || name == "..") return false;
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7f || c == '/' || c == '\\') return false;
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  std::string index(kIndexFileName);
  std::transform(index.begin(), index.end(), index.begin(), [](unsigned char c) { return std::tolower(c); });
  std::string indexStem = index.substr(0, index.size() - kExtension.size());
  return lower != index && lower != indexStem;
}

}  // namespace save_codec
