// A control's font: face name, character height in pixels, colour and style.
#pragma once

#include <functional>
#include <string>

#include "platform/vcl/tobject.h"
#include "platform/vcl/vcl_types.h"

namespace vcl {

enum TFontStyle : unsigned { fsBold = 1u << 0, fsItalic = 1u << 1, fsUnderline = 1u << 2 };
using TFontStyles = unsigned;

class TFont : public TObject {
 public:
  std::string Name() const { return name_; }
  void SetName(const std::string& name);
  // The character height in pixels; a negative value means the same, as in a form's design.
  int Height() const { return height_; }
  void SetHeight(int height);
  // Points at 96 dots per inch: 8 pt is 11 pixels.
  void SetSize(int points);
  TColor Color() const { return color_; }
  void SetColor(TColor color);
  TFontStyles Style() const { return style_; }
  void SetStyle(TFontStyles style);

  // Run after any change; the owning control restyles itself.
  std::function<void()> OnChange;

 private:
  void Changed();

  std::string name_ = "MS Sans Serif";
  int height_ = 11;
  TColor color_ = clWindowText;
  TFontStyles style_ = 0;
};

}  // namespace vcl
