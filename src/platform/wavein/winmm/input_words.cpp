/*
 * Supplies the fixed texts that tell the user where Windows' sound settings decide what is
 * recorded.
 */
#include "platform/wavein/input_words.h"

std::string MeteredInputWords() {
  return "the default recording device\nin Windows' sound settings";
}

SystemNote OtherInputNote() {
  return {"",
          "The inputs are the recording devices of Windows' sound settings; to meter what the\n"
          "computer plays, choose \"Stereo Mix\" where the sound driver offers it."};
}
