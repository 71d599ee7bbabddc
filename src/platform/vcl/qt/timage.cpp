#include "platform/vcl/timage.h"

#include <QPixmap>
#include <stdexcept>

#include "platform/vcl/qt/control_impl.h"
#include "platform/vcl/qt/image_file.h"
#include "platform/vcl/qt/text_widget.h"

namespace vcl {

TImage::TImage(TWinControl* parent)
    : TControl(std::make_unique<TControl::Impl>(parent, new TextWidget, QPalette::Window,
                                                QPalette::WindowText)) {
  static_cast<TextWidget&>(*Base().widget).setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TImage::LoadFromFile(const std::string& imagePath) {
  const QImage picture = ReadImageFile(QString::fromStdString(imagePath));
  if (picture.isNull()) throw std::runtime_error("Cannot load the picture '" + imagePath + "'");
  static_cast<TextWidget&>(*Base().widget).setPixmap(QPixmap::fromImage(picture));
}

}  // namespace vcl
