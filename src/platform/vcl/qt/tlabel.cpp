/*
 * Backs a label with a text widget: text goes in, clicks come back through the base's Clicked, and
 * the size the text needs can be measured for the caller.
 */
#include "platform/vcl/control_factory.h"
#include "platform/vcl/qt/control_impl.h"
#include "platform/vcl/qt/text_widget.h"

namespace vcl {

namespace {

struct LabelImpl : TControl::Impl {
  explicit LabelImpl(TWinControl* parent)
      : Impl(parent, new TextWidget, QPalette::Window, QPalette::WindowText) {
    // Plain text, so that a caption such as "<b>" is shown as typed and not taken as markup.
    Label().setTextFormat(Qt::PlainText);
    Label().setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label().setMargin(0);
    Label().setIndent(0);
    Label().clicked = [this] { Clicked(); };
  }
  TextWidget& Label() const { return static_cast<TextWidget&>(*widget); }

  void ApplyText(const std::string& text) override {
    Label().setText(QString::fromStdString(text));
  }
  // The size the toolkit would give the label to fit its text.
  TextSize MeasureCaption() const override {
    // The style may still change the font until the widget is polished, and the hint depends on
    // the font. Without a valid hint the present size is returned.
    Label().ensurePolished();
    const QSize hint = Label().sizeHint();
    if (!hint.isValid()) return {state.width, state.height};
    return {hint.width(), hint.height()};
  }
};

}  // namespace

std::unique_ptr<ControlHooks> NewLabel(TWinControl* parent) {
  return std::make_unique<LabelImpl>(parent);
}

}  // namespace vcl
