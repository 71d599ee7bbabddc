#include "platform/vcl/qt/image_file.h"

#include <QByteArray>
#include <QFileInfo>
#include <QImageReader>

namespace vcl {

QImage ReadImageFile(const QString& path) {
  const QByteArray format = QFileInfo(path).suffix().toLower().toLatin1();
  QImageReader reader(path, format);
  // Named formats only: a file whose content is of another format is refused rather than
  // probed.
  reader.setAutoDetectImageFormat(format.isEmpty());
  return reader.read();
}

}  // namespace vcl
