/*
 * Does password digests, random bytes, byte comparison and base64 through OpenSSL's libcrypto.
 * Lengths are checked against INT_MAX because the library calls are given them as int. Failed
 * derivation or random generation throws, while text the decoder refuses gives nullopt;
 * Base64Decode ends by running its result through Base64Encode.
 */
#include "platform/crypto/crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <climits>
#include <stdexcept>

std::vector<std::uint8_t> DerivePbkdf2HmacSha256(std::string_view password,
                                                 std::span<const std::uint8_t> salt,
                                                 std::uint32_t iterations, std::size_t length) {
  if (iterations < 1 || iterations > INT_MAX || password.size() > INT_MAX ||
      salt.size() > INT_MAX || length > INT_MAX)
    throw std::runtime_error("Password digest parameters out of range");
  std::vector<std::uint8_t> key(length);
  if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                        static_cast<int>(salt.size()), static_cast<int>(iterations), EVP_sha256(),
                        static_cast<int>(length), key.data()) != 1)
    throw std::runtime_error("Could not compute the password digest");
  return key;
}

std::vector<std::uint8_t> SecureRandomBytes(std::size_t count) {
  if (count > INT_MAX) throw std::runtime_error("Too many random bytes requested");
  std::vector<std::uint8_t> bytes(count);
  if (RAND_bytes(bytes.data(), static_cast<int>(count)) != 1)
    throw std::runtime_error("Could not get random bytes from the system");
  return bytes;
}

bool ConstantTimeEquals(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
  if (a.size() != b.size()) return false;
  // CRYPTO_memcmp takes the same time wherever the bytes differ; two empty spans are equal without
  // handing it their possibly null pointers.
  return a.empty() || CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string Base64Encode(std::span<const std::uint8_t> bytes) {
  // The largest size let through, 1610612730 bytes, encodes to 2147483640 letters, so the count
  // still fits an int.
  if (bytes.size() > INT_MAX / 4 * 3 - 3) throw std::runtime_error("Too much data to encode");
  // Each started group of three bytes takes four letters, plus one for the NUL EVP_EncodeBlock
  // writes: 4 bytes need 9, and the returned count of 8 trims the NUL below.
  std::string text((bytes.size() + 2) / 3 * 4 + 1, '\0');
  int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(),
                                static_cast<int>(bytes.size()));
  text.resize(static_cast<std::size_t>(written));
  return text;
}

namespace {
bool IsBase64Letter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
         c == '/';
}
}  // namespace

std::optional<std::vector<std::uint8_t>> Base64Decode(std::string_view text) {
  if (text.size() % 4 != 0 || text.size() > INT_MAX) return std::nullopt;
  std::size_t padding = 0;
  while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
  // EVP_DecodeBlock skips surrounding whitespace, so the letters are checked first; an '=' before
  // the counted padding fails here too, as in "====".
  for (std::size_t i = 0; i < text.size() - padding; ++i)
    if (!IsBase64Letter(text[i])) return std::nullopt;
  std::vector<std::uint8_t> bytes(text.size() / 4 * 3);
  int decoded = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                static_cast<int>(text.size()));
  // "TQ==" decodes to 3 bytes, filling the buffer, of which the resize below keeps 1.
  if (decoded < 0 || static_cast<std::size_t>(decoded) != bytes.size()) return std::nullopt;
  // EVP_DecodeBlock counts the padding as zero bytes.
  bytes.resize(bytes.size() - padding);
  // Stray bits in the last letter would let two texts mean the same bytes.
  if (Base64Encode(bytes) != text) return std::nullopt;
  return bytes;
}
