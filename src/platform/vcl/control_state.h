// What a control holds, whatever toolkit shows it: every property the program sets, kept
// here so that a setter can tell a change from the value the control already has. Each
// control uses the part that is its own; the rest keeps its default.
#pragma once

#include <string>
#include <vector>

#include "platform/vcl/tfont.h"
#include "platform/vcl/tpanel.h"
#include "platform/vcl/tstatictext.h"
#include "platform/vcl/vcl_types.h"

namespace vcl {

struct ControlState {
  // In the parent's client pixels.
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool visible = true;
  bool enabled = true;
  TColor color = clBtnFace;
  // Until a colour is set the control shows its parent's background.
  bool colorSet = false;
  TFont font;

  std::string caption;
  // A label sizes itself to its text.
  bool autoSize = false;
  TAlignment alignment = taLeftJustify;
  TStaticBorderStyle borderStyle = sbsNone;
  bool checked = false;
  TModalResult modalResult = mrNone;
  int groupIndex = 0;
  bool allowAllUp = false;
  bool down = false;
  bool readOnly = false;
  char passwordChar = '\0';
  TBevelCut bevelOuter = bvRaised;
  TBevelCut bevelInner = bvNone;
  // A drop-down list's choices, and the index of the chosen one (-1 for none).
  std::vector<std::string> items;
  int itemIndex = -1;
};

}  // namespace vcl
