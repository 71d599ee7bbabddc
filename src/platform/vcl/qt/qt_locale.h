// The decimal separator of any locale, by the rule DecimalSeparator applies to the user's.
#pragma once

class QLocale;

namespace vcl {

char DecimalSeparatorOf(const QLocale& locale);

}  // namespace vcl
