#include "platform/crypto/crypto.h"

#include <dlfcn.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/opensslv.h>
#include <openssl/rand.h>

#include <climits>
#include <stdexcept>
#include <string>

#include "platform/crypto/base64_text.h"

namespace {

// libcrypto is loaded when it is first needed. Only the settings lock uses it, and linking
// it from the start costs the meter well over a megabyte of resident memory (the loader
// touches all of its relocations) for the whole day it stays open.
struct LibCrypto {
  decltype(&PKCS5_PBKDF2_HMAC) pbkdf2;
  decltype(&EVP_sha256) sha256;
  decltype(&RAND_bytes) randomBytes;
  decltype(&CRYPTO_memcmp) memcmp;
  decltype(&EVP_EncodeBlock) encodeBlock;
  decltype(&EVP_DecodeBlock) decodeBlock;
};

#define SONABAR_TEXT(x) #x
#define SONABAR_LIBRARY_NAME(major) "libcrypto.so." SONABAR_TEXT(major)
// The major version the program was built against names the library it can use.
constexpr char kLibraryName[] = SONABAR_LIBRARY_NAME(OPENSSL_VERSION_MAJOR);
#undef SONABAR_LIBRARY_NAME
#undef SONABAR_TEXT

template <typename Function>
void Resolve(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  if (function == nullptr) {
    throw std::runtime_error(std::string("The cryptography library ") + kLibraryName + " lacks " +
                             name);
  }
}

LibCrypto Load() {
  // Kept for the rest of the run: never unloaded.
  void* library = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    const char* reason = dlerror();
    throw std::runtime_error(std::string("Could not load the cryptography library ") +
                             kLibraryName + (reason != nullptr ? std::string(": ") + reason : ""));
  }
  LibCrypto crypto{};
  Resolve(library, "PKCS5_PBKDF2_HMAC", crypto.pbkdf2);
  Resolve(library, "EVP_sha256", crypto.sha256);
  Resolve(library, "RAND_bytes", crypto.randomBytes);
  Resolve(library, "CRYPTO_memcmp", crypto.memcmp);
  Resolve(library, "EVP_EncodeBlock", crypto.encodeBlock);
  Resolve(library, "EVP_DecodeBlock", crypto.decodeBlock);
  return crypto;
}

const LibCrypto& Crypto() {
  static const LibCrypto crypto = Load();
  return crypto;
}

}  // namespace

std::vector<std::uint8_t> DerivePbkdf2HmacSha256(std::string_view password,
                                                 std::span<const std::uint8_t> salt,
                                                 std::uint32_t iterations, std::size_t length) {
  if (iterations < 1 || iterations > INT_MAX || password.size() > INT_MAX ||
      salt.size() > INT_MAX || length > INT_MAX)
    throw std::runtime_error("Password digest parameters out of range");
  std::vector<std::uint8_t> key(length);
  const LibCrypto& crypto = Crypto();
  if (crypto.pbkdf2(password.data(), static_cast<int>(password.size()), salt.data(),
                    static_cast<int>(salt.size()), static_cast<int>(iterations), crypto.sha256(),
                    static_cast<int>(length), key.data()) != 1)
    throw std::runtime_error("Could not compute the password digest");
  return key;
}

std::vector<std::uint8_t> SecureRandomBytes(std::size_t count) {
  if (count > INT_MAX) throw std::runtime_error("Too many random bytes requested");
  std::vector<std::uint8_t> bytes(count);
  if (Crypto().randomBytes(bytes.data(), static_cast<int>(count)) != 1)
    throw std::runtime_error("Could not get random bytes from the system");
  return bytes;
}

bool ConstantTimeEquals(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
  if (a.size() != b.size()) return false;
  return a.empty() || Crypto().memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string Base64Encode(std::span<const std::uint8_t> bytes) {
  if (bytes.size() > INT_MAX / 4 * 3 - 3) throw std::runtime_error("Too much data to encode");
  std::string text((bytes.size() + 2) / 3 * 4 + 1, '\0');
  int written = Crypto().encodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(),
                                     static_cast<int>(bytes.size()));
  text.resize(static_cast<std::size_t>(written));
  return text;
}

std::optional<std::vector<std::uint8_t>> Base64Decode(std::string_view text) {
  const std::optional<std::size_t> padding = Base64Padding(text);
  if (!padding || text.size() > INT_MAX) return std::nullopt;
  std::vector<std::uint8_t> bytes(text.size() / 4 * 3);
  int decoded =
      Crypto().decodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()),
                           static_cast<int>(text.size()));
  if (decoded < 0 || static_cast<std::size_t>(decoded) != bytes.size()) return std::nullopt;
  // The library's block decoder counts the padding as zero bytes.
  bytes.resize(bytes.size() - *padding);
  // Stray bits in the last letter would let two texts mean the same bytes.
  if (Base64Encode(bytes) != text) return std::nullopt;
  return bytes;
}
