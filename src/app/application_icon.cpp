/*
 * Passes the path of the built-in picture to the application object.
 */
#include "app/application_icon.h"

#include "platform/vcl/tapplication.h"

namespace sonabar {

void UseApplicationIcon() { vcl::Application->SetIcon(kApplicationIconPath); }

}  // namespace sonabar
