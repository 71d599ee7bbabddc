/*
 * Checks the length first, then counts up to two trailing '=' and requires every letter before
 * them to be in the alphabet; empty text passes with zero padding.
 */
#include "platform/crypto/base64_text.h"

#include <algorithm>

namespace {
bool IsBase64Letter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
         c == '/';
}
}  // namespace

std::optional<std::size_t> Base64Padding(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::size_t padding = 0;
  while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
  if (!std::all_of(text.begin(), text.end() - static_cast<std::ptrdiff_t>(padding), IsBase64Letter))
    return std::nullopt;
  return padding;
}
