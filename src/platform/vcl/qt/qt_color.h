// TColor to the toolkit's colour; system colours follow the desktop's palette.
#pragma once

#include <QColor>

#include "platform/vcl/vcl_types.h"

namespace vcl {

QColor ToQColor(TColor color);

}  // namespace vcl
