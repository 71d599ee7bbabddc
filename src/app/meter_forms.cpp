/*
 * Builds the meter window at once and hands it a function that builds the settings dialog on
 * demand. The two windows are joined by callbacks and the shared MeterForms: the dialog acts on
 * the meter's settings, face and capture, while the meter has its stored texts written to the
 * dialog's boxes if there is a dialog.
 */
#include "app/meter_forms.h"

#include <string>
#include <utility>

#include "app/application_icon.h"
#include "platform/vcl/tapplication.h"
#include "platform/wavein/wave_inputs.h"

namespace sonabar {

void CreateMeterForms(MeterForms& forms, RegistryBackend& registry, DisplayChoice display,
                      std::optional<std::string> inputForThisRun) {
  // The dialog is made when it is first opened: a meter left running all day need not keep
  // a window it may never show. Until then the cycle reads the stored texts.
  const auto dialog = [&forms, &registry]() -> TForm2* {
    // Form2 doubles as the flag: CreateForm fills it on the first call, so later presses reopen
    // the same dialog.
    if (forms.Form2 == nullptr) {
      // Copied by value into the callbacks below, which outlive this local pointer.
      TForm1* meter = forms.Form1;
      vcl::Application->CreateForm(
          forms.Form2,
          SettingsDialogParts{
              .settings = meter->Settings,
              .registry = registry,
              .setScaleLabels = [meter] { meter->Face.SetScaleLabels(); },
              .liveBoxes = &forms.boxes,
              .applyMeterStacking = [meter](bool onTop) { meter->SetStayOnTop(onTop); },
              .iconPath = kApplicationIconPath,
              .listInputs = ListWaveInputs,
              .meteredInput =
                  [meter] {
                    return MeteredInput{meter->Capture.ChosenInput(),
                                        meter->Capture.InputConnected()};
                  },
              .switchInput =
                  [meter](const std::string& input) { meter->Capture.SwitchInput(input); }});
    }
    return forms.Form2;
  };
  // The meter keeps the openSettings function after this call returns, so the registry it holds by
  // reference must live as long as forms.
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
                                   .openSettings = [dialog] { dialog()->OpenSettings(); },
                                   .inputForThisRun = std::move(inputForThisRun),
                               });
  // Has to follow CreateForm, since Form1 is null until then.
  forms.boxes.UseStoredTexts(&forms.Form1->Settings);
}

}  // namespace sonabar
