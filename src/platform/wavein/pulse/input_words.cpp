/*
 * Supplies the help's wording on which input is metered when recording through PulseAudio.
 */
#include "platform/wavein/input_words.h"

std::string MeteredInputWords() {
  return "the sound server's default input\n(PulseAudio, or PipeWire's PulseAudio service)";
}

SystemNote OtherInputNote() {
  return {"PULSE_SOURCE", "the input to meter instead of the default one (pactl list sources)"};
}
