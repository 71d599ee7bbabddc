// The stored form of the lock password and the comparison against it.
//
// Digest form, one line of ASCII:
//
//   $pbkdf2-sha256$<iterations>$<salt>$<hash>
//
//   iterations  decimal, no sign or leading zero, 1 to 4000000; new digests use 600000
//   salt        standard base64 with '=' padding of 1 to 64 bytes; new digests
//               use 16 bytes from the system's secure generator
//   hash        standard base64 with '=' padding of the 32 bytes of
//               PBKDF2-HMAC-SHA256(password as UTF-8 bytes, salt, iterations)
//
// for example "$pbkdf2-sha256$600000$<24 letters>$<44 letters>". Any other non-empty text
// (a wrong count, bad base64, a hash of another length) is a password kept in the clear by
// an earlier store: it is compared exactly and replaced by its digest at the next save.
#pragma once

#include <string>

#include "settings/meter_settings.h"

namespace sonabar {

inline constexpr unsigned kPasswordDigestIterations = 600000;

// The digest form of `password`, with a fresh random salt. Raises std::runtime_error when
// no random bytes can be had.
std::string MakePasswordDigest(const std::string& password);

// Whether `stored` has the digest form above.
bool IsPasswordDigest(const std::string& stored);

// Whether `typed` unlocks the stored password: with none set only the empty text does; in
// the digest form, when its digest with the stored salt and count is the stored hash; a
// clear value when it is the same text byte for byte. Case and spaces count.
bool PasswordMatches(const MeterSettings& settings, const std::string& typed);

}  // namespace sonabar
