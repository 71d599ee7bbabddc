#include "app/meter_forms.h"

#include <string>

#include "platform/vcl/tapplication.h"

namespace sonabar {

void CreateMeterForms(MeterForms& forms, RegistryBackend& registry, DisplayChoice display) {
  vcl::Application->CreateForm(forms.Form1,
                               MeterWindowParts{
                                   .registry = registry,
                                   .boxes = forms.boxes,
                                   .display = display,
                                   .storedTextsToBoxes =
                                       [&forms](const std::string&, const std::string&) {
                                         if (forms.Form2 != nullptr)
                                           forms.Form2->WriteStoredTexts();
                                       },
                                   .openSettings =
                                       [&forms] {
                                         if (forms.Form2 != nullptr) forms.Form2->OpenSettings();
                                       },
                               });
  TForm1* meter = forms.Form1;
  vcl::Application->CreateForm(
      forms.Form2, SettingsDialogParts{.settings = meter->Settings,
                                       .registry = registry,
                                       .setScaleLabels = [meter] { meter->Face.SetScaleLabels(); },
                                       .liveBoxes = &forms.boxes});
}

}  // namespace sonabar
