// Sonabar: a stereo peak programme meter for the desktop.

#include <string>

#include "app/meter_window.h"
#include "app/plain_boxes.h"
#include "platform/registry/file_registry_backend.h"
#include "platform/vcl/tapplication.h"

using sonabar::TForm1;

int main() {
  vcl::Application->Initialize();
  vcl::Application->SetTitle("Sonabar");

  sonabar::PlainBoxes boxes;
  const auto storedTextsToBoxes = [&boxes](const std::string& cal, const std::string& decay) {
    boxes.calibration = cal;
    boxes.decay = decay;
  };

  TForm1* Form1 = nullptr;
  vcl::Application->CreateForm(
      Form1, sonabar::MeterWindowParts{UserRegistry(), boxes, {}, storedTextsToBoxes});
  vcl::Application->Run();
  return 0;
}
