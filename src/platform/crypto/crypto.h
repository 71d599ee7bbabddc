// The few cryptographic primitives the program needs, from OpenSSL's libcrypto, which is
// loaded on first use: each raises std::runtime_error, naming the library, when it cannot
// be loaded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// PBKDF2 with HMAC-SHA256. `password` is taken as its bytes. Raises std::runtime_error when
// the library fails; `iterations` must be at least 1.
std::vector<std::uint8_t> DerivePbkdf2HmacSha256(std::string_view password,
                                                 std::span<const std::uint8_t> salt,
                                                 std::uint32_t iterations, std::size_t length);

// Bytes from the library's secure generator; raises std::runtime_error when it cannot
// deliver them.
std::vector<std::uint8_t> SecureRandomBytes(std::size_t count);

// Equal length and contents, in time that depends only on the length.
bool ConstantTimeEquals(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b);

// Standard base64 (RFC 4648, alphabet A-Z a-z 0-9 + /) with '=' padding, no line breaks.
std::string Base64Encode(std::span<const std::uint8_t> bytes);
// Only the canonical form that Base64Encode gives is accepted: no whitespace, padding
// exactly where due, unused bits zero. Nothing for anything else.
std::optional<std::vector<std::uint8_t>> Base64Decode(std::string_view text);
