#include "platform/cipher.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace platform {
namespace {

std::string FromHex(std::string_view hex) {
  std::string out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    out += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
  return out;
}

// The CBC-AES128 example of NIST SP 800-38A, F.2.1 (encrypt) and F.2.2 (decrypt).
const std::string kKey = FromHex("2b7e151628aed2a6abf7158809cf4f3c");
const std::string kIv = FromHex("000102030405060708090a0b0c0d0e0f");
const std::string kPlain = FromHex(
    "6bc1bee22e409f96e93d7e117393172a"
    "ae2d8a571e03ac9c9eb76fac45af8e51"
    "30c81c46a35ce411e5fbc1191a0a52ef"
    "f69f2445df4f9b17ad2b417be66c3710");
const std::string kCipher = FromHex(
    "7649abac8119b246cee98e9b12e9197d"
    "5086cb9b507219ee95db113a917678b2"
    "73bed6b8e3c1743b7116e69e22229516"
    "3ff1caa1681fac09120eca307586e1a7");

TEST(Cipher, MatchesTheNistCbcVectors) {
  std::string encrypted = cipher::Aes128CbcEncrypt(kKey, kIv, kPlain);
  ASSERT_EQ(encrypted.size(), 80u);  // a whole block of padding follows a block-aligned text
  EXPECT_EQ(encrypted.substr(0, 64), kCipher);
  EXPECT_EQ(cipher::Aes128CbcDecrypt(kKey, kIv, kCipher + encrypted.substr(64)), kPlain);
}

TEST(Cipher, PaddedRoundTripAtBlockEdges) {
  for (size_t n : {0u, 1u, 15u, 16u, 17u, 31u, 32u, 1000u}) {
    std::string plain(n, '\0');
    for (size_t i = 0; i < n; ++i) plain[i] = static_cast<char>(i * 7);
    std::string encrypted = cipher::Aes128CbcEncrypt(kKey, kIv, plain);
    EXPECT_EQ(encrypted.size(), (n / 16 + 1) * 16) << n;
    EXPECT_EQ(cipher::Aes128CbcDecrypt(kKey, kIv, encrypted), plain) << n;
  }
}

TEST(Cipher, RefusesBadLengthsAndSizes) {
  std::string encrypted = cipher::Aes128CbcEncrypt(kKey, kIv, "some text");
  for (size_t n : {0u, 1u, 15u, 17u, 31u}) {
    std::string cut = (encrypted + encrypted).substr(0, n);
    EXPECT_EQ(cipher::Aes128CbcDecrypt(kKey, kIv, cut), std::nullopt) << n;
  }
  EXPECT_EQ(cipher::Aes128CbcDecrypt(kKey.substr(0, 15), kIv, encrypted), std::nullopt);
  EXPECT_EQ(cipher::Aes128CbcDecrypt(kKey + "x", kIv, encrypted), std::nullopt);
  EXPECT_EQ(cipher::Aes128CbcDecrypt(kKey, kIv.substr(1), encrypted), std::nullopt);
  EXPECT_THROW(cipher::Aes128CbcEncrypt(kKey.substr(0, 8), kIv, "x"), std::invalid_argument);
  EXPECT_THROW(cipher::Aes128CbcEncrypt(kKey, "", "x"), std::invalid_argument);
}

// Changing byte 63 of the cipher text changes the last byte of the padding block by the same bits, which the
// padding block of a 64-byte text holds as sixteen 0x10 bytes.
TEST(Cipher, ChecksTheWholePadding) {
  const std::string full = cipher::Aes128CbcEncrypt(kKey, kIv, kPlain);
  struct Case { unsigned char flip; std::optional<size_t> length; };
  const Case cases[] = {
      {0x10, std::nullopt},  // last byte 0x00
      {0x01, std::nullopt},  // 0x11: longer than a block
      {0x12, std::nullopt},  // 0x02, but the byte before it is 0x10
      {0x11, 79u},           // 0x01: a valid one-byte padding
  };
  for (const Case& c : cases) {
    std::string changed = full;
    changed[63] = static_cast<char>(changed[63] ^ c.flip);
    std::optional<std::string> plain = cipher::Aes128CbcDecrypt(kKey, kIv, changed);
    EXPECT_EQ(plain.has_value(), c.length.has_value()) << int(c.flip);
    if (plain && c.length) {
      EXPECT_EQ(plain->size(), *c.length);
    }
  }
  // The NIST text ends in 0x10 but not in sixteen of them, so without its padding block it is refused.
  EXPECT_EQ(cipher::Aes128CbcDecrypt(kKey, kIv, kCipher), std::nullopt);
}

TEST(Cipher, RandomBytes) {
  EXPECT_EQ(cipher::RandomBytes(0), "");
  EXPECT_EQ(cipher::RandomBytes(1).size(), 1u);
  std::string a = cipher::RandomBytes(32), b = cipher::RandomBytes(32);
  EXPECT_EQ(a.size(), 32u);
  EXPECT_NE(a, b);
}

}  // namespace
}  // namespace platform
