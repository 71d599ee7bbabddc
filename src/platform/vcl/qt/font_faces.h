// The faces a form's design names, mapped to faces this desktop has. Layouts were measured
// with the Windows faces, so each maps to one with the same advance widths where one exists.
#pragma once

#include <QString>
#include <string>

namespace vcl {

// "Arial" and "MS Sans Serif" become "Liberation Sans" (metric-compatible with Arial, and
// the nearest installed match for the narrow MS Sans Serif); other names pass unchanged.
QString InstalledFace(const std::string& designedName);

}  // namespace vcl
