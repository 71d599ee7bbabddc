/*
 * Stores a font's properties and runs OnChange, if set, after each real change.
 */
#include "platform/vcl/tfont.h"

#include <cstdlib>

namespace vcl {

void TFont::SetName(const std::string& name) {
  if (name == name_) return;
  name_ = name;
  Changed();
}

void TFont::SetHeight(int height) {
  // The sign goes first, so -11 on an 11-pixel font changes nothing.
  height = std::abs(height);
  if (height == height_) return;
  height_ = height;
  Changed();
}

// Adding 36, half of 72, rounds to the nearest pixel: 11 points give 1092 / 72 = 15, not 14.
void TFont::SetSize(int points) { SetHeight((points * 96 + 36) / 72); }

void TFont::SetColor(TColor color) {
  if (color == color_) return;
  color_ = color;
  Changed();
}

void TFont::SetStyle(TFontStyles style) {
  if (style == style_) return;
  style_ = style;
  Changed();
}

void TFont::Changed() {
  if (OnChange) OnChange();
}

}  // namespace vcl
