#pragma once
// The layout shared by save files and the index: 16 random IV bytes, then AES-128-CBC (PKCS7) of the JSON text.
// Files of earlier versions hold the plain JSON; they are recognised by a key that the text must contain.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace save_codec {

constexpr std::string_view kExtension = ".Quellar";
constexpr std::string_view kIndexFileName = "FilesData.Quellar";

std::string Encode(std::string_view json, std::string_view key16);
// The JSON text, or none (with the reason) when the bytes are neither plain JSON holding `plainMarker` nor decrypt.
std::optional<std::string> Decode(std::string_view bytes, std::string_view key16, std::string_view plainMarker,
                                  std::string* error = nullptr);

// The save key of the system settings (16 ASCII characters); throws when the setting is missing or malformed.
std::string SaveKey();
// The same, or none with an error logged (never the value): a malformed setting is a configuration mistake, not
// damage, so the files it cannot read are left where they are.
std::optional<std::string> CheckedSaveKey();

// The characters (code points) of UTF-8 text; none when the text is not UTF-8.
std::optional<std::size_t> CharacterCount(std::string_view text);

// A game name is used as a file name: refuse text that is not UTF-8, separators, control characters, "." and "..",
// the index's own name in any case, names longer than 100 characters, and names whose files (with the extension,
// a temporary suffix or a damaged copy's suffix) would pass the file system's limit of 255 bytes.
bool IsSafeGameName(std::string_view name);

}  // namespace save_codec
