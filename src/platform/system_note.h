// A note of the program's help about the system it runs on, in that system's own words: an
// environment variable the user may set and what it does, or, with no variable, a sentence
// of its own.
#pragma once

#include <string>

struct SystemNote {
  std::string variable;
  std::string text;
};
