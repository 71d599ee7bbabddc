// A line of text on a form: left-aligned, top-aligned, sized to its text unless told not to.
// Until a colour is set it shows its parent's background; with one it is opaque.
#pragma once

#include <string>

#include "platform/vcl/tcontrol.h"

namespace vcl {

class TLabel : public TControl {
 public:
  explicit TLabel(TWinControl* parent);

  std::string Caption() const;
  // A new text makes the parent form repaint the label's area, as a label drawn by its form
  // does.
  void SetCaption(const std::string& caption);
  bool AutoSize() const;
  void SetAutoSize(bool autoSize);
};

}  // namespace vcl
