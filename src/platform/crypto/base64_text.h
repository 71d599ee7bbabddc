// The shape of canonical base64 text, checked before either system library decodes it: the
// libraries accept more (whitespace, missing padding) than the stored forms may contain.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

// The number of '=' padding letters (0 to 2) when `text` is a whole number of four-letter
// groups of the standard alphabet (A-Z a-z 0-9 + /) padded only at its end; nothing
// otherwise.
std::optional<std::size_t> Base64Padding(std::string_view text);
