// The sources the sound server offers now, monitors of its outputs included, in its order.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct PulseSource {
  std::string name;
  std::string description;
  // The server's default source now.
  bool isDefault = false;
};

// Asked over a connection of its own that lasts this one call, run on the calling thread:
// the meter asks about once a second while its input is missing, and nothing of this is left
// running between asks. nullopt when the server cannot be reached or does not answer in time.
std::optional<std::vector<PulseSource>> ListPulseSources();
