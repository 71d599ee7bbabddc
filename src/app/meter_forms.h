// The program's two windows, created and joined as the program runs them: the meter window
// at the start, its settings dialog (whose boxes the meter's cycle reads) when it is first
// opened.
#pragma once

#include <optional>
#include <string>

#include "app/meter_window.h"
#include "platform/registry/registry_backend.h"
#include "settings/dialog_cycle_boxes.h"
#include "settings/settings_dialog.h"

namespace sonabar {

struct MeterForms {
  DialogCycleBoxes boxes;
  TForm1* Form1 = nullptr;
  TForm2* Form2 = nullptr;
};

// Creates the meter window, and makes the dialog on the first right-button press, through the
// application object, which owns them from then on. `forms` must outlive the run.
// `display`, when given, takes the place of the meter window's own drawing (tests);
// `inputForThisRun`, when given, is metered in place of the settings' input.
void CreateMeterForms(MeterForms& forms, RegistryBackend& registry, DisplayChoice display = {},
                      std::optional<std::string> inputForThisRun = std::nullopt);

}  // namespace sonabar
