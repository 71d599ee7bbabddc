// A meter window's picture, on either backend: a form built as the meter window is, the
// display on it, and the settings it reads. Pixels are read back from the form's image; at
// twice the size every client pixel must be a sharp block of four.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "display/meter_display.h"
#include "platform/vcl/tapplication.h"
#include "platform/vcl/tform.h"
#include "support/driver/window_driver.h"

namespace sonabar::display_test {

using vcl::TColor;

// A TColor as the driver reads pixels: 0xRRGGBB.
constexpr std::uint32_t Rgb(TColor colour) {
  return ((colour & 0xFFu) << 16) | (colour & 0xFF00u) | ((colour >> 16) & 0xFFu);
}

class DisplayTest : public ::testing::Test {
 protected:
  DisplayTest() : previous_(vcl::Application) {
    vcl::Application = app_.get();
    app_->Initialize();
    form_ = std::make_unique<vcl::TForm>();
    form_->SetBorderStyle(vcl::bsDialog);
    form_->SetClientWidth(120);
    form_->SetClientHeight(387);
    form_->SetColor(vcl::clGray);
    form_->SetCaption(kMeterCaption);
    display_ = std::make_unique<MeterDisplay>(
        *form_, state_, FaceSettings{amber_, onTop_, dbScale_, cal_, decay_, acolor_, bcolor_},
        [this](const std::string& cal, const std::string& decay) {
          boxCal_ = cal;
          boxDecay_ = decay;
          ++boxWrites_;
        },
        '.');
    const auto paint = form_->OnPaint;
    form_->OnPaint = [this, paint](vcl::TObject* sender) {
      paint(sender);
      ++paints_;
    };
  }
  ~DisplayTest() override {
    display_.reset();
    form_.reset();
    app_.reset();
    vcl::Application = previous_;
  }

  void ShowAndSettle() {
    form_->Show();
    ASSERT_TRUE(vcl_test::WaitExposed(*form_));
    ASSERT_TRUE(vcl_test::WaitFor([this] { return paints_ > 0; }, 5000));
    vcl_test::Wait(50);
  }

  // Paints the whole face again and waits for it.
  void Repaint() {
    const int before = paints_;
    form_->Invalidate();
    ASSERT_TRUE(vcl_test::WaitFor([&] { return paints_ > before; }, 5000));
  }

  std::uint32_t Pixel(int x, int y) const { return vcl_test::ImagePixel(*form_, x, y); }

  MeterDisplay& Display() { return *display_; }
  vcl::TForm& Form() { return *form_; }
  int Baseline() const { return state_.Baseline; }

  bool amber_ = true;
  bool onTop_ = true;
  bool dbScale_ = true;
  std::string cal_ = "-18";
  std::string decay_ = "3";
  vcl::TColor acolor_ = 0x40FF00;
  vcl::TColor bcolor_ = 0x40FF00;
  std::string boxCal_ = " 0";
  std::string boxDecay_ = " 2";
  int boxWrites_ = 0;
  int paints_ = 0;
  MeterState state_;

 private:
  std::unique_ptr<vcl::TApplication> app_ = std::make_unique<vcl::TApplication>();
  vcl::TApplication* previous_;
  std::unique_ptr<vcl::TForm> form_;
  std::unique_ptr<MeterDisplay> display_;
};

}  // namespace sonabar::display_test
