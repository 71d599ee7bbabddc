/*
 * Writes the text unchanged, adding no newline, to stderr for mistakes, otherwise stdout.
 */
#include "platform/vcl/command_line_text.h"

#include <cstdio>

namespace vcl {

void ShowCommandLineText(const std::string& text, const std::string&, bool mistake) {
  std::fputs(text.c_str(), mistake ? stderr : stdout);
}

}  // namespace vcl
