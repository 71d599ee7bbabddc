// Sonabar: a stereo peak programme meter for the desktop.

#include "app/meter_window.h"
#include "app/plain_boxes.h"
#include "app/quiet_display.h"
#include "app/readings_trace.h"
#include "platform/registry/file_registry_backend.h"
#include "platform/vcl/decimal_separator.h"
#include "platform/vcl/tapplication.h"

using sonabar::TForm1;

int main() {
  vcl::Application->Initialize();
  vcl::Application->SetTitle("Sonabar");

  sonabar::PlainBoxes boxes;
  sonabar::QuietDisplay quiet;
  sonabar::ReadingsTrace traced(quiet, vcl::DecimalSeparator());
  sonabar::CycleDisplay& display =
      sonabar::ReadingsTrace::Requested() ? static_cast<sonabar::CycleDisplay&>(traced) : quiet;

  TForm1* Form1 = nullptr;
  vcl::Application->CreateForm(Form1, sonabar::MeterWindowParts{UserRegistry(), boxes, display});
  vcl::Application->Run();
  return 0;
}
