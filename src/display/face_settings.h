// What the meter's drawing reads from the settings. The app binds these to its settings
// values, so what the settings dialog changes shows on the next paint or buffer.
#pragma once

#include <functional>
#include <string>

#include "platform/vcl/vcl_types.h"

namespace sonabar {

struct FaceSettings {
  const bool& amber;    // a yellow zone from height 146 to 219
  const bool& OnTop;    // every paint re-applies it
  const bool& dbScale;  // dB marks, or the marks 1 to 7
  const std::string& cal;
  const std::string& decay;
  const vcl::TColor& Acolor;  // the left bar
  const vcl::TColor& Bcolor;  // the right bar
};

// Puts the stored calibration and decay texts into the settings dialog's two boxes, which the
// metering cycle reads; every paint calls it.
using StoredTextsToBoxes = std::function<void(const std::string& cal, const std::string& decay)>;

}  // namespace sonabar
