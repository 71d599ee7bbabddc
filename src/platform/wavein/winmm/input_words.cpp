#include "platform/wavein/input_words.h"

std::string MeteredInputWords() { return "the first recording device\nin Windows' sound settings"; }

SystemNote OtherInputNote() {
  return {"",
          "To meter another input, make it the first recording device in Windows' sound "
          "settings."};
}
