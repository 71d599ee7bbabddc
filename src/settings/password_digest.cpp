/*
 * Turns a password into the text kept in the settings and checks a typed one against that text.
 * ParseDigest is the one reader of the digest form: IsPasswordDigest and PasswordMatches both go
 * by it, so a text it refuses counts as a clear value in both. Nothing is kept between calls.
 */
#include "settings/password_digest.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/crypto/crypto.h"

namespace sonabar {

namespace {

constexpr std::string_view kScheme = "$pbkdf2-sha256$";
constexpr std::size_t kNewSaltBytes = 16;
constexpr std::size_t kHashBytes = 32;
constexpr std::size_t kMinSaltBytes = 1;
constexpr std::size_t kMaxSaltBytes = 64;
// A hand-edited count beyond this would freeze the meter at each unlock attempt.
constexpr std::uint32_t kMaxIterations = 4000000;

struct ParsedDigest {
  std::uint32_t iterations;
  std::vector<std::uint8_t> salt;
  std::vector<std::uint8_t> hash;
};

// Eight characters at most, so even 99999999 fits 32 bits before the range check. from_chars takes
// no sign for an unsigned type, and the check on `end` refuses trailing characters, as in
// "600000x".
std::optional<std::uint32_t> ParseIterations(std::string_view text) {
  if (text.empty() || text.size() > 8 || text.front() == '0') return std::nullopt;
  std::uint32_t count = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (count < 1 || count > kMaxIterations) return std::nullopt;
  return count;
}

std::optional<ParsedDigest> ParseDigest(std::string_view stored) {
  if (!stored.starts_with(kScheme)) return std::nullopt;
  stored.remove_prefix(kScheme.size());
  std::size_t first = stored.find('$');
  if (first == std::string_view::npos) return std::nullopt;
  std::size_t second = stored.find('$', first + 1);
  if (second == std::string_view::npos) return std::nullopt;

  // In "600000$<salt>$<hash>", what is left after the scheme, `first` is 6, so the count is the
  // six characters before it.
  std::optional<std::uint32_t> iterations = ParseIterations(stored.substr(0, first));
  std::optional<std::vector<std::uint8_t>> salt =
      Base64Decode(stored.substr(first + 1, second - first - 1));
  std::optional<std::vector<std::uint8_t>> hash = Base64Decode(stored.substr(second + 1));
  if (!iterations || !salt || !hash) return std::nullopt;
  if (salt->size() < kMinSaltBytes || salt->size() > kMaxSaltBytes) return std::nullopt;
  if (hash->size() != kHashBytes) return std::nullopt;
  return ParsedDigest{*iterations, std::move(*salt), std::move(*hash)};
}

std::span<const std::uint8_t> BytesOf(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

// The salt is drawn anew at each call, so two digests of one password cannot be compared as texts.
// With six digits of count the result has 15 + 6 + 1 + 24 + 1 + 44 = 91 characters.
std::string MakePasswordDigest(const std::string& password) {
  std::vector<std::uint8_t> salt = SecureRandomBytes(kNewSaltBytes);
  std::vector<std::uint8_t> hash =
      DerivePbkdf2HmacSha256(password, salt, kPasswordDigestIterations, kHashBytes);
  return std::string(kScheme) + std::to_string(kPasswordDigestIterations) + "$" +
         Base64Encode(salt) + "$" + Base64Encode(hash);
}

bool IsPasswordDigest(const std::string& stored) { return ParseDigest(stored).has_value(); }

bool PasswordMatches(const MeterSettings& settings, const std::string& typed) {
  const std::string& stored = settings.password;
  // Derives with the stored count and salt, not the current constant, so digests made with another
  // count still match.
  if (std::optional<ParsedDigest> digest = ParseDigest(stored)) {
    std::vector<std::uint8_t> hash =
        DerivePbkdf2HmacSha256(typed, digest->salt, digest->iterations, kHashBytes);
    return ConstantTimeEquals(hash, digest->hash);
  }
  // No password (empty) or a clear one from an earlier store.
  return ConstantTimeEquals(BytesOf(stored), BytesOf(typed));
}

}  // namespace sonabar
