// A boxed text: fixed size, aligned within its box, optionally with a sunken border.
#pragma once

#include <string>

#include "platform/vcl/tcontrol.h"

namespace vcl {

enum TStaticBorderStyle { sbsNone, sbsSingle, sbsSunken };

class TStaticText : public TControl {
 public:
  explicit TStaticText(TWinControl* parent);

  std::string Caption() const;
  void SetCaption(const std::string& caption);
  TAlignment Alignment() const;
  void SetAlignment(TAlignment alignment);
  TStaticBorderStyle BorderStyle() const;
  void SetBorderStyle(TStaticBorderStyle style);
};

}  // namespace vcl
