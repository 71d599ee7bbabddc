// The recording inputs the system offers, and the device number by which waveInOpen records
// each of them. On Linux every source of the sound server, monitors of its outputs included;
// on Windows every wave-input device.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/wintypes.h"

struct WaveInput {
  // Stays the same across runs and reboots: the source's name on Linux, the device's name on
  // Windows. This is what the settings keep.
  std::string name;
  // What the desktop calls it ("Monitor of Built-in Audio").
  std::string shown;
  // The number to open it by, valid while it stays present.
  UINT device = 0;
  // The system's default recording input now.
  bool isDefault = false;

  friend bool operator==(const WaveInput&, const WaveInput&) = default;
};

// The inputs present now, in the system's order; nullopt when the system cannot be asked (no
// sound server).
std::optional<std::vector<WaveInput>> ListWaveInputs();

// The device number that records the system's default input and follows it when the user
// chooses another default.
UINT DefaultWaveInputDevice();
