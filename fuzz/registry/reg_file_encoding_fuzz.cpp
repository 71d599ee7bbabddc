// Any bytes as a settings file's encoding: decoding never fails badly, a file is written
// back in its own encoding byte for byte, and any UTF-8 text that can become UTF-16 reads
// back as the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/registry/file/reg_file_encoding.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  if (std::optional<DecodedRegFile> decoded = DecodeRegFile(bytes)) {
    const std::optional<std::string> encoded = EncodeRegFile(decoded->text, decoded->encoding);
    Require(encoded == bytes);
  }

  if (std::optional<std::string> utf16 = EncodeRegFile(bytes, RegFileEncoding::Utf16LE)) {
    const std::optional<DecodedRegFile> again = DecodeRegFile(*utf16);
    Require(again && again->encoding == RegFileEncoding::Utf16LE && again->text == bytes);
  }
  return 0;
}
