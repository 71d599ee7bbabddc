// The decimal separator of the user's regional settings, for numbers typed or shown.
#pragma once

namespace vcl {

// One ASCII character; a locale whose separator is anything else gives '.'.
char DecimalSeparator();

}  // namespace vcl
