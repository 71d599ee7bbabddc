// A fresh application object per test, and a watchdog for the loops a test runs. The test
// drives the windows through the window driver, on either backend.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/vcl/tapplication.h"
#include "platform/vcl/tform.h"
#include "support/driver/window_driver.h"

namespace vcl_test {

class VclTest : public ::testing::Test {
 protected:
  VclTest() : previous_(vcl::Application) {
    vcl::Application = app_.get();
    app_->Initialize();
  }
  ~VclTest() override {
    app_.reset();
    vcl::Application = previous_;
  }

  vcl::TApplication& App() { return *app_; }

  // Runs the main loop; a loop that does not end in time is a failure and is ended.
  void RunWithWatchdog(int timeoutMs = 10000) {
    // The timer may outlive the run; it then finds the run over and does nothing.
    auto running = std::make_shared<bool>(true);
    vcl::TApplication* app = app_.get();
    After(timeoutMs, [running, app] {
      if (!*running) return;
      ADD_FAILURE() << "the main loop did not end";
      app->Terminate();
    });
    app_->Run();
    *running = false;
  }

 private:
  std::unique_ptr<vcl::TApplication> app_ = std::make_unique<vcl::TApplication>();
  vcl::TApplication* previous_;
};

// The meter window as the program sets it up.
inline void MakeMeterWindow(vcl::TForm& form) {
  form.SetBorderStyle(vcl::bsDialog);
  form.SetFormStyle(vcl::fsStayOnTop);
  form.SetPosition(vcl::poScreenCenter);
  form.SetClientWidth(120);
  form.SetClientHeight(387);
  form.SetColor(vcl::clGray);
  form.SetCaption(" Sonabar");
}

}  // namespace vcl_test
