// A window woken once per meter buffer that does nothing when woken: what the window
// toolkit's own event loop costs at the meter's rate, with no audio, metering or drawing.
// Between the bare wake-up floor and the meter it shows how much of the meter's cost any
// program with a window pays.
#include "platform/vcl/tapplication.h"
#include "platform/vcl/tform.h"
#include "platform/vcl/tlabel.h"
#include "platform/vcl/ttimer.h"

namespace {

class TFloorForm : public vcl::TForm {
 public:
  TFloorForm() : Name(this) {
    SetCaption(" Sonabar floor");
    SetWidth(80);
    // Something on it, so that a script can tell the window has been drawn.
    Name.SetCaption("floor");
    // The meter's buffer period, 1100 frames at 44100 frames a second, to the millisecond.
    Ticks.SetInterval(25);
    Ticks.OnTimer = [](vcl::TObject*) {};
  }

  vcl::TLabel Name;
  vcl::TTimer Ticks;
};

}  // namespace

int main() {
  vcl::Application->Initialize();
  vcl::Application->SetTitle("Sonabar floor");
  TFloorForm* form = nullptr;
  vcl::Application->CreateForm(form);
  vcl::Application->Run();
  return 0;
}
