/*
 * Derives password digests, draws random bytes, compares byte strings and converts base64 through
 * Windows CNG and CryptoAPI. Sizes are checked before they are narrowed to the 32-bit lengths the
 * system calls take. A failed system call throws std::runtime_error, except that text the decoder
 * refuses gives nullopt. Decoding leans on encoding: a decoded result counts only if Base64Encode
 * turns it back into the same text.
 */
#include "platform/crypto/crypto.h"

// clang-format off
#include <windows.h>
#include <bcrypt.h>
#include <wincrypt.h>
// clang-format on

#include <climits>
#include <stdexcept>

#include "platform/crypto/base64_text.h"

namespace {

// NTSTATUS is signed: success and informational codes are zero or above, warnings and errors
// negative.
bool Succeeded(NTSTATUS status) { return status >= 0; }

// The HMAC-SHA256 provider, opened once for the rest of the run.
BCRYPT_ALG_HANDLE HmacSha256() {
  // The static's initializer runs on the first call, once even with several threads calling; if it
  // throws, the static stays uninitialised and the next call tries again.
  static const BCRYPT_ALG_HANDLE algorithm = [] {
    BCRYPT_ALG_HANDLE handle = nullptr;
    if (!Succeeded(BCryptOpenAlgorithmProvider(&handle, BCRYPT_SHA256_ALGORITHM, nullptr,
                                               BCRYPT_ALG_HANDLE_HMAC_FLAG)))
      throw std::runtime_error("Could not open the system's HMAC-SHA256 provider");
    return handle;
  }();
  return algorithm;
}

}  // namespace

std::vector<std::uint8_t> DerivePbkdf2HmacSha256(std::string_view password,
                                                 std::span<const std::uint8_t> salt,
                                                 std::uint32_t iterations, std::size_t length) {
  // ULONG is 32 bits on Windows, so a larger size would lose its upper bits in the casts below.
  if (iterations < 1 || password.size() > ULONG_MAX || salt.size() > ULONG_MAX ||
      length > ULONG_MAX)
    throw std::runtime_error("Password digest parameters out of range");
  std::vector<std::uint8_t> key(length);
  // The call takes non-const buffers but only reads the password and the salt.
  auto* passwordBytes = reinterpret_cast<PUCHAR>(const_cast<char*>(password.data()));
  auto* saltBytes = const_cast<PUCHAR>(salt.data());
  if (!Succeeded(BCryptDeriveKeyPBKDF2(
          HmacSha256(), password.empty() ? nullptr : passwordBytes,
          static_cast<ULONG>(password.size()), salt.empty() ? nullptr : saltBytes,
          static_cast<ULONG>(salt.size()), iterations, key.data(), static_cast<ULONG>(length), 0)))
    throw std::runtime_error("Could not compute the password digest");
  return key;
}

std::vector<std::uint8_t> SecureRandomBytes(std::size_t count) {
  if (count > ULONG_MAX) throw std::runtime_error("Too many random bytes requested");
  std::vector<std::uint8_t> bytes(count);
  // A null algorithm handle goes together with the preferred-RNG flag; a request for zero bytes
  // skips the call and returns an empty vector.
  if (count > 0 && !Succeeded(BCryptGenRandom(nullptr, bytes.data(), static_cast<ULONG>(count),
                                              BCRYPT_USE_SYSTEM_PREFERRED_RNG)))
    throw std::runtime_error("Could not get random bytes from the system");
  return bytes;
}

bool ConstantTimeEquals(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
  if (a.size() != b.size()) return false;
  // The system offers no comparison of its own: every byte is looked at, whatever differs.
  volatile std::uint8_t difference = 0;
  // OR keeps a differing bit set to the end: 0x41 against 0x43 leaves 0x02, and later equal bytes
  // cannot clear it.
  for (std::size_t i = 0; i < a.size(); ++i)
    difference = static_cast<std::uint8_t>(difference | (a[i] ^ b[i]));
  return difference == 0;
}

std::string Base64Encode(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return {};
  if (bytes.size() > INT_MAX / 4 * 3 - 3) throw std::runtime_error("Too much data to encode");
  // Without NOCRLF the encoder adds line breaks, and the comparison in Base64Decode would then
  // refuse valid text.
  constexpr DWORD kFlags = CRYPT_STRING_BASE64 | CRYPT_STRING_NOCRLF;
  DWORD size = 0;
  if (!CryptBinaryToStringA(bytes.data(), static_cast<DWORD>(bytes.size()), kFlags, nullptr, &size))
    throw std::runtime_error("Could not encode as base64");
  std::string text(size, '\0');
  if (!CryptBinaryToStringA(bytes.data(), static_cast<DWORD>(bytes.size()), kFlags, text.data(),
                            &size))
    throw std::runtime_error("Could not encode as base64");
  // The size asked for counts the terminating NUL; the one written does not.
  text.resize(size);
  return text;
}

std::optional<std::vector<std::uint8_t>> Base64Decode(std::string_view text) {
  const std::optional<std::size_t> padding = Base64Padding(text);
  if (!padding || text.size() > INT_MAX) return std::nullopt;
  if (text.empty()) return std::vector<std::uint8_t>();
  std::vector<std::uint8_t> bytes(text.size() / 4 * 3);
  DWORD size = static_cast<DWORD>(bytes.size());
  if (!CryptStringToBinaryA(text.data(), static_cast<DWORD>(text.size()), CRYPT_STRING_BASE64,
                            bytes.data(), &size, nullptr, nullptr))
    return std::nullopt;
  // For "TQ==" the buffer holds 3 bytes and the padding is 2, so exactly 1 byte must come back.
  if (size != bytes.size() - *padding) return std::nullopt;
  bytes.resize(size);
  // Stray bits in the last letter would let two texts mean the same bytes.
  if (Base64Encode(bytes) != text) return std::nullopt;
  return bytes;
}
