// Sonabar: a stereo peak programme meter for the desktop.

#include <exception>

#include "app/application_icon.h"
#include "app/command_line.h"
#include "app/meter_forms.h"
#include "platform/registry/user_registry.h"
#include "platform/vcl/command_line_text.h"
#include "platform/vcl/tapplication.h"

using namespace sonabar;

namespace {

constexpr const char* kTitle = "Sonabar";

}  // namespace

int main(int argc, char* argv[]) {
  const sonabar::CommandLineAnswer answer = sonabar::ReadCommandLine(argc, argv);
  if (!answer.runMeter) {
    vcl::ShowCommandLineText(answer.text, kTitle, answer.mistake);
    return answer.exitCode;
  }

  vcl::Application->Initialize();
  vcl::Application->SetTitle(kTitle);
  UseApplicationIcon();

  sonabar::MeterForms forms;
  try {
    sonabar::CreateMeterForms(forms, UserRegistry(), {}, answer.input);
  } catch (const std::exception& error) {
    // The window system refused the meter a window: said in the standard error box rather
    // than ended by an abort.
    vcl::Application->ShowException(error);
    return 1;
  }
  vcl::Application->Run();
  return 0;
}
