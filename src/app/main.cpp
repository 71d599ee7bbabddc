// Sonabar: a stereo peak programme meter for the desktop.

#include "app/meter_forms.h"
#include "platform/registry/user_registry.h"
#include "platform/vcl/tapplication.h"
#include "settings/application_icon.h"

int main() {
  vcl::Application->Initialize();
  vcl::Application->SetTitle("Sonabar");
  UseApplicationIcon();

  sonabar::MeterForms forms;
  sonabar::CreateMeterForms(forms, UserRegistry());
  vcl::Application->Run();
  return 0;
}
