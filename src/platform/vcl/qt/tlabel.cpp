#include "platform/vcl/tlabel.h"

#include "platform/vcl/qt/control_impl.h"
#include "platform/vcl/qt/text_widget.h"

namespace vcl {

namespace {

struct LabelImpl : TControl::Impl {
  explicit LabelImpl(TWinControl* parent)
      : Impl(parent, new TextWidget, QPalette::Window, QPalette::WindowText) {
    Label().setTextFormat(Qt::PlainText);
    Label().setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label().setMargin(0);
    Label().setIndent(0);
    Label().clicked = [this] { Clicked(); };
    TextChanged();
  }
  TextWidget& Label() { return static_cast<TextWidget&>(*widget); }
  void TextChanged() override {
    if (autoSize) Label().adjustSize();
  }

  std::string caption;
  bool autoSize = true;
};

LabelImpl& Of(TControl::Impl& impl) { return static_cast<LabelImpl&>(impl); }

}  // namespace

TLabel::TLabel(TWinControl* parent) : TControl(std::make_unique<LabelImpl>(parent)) {}

std::string TLabel::Caption() const { return Of(Base()).caption; }

void TLabel::SetCaption(const std::string& caption) {
  LabelImpl& impl = Of(Base());
  if (caption == impl.caption) return;
  const QRect before = impl.widget->geometry();
  impl.caption = caption;
  impl.Label().setText(QString::fromStdString(caption));
  impl.TextChanged();
  impl.InvalidateOnForm(before | impl.widget->geometry());
}

bool TLabel::AutoSize() const { return Of(Base()).autoSize; }

void TLabel::SetAutoSize(bool autoSize) {
  LabelImpl& impl = Of(Base());
  if (autoSize == impl.autoSize) return;
  impl.autoSize = autoSize;
  impl.TextChanged();
}

}  // namespace vcl
