// A fresh application object per test, on Qt's offscreen platform, and the small helpers
// that let a test act while the message loop (or a modal box's loop) runs.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <functional>
#include <memory>

#include "platform/vcl/tapplication.h"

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
    QTimer::singleShot(timeoutMs, qApp, [this] {
      ADD_FAILURE() << "the main loop did not end";
      app_->Terminate();
    });
    app_->Run();
  }

 private:
  std::unique_ptr<vcl::TApplication> app_ = std::make_unique<vcl::TApplication>();
  vcl::TApplication* previous_;
};

// Calls `step` every few milliseconds from whatever loop is running, until it returns true.
// The timer belongs to the toolkit, so it goes away with it.
inline void Every(int intervalMs, std::function<bool()> step) {
  auto* timer = new QTimer(qApp);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, step = std::move(step)] {
    if (step()) {
      timer->stop();
      timer->deleteLater();
    }
  });
  timer->start(intervalMs);
}

// Calls `act` once with the modal box as soon as one is open.
inline void WhenModalOpens(std::function<void(QWidget*)> act) {
  Every(10, [act = std::move(act)] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible()) return false;
    act(modal);
    return true;
  });
}

}  // namespace vcl_test
