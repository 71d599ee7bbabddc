#include "platform/vcl/tstatictext.h"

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
    default:
      return Qt::AlignLeft | Qt::AlignTop;
  }
}

struct StaticTextImpl : TControl::Impl {
  explicit StaticTextImpl(TWinControl* parent)
      : Impl(parent, new TextWidget, QPalette::Window, QPalette::WindowText) {
    Text().setTextFormat(Qt::PlainText);
    Text().setAlignment(QtAlignment(alignment));
    Text().clicked = [this] { Clicked(); };
  }
  TextWidget& Text() { return static_cast<TextWidget&>(*widget); }

  std::string caption;
  TAlignment alignment = taLeftJustify;
  TStaticBorderStyle borderStyle = sbsNone;
};

StaticTextImpl& Of(TControl::Impl& impl) { return static_cast<StaticTextImpl&>(impl); }

}  // namespace

TStaticText::TStaticText(TWinControl* parent)
    : TControl(std::make_unique<StaticTextImpl>(parent)) {}

std::string TStaticText::Caption() const { return Of(Base()).caption; }

void TStaticText::SetCaption(const std::string& caption) {
  StaticTextImpl& impl = Of(Base());
  if (caption == impl.caption) return;
  impl.caption = caption;
  impl.Text().setText(QString::fromStdString(caption));
}

TAlignment TStaticText::Alignment() const { return Of(Base()).alignment; }

void TStaticText::SetAlignment(TAlignment alignment) {
  StaticTextImpl& impl = Of(Base());
  if (alignment == impl.alignment) return;
  impl.alignment = alignment;
  impl.Text().setAlignment(QtAlignment(alignment));
}

TStaticBorderStyle TStaticText::BorderStyle() const { return Of(Base()).borderStyle; }

void TStaticText::SetBorderStyle(TStaticBorderStyle style) {
  StaticTextImpl& impl = Of(Base());
  if (style == impl.borderStyle) return;
  impl.borderStyle = style;
  switch (style) {
    case sbsNone:
      impl.Text().setFrameStyle(QFrame::NoFrame);
      break;
    case sbsSingle:
      impl.Text().setFrameStyle(QFrame::Box | QFrame::Plain);
      break;
    case sbsSunken:
      impl.Text().setFrameStyle(QFrame::Panel | QFrame::Sunken);
      break;
  }
}

}  // namespace vcl
