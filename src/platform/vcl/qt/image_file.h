// Reading a picture file (or a compiled-in resource) in the format its name gives.
#pragma once

#include <QImage>
#include <QString>

namespace vcl {

// The picture at `path`, read as the format its suffix names when it has one: probing a file
// of unnamed format loads every image-format plugin, which then stay in memory for the whole
// run. A null image when it cannot be read.
QImage ReadImageFile(const QString& path);

}  // namespace vcl
