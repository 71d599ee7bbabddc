/*
 * Turns the raw bytes of a .reg file into UTF-8 text and back, remembering which encoding they
 * came in. Decoding picks the encoding from the first bytes and drops a UTF-16LE mark, which
 * encoding puts back. Both UTF-16 conversions are strict and give up on the first malformed
 * sequence, while UTF-8 input passes through unchecked.
 */
#include "platform/registry/file/reg_file_encoding.h"

#include <cstdint>

namespace {

constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
constexpr std::string_view kUtf16BeBom = "\xFE\xFF";

// Does no checking of its own: callers pass only code points that are not surrogates and do not
// exceed 0x10FFFF.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

void AppendUtf16Le(std::string& out, char16_t unit) {
  out += static_cast<char>(unit & 0xFF);
  out += static_cast<char>(unit >> 8);
}

std::optional<std::string> Utf16LeToUtf8(std::string_view bytes) {
  if (bytes.size() % 2 != 0) return std::nullopt;
  std::string out;
  out.reserve(bytes.size() / 2 + bytes.size() / 8);
  const auto unitAt = [&](std::size_t i) {
    // Each byte goes through an unsigned type first; where char is signed, a byte of 0x80 or more
    // would otherwise be sign-extended and spoil the high half.
    return static_cast<char16_t>(static_cast<std::uint8_t>(bytes[i]) |
                                 static_cast<std::uint8_t>(bytes[i + 1]) << 8);
  };
  for (std::size_t i = 0; i < bytes.size(); i += 2) {
    const char16_t unit = unitAt(i);
    // A low surrogate here has no high one before it, since a proper pair is consumed whole below.
    if (unit >= 0xDC00 && unit <= 0xDFFF) return std::nullopt;
    if (unit < 0xD800 || unit > 0xDBFF) {
      AppendUtf8(out, unit);
      continue;
    }
    if (i + 3 >= bytes.size()) return std::nullopt;
    const char16_t low = unitAt(i + 2);
    if (low < 0xDC00 || low > 0xDFFF) return std::nullopt;
    // Each surrogate carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (low - 0xDC00));
    i += 2;
  }
  return out;
}

std::optional<std::string> Utf8ToUtf16Le(std::string_view text) {
  std::string out(kUtf16LeBom);
  out.reserve(2 + text.size() * 2);
  std::size_t i = 0;
  while (i < text.size()) {
    const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(text[k]); };
    const std::uint8_t lead = byte(i);
    std::size_t length = lead < 0x80           ? 1
                         : (lead >> 5) == 0x6  ? 2
                         : (lead >> 4) == 0xE  ? 3
                         : (lead >> 3) == 0x1E ? 4
                                               : 0;
    // Length 0 marks a byte that cannot start a character, such as a stray continuation byte. The
    // bounds check must come before the loop below reads the following bytes.
    if (length == 0 || i + length > text.size()) return std::nullopt;
    char32_t c = length == 1   ? lead
                 : length == 2 ? (lead & 0x1F)
                 : length == 3 ? (lead & 0x0F)
                               : (lead & 0x07);
    for (std::size_t k = 1; k < length; ++k) {
      if ((byte(i + k) & 0xC0) != 0x80) return std::nullopt;
      c = (c << 6) | (byte(i + k) & 0x3F);
    }
    // Overlong forms, surrogates and numbers beyond Unicode are not text.
    constexpr char32_t kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
    // The bytes C0 AF, for example, decode to 0x2F, which is below the 0x80 a two-byte form must
    // reach.
    if (c < kSmallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
    if (c < 0x10000) {
      AppendUtf16Le(out, static_cast<char16_t>(c));
    } else {
      AppendUtf16Le(out, static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
      AppendUtf16Le(out, static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    }
    i += length;
  }
  return out;
}

}  // namespace

std::optional<DecodedRegFile> DecodeRegFile(std::string bytes) {
  const std::string_view view = bytes;
  if (view.starts_with(kUtf16LeBom)) {
    std::optional<std::string> text = Utf16LeToUtf8(view.substr(kUtf16LeBom.size()));
    if (!text) return std::nullopt;
    return DecodedRegFile{std::move(*text), RegFileEncoding::Utf16LE};
  }
  // UTF-16 of any other kind: a big-endian mark, or a first character with a NUL byte.
  if (view.starts_with(kUtf16BeBom) || view.substr(0, 2).find('\0') != std::string_view::npos)
    return std::nullopt;
  // A UTF-8 byte-order mark stays in the text, and empty input ends up here too.
  return DecodedRegFile{std::move(bytes), RegFileEncoding::Utf8};
}

std::optional<std::string> EncodeRegFile(std::string text, RegFileEncoding encoding) {
  if (encoding == RegFileEncoding::Utf8) return text;
  return Utf8ToUtf16Le(text);
}
