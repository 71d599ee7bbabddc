// A picture on a form or panel, drawn unscaled at its top left.
#pragma once

#include <string>

#include "platform/vcl/tcontrol.h"

namespace vcl {

class TImage : public TControl {
 public:
  explicit TImage(TWinControl* parent);

  // From an image file or a built-in resource (":/..."); raises std::runtime_error when the
  // picture cannot be read, and keeps the one it had.
  void LoadFromFile(const std::string& imagePath);
};

}  // namespace vcl
