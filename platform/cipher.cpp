#include "platform/cipher.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace platform::cipher {
namespace {
constexpr size_t kBlock = 16;
// The EVP calls take int lengths; longer inputs go through in pieces of this size.
constexpr size_t kChunk = size_t{1} << 30;

struct CtxDeleter {
  void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using Ctx = std::unique_ptr<EVP_CIPHER_CTX, CtxDeleter>;

const unsigned char* Bytes(std::string_view s) { return reinterpret_cast<const unsigned char*>(s.data()); }

// A failure leaves entries in OpenSSL's per-thread error queue; they are dropped so that a later, unrelated
// OpenSSL user (HTTPS) does not read them as its own.
std::nullopt_t Failed() {
  ERR_clear_error();
  return std::nullopt;
}

// Runs the whole input through an initialised context; none if OpenSSL reports a failure (a bad padding).
std::optional<std::string> Run(EVP_CIPHER_CTX* ctx, bool encrypt, std::string_view input) {
  std::string out(input.size() + kBlock, '\0');
  auto* dst = reinterpret_cast<unsigned char*>(out.data());
  size_t written = 0;
  for (size_t at = 0; at < input.size(); at += kChunk) {
    size_t piece = std::min(kChunk, input.size() - at);
    int n = 0;
    int ok = encrypt ? EVP_EncryptUpdate(ctx, dst + written, &n, Bytes(input) + at, static_cast<int>(piece))
                     : EVP_DecryptUpdate(ctx, dst + written, &n, Bytes(input) + at, static_cast<int>(piece));
    if (ok != 1) return Failed();
    written += static_cast<size_t>(n);
  }
  int n = 0;
  int ok = encrypt ? EVP_EncryptFinal_ex(ctx, dst + written, &n) : EVP_DecryptFinal_ex(ctx, dst + written, &n);
  if (ok != 1) return Failed();
  out.resize(written + static_cast<size_t>(n));
  return out;
}
}  // namespace

std::string Aes128CbcEncrypt(std::string_view key16, std::string_view iv16, std::string_view plain) {
  if (key16.size() != kBlock || iv16.size() != kBlock)
    throw std::invalid_argument("AES-128-CBC needs a 16-byte key and a 16-byte IV");
  Ctx ctx(EVP_CIPHER_CTX_new());
  if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, Bytes(key16), Bytes(iv16)) != 1)
    throw std::runtime_error("AES-128-CBC: cannot set up the cipher");
  std::optional<std::string> out = Run(ctx.get(), true, plain);
  if (!out) throw std::runtime_error("AES-128-CBC: encryption failed");
  return *out;
}

std::optional<std::string> Aes128CbcDecrypt(std::string_view key16, std::string_view iv16,
                                            std::string_view cipherText) {
  if (key16.size() != kBlock || iv16.size() != kBlock) return std::nullopt;
  if (cipherText.empty() || cipherText.size() % kBlock != 0) return std::nullopt;
  Ctx ctx(EVP_CIPHER_CTX_new());
  if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, Bytes(key16), Bytes(iv16)) != 1)
    return Failed();
  return Run(ctx.get(), false, cipherText);
}

std::string RandomBytes(size_t n) {
  std::string out(n, '\0');
  for (size_t at = 0; at < n; at += kChunk) {
    size_t piece = std::min(kChunk, n - at);
    if (RAND_bytes(reinterpret_cast<unsigned char*>(out.data()) + at, static_cast<int>(piece)) != 1)
      throw std::runtime_error("the random generator failed");
  }
  return out;
}

}  // namespace platform::cipher
