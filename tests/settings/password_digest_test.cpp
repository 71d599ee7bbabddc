/*
 * Checks the password digests kept in the settings, and the crypto functions they rest on. The
 * CryptoTest cases compare key derivation and Base64 with published vectors; the
 * PasswordDigestTest cases then build on them. A stored password is either a digest with its
 * scheme, iteration count, salt and hash parted by dollar signs, or clear text. IsPasswordDigest
 * decides which, and PasswordMatches compares accordingly, so a text wrongly taken for one or the
 * other would lock the user out.
 */
#include "settings/password_digest.h"

#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "platform/crypto/crypto.h"

namespace sonabar {
namespace {

// Reads two digits for each byte; an odd digit at the end is dropped.
std::vector<std::uint8_t> Hex(const std::string& hex) {
  std::vector<std::uint8_t> bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return bytes;
}

// Takes the bytes without a closing NUL, which would change every hash and encoding made from
// them.
std::vector<std::uint8_t> Bytes(const std::string& text) {
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

// PBKDF2-HMAC-SHA256 over "passwd" with the salt "salt" and one iteration (RFC 7914, 11),
// first 32 bytes.
const std::string kKnownDigest =
    "$pbkdf2-sha256$1$c2FsdA==$VawEblbjCJ/sFpHCJUS2BflBhSFt3gRl5oudV8INrLw=";

MeterSettings WithPassword(const std::string& stored) {
  MeterSettings settings;
  settings.password = stored;
  return settings;
}

TEST(CryptoTest, Pbkdf2MatchesPublishedVectors) {
  struct Case {
    const char* password;
    const char* salt;
    std::uint32_t iterations;
    const char* hex;
  } const cases[] = {
      // RFC 7914, section 11.
      {"passwd", "salt", 1,
       "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
       "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783"},
      {"Password", "NaCl", 80000,
       "4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56"
       "a1d425a1225833549adb841b51c9b3176a272bdebba1d078478f62b397f33c8d"},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> expected = Hex(c.hex);
    // The vectors are 64 bytes long, twice what SHA-256 yields, so the joining of derived blocks
    // is checked too, which a 32-byte digest would not show.
    EXPECT_EQ(DerivePbkdf2HmacSha256(c.password, Bytes(c.salt), c.iterations, expected.size()),
              expected)
        << c.password;
  }
  // No iterations is an error, not an empty or unhashed result.
  EXPECT_THROW(DerivePbkdf2HmacSha256("x", Bytes("salt"), 0, 32), std::runtime_error);
}

TEST(CryptoTest, Base64FollowsTheStandardAndAcceptsOnlyItsCanonicalForm) {
  // RFC 4648, section 10.
  const std::pair<const char*, const char*> vectors[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
  };
  for (const auto& [plain, encoded] : vectors) {
    EXPECT_EQ(Base64Encode(Bytes(plain)), encoded);
    EXPECT_EQ(Base64Decode(encoded), Bytes(plain)) << encoded;
  }
  // Covers the two signs that are not letters or digits: the values 63, 62 and 60 give the bits
  // 11111111 11101111, with two zero bits left over.
  EXPECT_EQ(Base64Decode("/+8="), (std::vector<std::uint8_t>{0xFF, 0xEF}));
  // Besides wrong lengths, blanks and misplaced padding, this refuses "Zh==" and "Zm9=", whose
  // unused last bits are not zero; otherwise several texts would decode to the same bytes. "Zm-_"
  // uses the URL alphabet, which is not accepted.
  for (const char* bad : {"Zg", "Zg=", "Z===", "====", "Zh==", "Zm9=", "Zm=v", "Zm9v\n", " Zm9v",
                          "Zm9v====", "Zm-_", "Zm9vYg==Zm9v"})
    EXPECT_EQ(Base64Decode(bad), std::nullopt) << bad;
}

TEST(CryptoTest, EqualityNeedsSameLengthAndBytes) {
  EXPECT_TRUE(ConstantTimeEquals(Bytes("abc"), Bytes("abc")));
  EXPECT_TRUE(ConstantTimeEquals(Bytes(""), Bytes("")));
  EXPECT_FALSE(ConstantTimeEquals(Bytes("abc"), Bytes("abd")));
  EXPECT_FALSE(ConstantTimeEquals(Bytes("abc"), Bytes("abcd")));
  // The content is random, so only the length can be checked.
  EXPECT_EQ(SecureRandomBytes(16).size(), 16u);
}

TEST(PasswordDigestTest, KnownDigestMatchesOnlyTheExactPassword) {
  ASSERT_TRUE(IsPasswordDigest(kKnownDigest));
  MeterSettings settings = WithPassword(kKnownDigest);
  EXPECT_TRUE(PasswordMatches(settings, "passwd"));
  // The last entry is the digest itself: typing the stored text must not count as knowing the
  // password.
  for (const char* other : {"Passwd", "passwd ", " passwd", "passw", "", kKnownDigest.c_str()})
    EXPECT_FALSE(PasswordMatches(settings, other)) << other;
}

TEST(PasswordDigestTest, FreshDigestsHaveTheStoredFormAndTheirOwnSalt) {
  const std::string first = MakePasswordDigest("Grüße 1");
  const std::string second = MakePasswordDigest("Grüße 1");
  // 22 characters and two equals signs hold a salt of 16 bytes, 43 and one a hash of 32.
  const std::regex form(R"(\$pbkdf2-sha256\$600000\$[A-Za-z0-9+/]{22}==\$[A-Za-z0-9+/]{43}=)");
  EXPECT_TRUE(std::regex_match(first, form)) << first;
  EXPECT_TRUE(std::regex_match(second, form)) << second;
  // 46 covers the scheme with its dollar signs (15), the count with its dollar sign (7) and the
  // salt (24). The first two parts are the same, so a difference can only lie in the salt.
  EXPECT_NE(first.substr(0, 46), second.substr(0, 46));  // the salts differ
  EXPECT_EQ(first.find("Grüße"), std::string::npos);
  EXPECT_TRUE(PasswordMatches(WithPassword(first), "Grüße 1"));
  EXPECT_FALSE(PasswordMatches(WithPassword(second), "grüße 1"));
}

TEST(PasswordDigestTest, NoPasswordMatchesOnlyTheEmptyText) {
  EXPECT_TRUE(PasswordMatches(WithPassword(""), ""));
  EXPECT_FALSE(PasswordMatches(WithPassword(""), " "));
  EXPECT_FALSE(IsPasswordDigest(""));
}

TEST(PasswordDigestTest, AnythingNotQuiteADigestIsAClearPasswordComparedExactly) {
  const std::string hash = "VawEblbjCJ/sFpHCJUS2BflBhSFt3gRl5oudV8INrLw=";
  // Each entry but the first breaks the digest form in one place. The count must be in plain
  // decimal without sign or leading zero, and is bounded above: 600000 passes elsewhere, 4000001
  // does not.
  const std::string notDigests[] = {
      "Open Sesame",
      "$pbkdf2-sha256$0$c2FsdA==$" + hash,
      "$pbkdf2-sha256$01$c2FsdA==$" + hash,
      "$pbkdf2-sha256$+1$c2FsdA==$" + hash,
      "$pbkdf2-sha256$4000001$c2FsdA==$" + hash,      // would stall each unlock
      "$pbkdf2-sha256$99999999999$c2FsdA==$" + hash,  // overflows
      "$pbkdf2-sha256$1$$" + hash,                    // no salt
      "$pbkdf2-sha256$1$c2FsdA=$" + hash,             // bad base64
      "$pbkdf2-sha256$1$c2FsdA==$VawEblbjCJ/sFpHCJUS2BflBhSFt3gRl5oudV8INrA==",  // 31 bytes
      "$pbkdf2-sha256$1$c2FsdA==$" + hash + "$",
      "$pbkdf2-sha256$1$c2FsdA==",
      "$PBKDF2-SHA256$1$c2FsdA==$" + hash,
      "$pbkdf2-sha1$1$c2FsdA==$" + hash,
  };
  for (const std::string& stored : notDigests) {
    SCOPED_TRACE(stored);
    EXPECT_FALSE(IsPasswordDigest(stored));
    MeterSettings settings = WithPassword(stored);
    // Treated as clear text, the whole stored string is the password, dollar signs included.
    EXPECT_TRUE(PasswordMatches(settings, stored));
    EXPECT_FALSE(PasswordMatches(settings, stored + " "));
    // "passwd" is what the hash was made from, so a match here would mean that a malformed digest
    // was still being evaluated.
    EXPECT_FALSE(PasswordMatches(settings, "passwd"));
  }
  EXPECT_FALSE(PasswordMatches(WithPassword("Open Sesame"), "open sesame"));
}

}  // namespace
}  // namespace sonabar
