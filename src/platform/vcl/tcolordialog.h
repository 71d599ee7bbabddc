// The colour picker. It opens on its Color, which is the colour last chosen in it; the
// custom colours the user defines stay for the rest of the run.
#pragma once

#include "platform/vcl/tobject.h"
#include "platform/vcl/vcl_types.h"

namespace vcl {

class TColorDialog : public TObject {
 public:
  TColor Color() const { return color_; }
  void SetColor(TColor color) { color_ = color; }
  // Application-modal; true, with Color set, when the user confirmed a colour.
  bool Execute();

 private:
  TColor color_ = clBlack;
};

}  // namespace vcl
