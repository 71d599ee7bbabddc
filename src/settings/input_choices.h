// The items of the settings dialog's "Input" list: the system's default input first, then every
// input the system offers, and the input metered now even when it is away.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/wavein/wave_inputs.h"

namespace sonabar {

inline constexpr char kDefaultInputItem[] = "Default input";
inline constexpr char kNotConnectedMark[] = " (not connected)";

struct InputChoices {
  // What the list shows, and the name kept in the settings for each item ("" for the default).
  std::vector<std::string> items;
  std::vector<std::string> names;
  // The item of the input metered now.
  int metered = 0;
};

// `inputs` as the system lists them now (nullopt: it cannot be asked); `metered` is the input
// recorded now or waited for, `connected` whether it is being recorded.
InputChoices MakeInputChoices(const std::optional<std::vector<WaveInput>>& inputs,
                              const std::string& metered, bool connected);

}  // namespace sonabar
