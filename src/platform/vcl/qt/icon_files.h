// The application's icon as picture files of several sizes, read when a size is asked for
// and not kept: the window system takes each size once, as the window is made, and a
// decoded set of every size (up to 256 pixels) would stay in memory for the whole run.
#pragma once

#include <QIcon>
#include <QString>

namespace vcl {

// The pictures beside `path` named <name>-<size>.<suffix>, as one icon; a null icon when
// there are none.
QIcon IconFromSizedFiles(const QString& path);

}  // namespace vcl
