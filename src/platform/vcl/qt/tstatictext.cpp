/*
 * Backs a static text with a text widget, turning the control's alignment and border style into
 * Qt's alignment flags and frame styles. Clicks on the widget go to the base's Clicked.
 */
#include "platform/vcl/control_factory.h"
#include "platform/vcl/qt/control_impl.h"
#include "platform/vcl/qt/text_widget.h"

namespace vcl {

namespace {

Qt::Alignment QtAlignment(TAlignment alignment) {
  switch (alignment) {
    case taRightJustify:
      return Qt::AlignRight | Qt::AlignTop;
    case taCenter:
      return Qt::AlignHCenter | Qt::AlignTop;
    // Left alignment and any other value end here. All cases keep the text at the top, where a
    // QLabel would centre it vertically.
    default:
      return Qt::AlignLeft | Qt::AlignTop;
  }
}

struct StaticTextImpl : TControl::Impl {
  explicit StaticTextImpl(TWinControl* parent)
      : Impl(parent, new TextWidget, QPalette::Window, QPalette::WindowText) {
    // Keeps text that looks like markup from being formatted.
    Text().setTextFormat(Qt::PlainText);
    // Replaces QLabel's default alignment at once, from the state's starting value.
    ApplyAlignment();
    Text().clicked = [this] { Clicked(); };
  }
  TextWidget& Text() { return static_cast<TextWidget&>(*widget); }

  void ApplyText(const std::string& text) override { Text().setText(QString::fromStdString(text)); }
  void ApplyAlignment() override { Text().setAlignment(QtAlignment(state.alignment)); }
  void ApplyBorderStyle() override {
    switch (state.borderStyle) {
      case sbsNone:
        Text().setFrameStyle(QFrame::NoFrame);
        break;
      case sbsSingle:
        // Plain draws the box as a flat line, while the sunken style below is shaded.
        Text().setFrameStyle(QFrame::Box | QFrame::Plain);
        break;
      case sbsSunken:
        Text().setFrameStyle(QFrame::Panel | QFrame::Sunken);
        break;
    }
  }
};

}  // namespace

std::unique_ptr<ControlHooks> NewStaticText(TWinControl* parent) {
  return std::make_unique<StaticTextImpl>(parent);
}

}  // namespace vcl
