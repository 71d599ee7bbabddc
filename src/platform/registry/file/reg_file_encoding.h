// The encodings a .reg file comes in: UTF-8 as we write it (a byte-order mark allowed), and
// UTF-16LE with a byte-order mark as regedit exports it. A file is written back in the
// encoding it was read in, whole, so that no file ever mixes the two.
#pragma once

#include <optional>
#include <string>
#include <string_view>

enum class RegFileEncoding { Utf8, Utf16LE };

struct DecodedRegFile {
  std::string text;  // UTF-8
  RegFileEncoding encoding;
};

// Nothing for bytes in an encoding we would not write back the same: UTF-16 without a
// byte-order mark (a NUL byte in its first character) or big-endian, or UTF-16LE that does
// not decode. Anything else is UTF-8 text, stray bytes kept as they are.
std::optional<DecodedRegFile> DecodeRegFile(std::string bytes);

// `text` in `encoding` (UTF-16LE with its byte-order mark); nothing when UTF-8 text that
// is to become UTF-16 does not decode.
std::optional<std::string> EncodeRegFile(std::string text, RegFileEncoding encoding);
