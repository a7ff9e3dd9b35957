#pragma once
// AES-128-CBC with PKCS7 padding and cryptographic random bytes. Bytes travel in std::string.
// CBC gives secrecy only: nothing here detects a changed cipher text beyond a broken padding.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform::cipher {

// Throws std::invalid_argument unless the key and the IV are 16 bytes each.
std::string Aes128CbcEncrypt(std::string_view key16, std::string_view iv16, std::string_view plain);
// None for a key or IV that is not 16 bytes, a length that is not a positive multiple of 16, or a bad padding.
std::optional<std::string> Aes128CbcDecrypt(std::string_view key16, std::string_view iv16,
                                            std::string_view cipherText);
// Throws std::runtime_error if the generator fails.
std::string RandomBytes(size_t n);

}  // namespace platform::cipher
