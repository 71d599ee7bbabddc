/*
 * Builds the input list as two parallel vectors, so an index picked in one is valid in the other.
 */
#include "settings/input_choices.h"

#include <algorithm>

namespace sonabar {

InputChoices MakeInputChoices(const std::optional<std::vector<WaveInput>>& inputs,
                              const std::string& metered, bool connected) {
  InputChoices choices{{kDefaultInputItem}, {""}, 0};
  if (inputs) {
    for (const WaveInput& input : *inputs) {
      choices.items.push_back(input.shown);
      choices.names.push_back(input.name);
    }
  }
  // With the default metered, item 0 stays selected and gets no mark, whatever `connected` says.
  if (metered.empty()) return choices;
  // Starts past item 0, which belongs to the default input.
  const auto found = std::find(choices.names.begin() + 1, choices.names.end(), metered);
  if (found == choices.names.end()) {
    // Away: said by the name kept for it, the only one known while it is not listed.
    choices.items.push_back(metered);
    choices.names.push_back(metered);
    connected = false;
  }
  // Searched again because push_back may have invalidated `found`. With two inputs listed and the
  // metered one away, the result is 3.
  choices.metered = static_cast<int>(
      std::find(choices.names.begin() + 1, choices.names.end(), metered) - choices.names.begin());
  if (!connected) choices.items[static_cast<std::size_t>(choices.metered)] += kNotConnectedMark;
  return choices;
}

}  // namespace sonabar
