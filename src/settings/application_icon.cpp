/*
 * Gives the application object its icon from a fixed path.
 */
#include "settings/application_icon.h"

#include "platform/vcl/tapplication.h"

void UseApplicationIcon() { vcl::Application->SetIcon(kApplicationIconPath); }
