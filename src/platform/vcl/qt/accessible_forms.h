// The forms and the controls that show values of ours, as assistive technology meets them.
#pragma once

namespace vcl {

// Makes the forms readable as windows (the main form) and dialogs (every other form), and
// the controls given a value readable as texts. Calling it again changes nothing.
void UseAccessibleForms();

}  // namespace vcl
