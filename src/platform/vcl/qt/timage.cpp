/*
 * Backs an image control with a text widget that shows a pixmap instead of text, read from a file
 * on request.
 */
#include <QPixmap>

#include "platform/vcl/control_factory.h"
#include "platform/vcl/qt/control_impl.h"
#include "platform/vcl/qt/image_file.h"
#include "platform/vcl/qt/text_widget.h"

namespace vcl {

namespace {

struct ImageImpl : TControl::Impl {
  explicit ImageImpl(TWinControl* parent)
      : Impl(parent, new TextWidget, QPalette::Window, QPalette::WindowText) {
    // A picture smaller than the control sits in its top left corner, not centred vertically as a
    // QLabel does by default.
    Picture().setAlignment(Qt::AlignLeft | Qt::AlignTop);
  }
  TextWidget& Picture() { return static_cast<TextWidget&>(*widget); }

  bool LoadPicture(const std::string& imagePath) override {
    const QImage picture = ReadImageFile(QString::fromStdString(imagePath));
    // On a failed read the widget is left alone, so an earlier picture stays.
    if (picture.isNull()) return false;
    Picture().setPixmap(QPixmap::fromImage(picture));
    return true;
  }
};

}  // namespace

std::unique_ptr<ControlHooks> NewImage(TWinControl* parent) {
  return std::make_unique<ImageImpl>(parent);
}

}  // namespace vcl
