// The forms as a Windows user meets them, seen through the system's own calls: which window
// owns which, what stays above what, what the colour picker shows, and an error met inside
// the system's call of a window.
#include "platform/vcl/win32/windows_api.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/vcl/tapplication.h"
#include "platform/vcl/tcolordialog.h"
#include "platform/vcl/win32/form_window.h"
#include "vcl_fixture.h"

namespace {

using vcl::TForm;
using vcl_test::Every;
using vcl_test::MakeMeterWindow;
using vcl_test::ModalWindow;
using vcl_test::VclTest;
using vcl_test::WhenModalOpens;

class WindowsBehaviourTest : public VclTest {};

HWND WindowOf(const TForm& form) { return vcl::FormWindow::Of(form).Handle(); }

// Whether `upper` is stacked above `lower` among the top-level windows.
bool StackedAbove(HWND upper, HWND lower) {
  for (HWND at = GetWindow(upper, GW_HWNDNEXT); at != nullptr; at = GetWindow(at, GW_HWNDNEXT)) {
    if (at == lower) return true;
  }
  return false;
}

// The settings belong to the meter: no taskbar button of their own, always above it; and a
// box the program opens while the meter stays on top opens above the meter, owned by it.
TEST_F(WindowsBehaviourTest, TheMeterOwnsTheSettingsAndItsBoxesOpenAboveIt) {
  TForm* meter = nullptr;
  TForm* settings = nullptr;
  App().CreateForm(meter);
  App().CreateForm(settings);
  MakeMeterWindow(*meter);
  // The application takes the forms with it when the run ends.
  const HWND meterWindow = WindowOf(*meter);
  EXPECT_EQ(GetWindow(WindowOf(*settings), GW_OWNER), meterWindow);
  EXPECT_EQ(GetWindow(meterWindow, GW_OWNER), nullptr);

  HWND boxOwner = nullptr;
  bool boxAbove = false;
  bool settingsAbove = false;
  Every(20, [&] {
    if (!meter->Visible()) return false;
    WhenModalOpens([&](ModalWindow& box) {
      const HWND shown = reinterpret_cast<HWND>(vcl_test::OpenModalId());
      boxOwner = GetWindow(shown, GW_OWNER);
      boxAbove = StackedAbove(shown, meterWindow);
      box.Accept();
    });
    App().MessageBox("WaveInOpen Error.", " Peak Programme Meter Error", MB_OK);
    settings->Show();
    settingsAbove = StackedAbove(WindowOf(*settings), meterWindow);
    App().Terminate();
    return true;
  });
  RunWithWatchdog();

  EXPECT_EQ(boxOwner, meterWindow);
  EXPECT_TRUE(boxAbove) << "the box opened beneath the meter";
  EXPECT_TRUE(settingsAbove);
}

// Another window that takes the top of the stay-on-top windows is answered each time the
// meter re-applies its stacking (every paint does), not only when the choice changes.
TEST_F(WindowsBehaviourTest, StayingOnTopIsAppliedAgainWhenItHasNotChanged) {
  TForm meter;
  MakeMeterWindow(meter);
  meter.Show();
  ASSERT_TRUE(vcl_test::WaitExposed(meter));
  const HWND other = CreateWindowExW(WS_EX_TOPMOST, L"STATIC", L"another program", WS_POPUP, 0, 0,
                                     50, 50, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(other, nullptr);
  ShowWindow(other, SW_SHOWNOACTIVATE);
  SetWindowPos(other, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  ASSERT_TRUE(StackedAbove(other, WindowOf(meter)));

  meter.SetStayOnTop(true);
  EXPECT_TRUE(StackedAbove(WindowOf(meter), other));
  DestroyWindow(other);
}

// The colour picker opens as the system's picker does by default: the custom colours' pane
// stays folded until the user asks for it.
TEST_F(WindowsBehaviourTest, ColourPickerOpensWithItsCustomColoursFolded) {
  TForm form;
  form.Show();
  ASSERT_TRUE(vcl_test::WaitExposed(form));
  bool folded = false;
  WhenModalOpens([&](ModalWindow& picker) {
    const HWND shown = reinterpret_cast<HWND>(vcl_test::OpenModalId());
    RECT whole;
    RECT redBox;
    GetWindowRect(shown, &whole);
    // The red value's box stands in the custom colours' pane.
    GetWindowRect(GetDlgItem(shown, 706), &redBox);
    folded = redBox.left >= whole.right;
    picker.Reject();
  });
  vcl::TColorDialog dialog;
  dialog.Execute();
  EXPECT_TRUE(folded) << "the picker opened with its custom colours' pane unfolded";
}

// An error met where the system called the window (its image cannot be made for a paint)
// is shown in the standard error box once the paint is over, once, and the window goes on
// once it can.
TEST_F(WindowsBehaviourTest, AnErrorInsideThePaintIsShownAndTheWindowGoesOn) {
  App().SetTitle("Sonabar");
  TForm form;
  form.SetClientWidth(120);
  form.SetClientHeight(387);
  form.SetColor(vcl::clGray);
  form.Show();
  ASSERT_TRUE(vcl_test::WaitExposed(form));

  int boxes = 0;
  std::string text;
  WhenModalOpens([&](ModalWindow& box) {
    ++boxes;
    text = box.Text();
    box.Accept();
  });
  // Every GDI object the program may have taken: no image can be made for the new size.
  std::vector<HBRUSH> taken;
  while (taken.size() < 1000000) {
    const HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    if (brush == nullptr) break;
    taken.push_back(brush);
  }
  EXPECT_ANY_THROW(form.SetClientWidth(200));
  form.Invalidate();
  UpdateWindow(WindowOf(form));
  for (const HBRUSH brush : taken) DeleteObject(brush);
  vcl_test::Wait(300);
  EXPECT_EQ(boxes, 1);
  EXPECT_EQ(text, "Cannot make the window's image");

  form.SetClientWidth(120);
  form.Invalidate();
  EXPECT_TRUE(vcl_test::WaitFor([&] { return vcl_test::ImagePixel(form, 60, 200) == 0x808080; }));
  EXPECT_EQ(boxes, 1);
}

// The end of the session waits for work run aside (a settings save) before the program
// ends, which would otherwise cut the work short.
TEST_F(WindowsBehaviourTest, TheEndOfTheSessionWaitsForWorkRunAside) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        TForm* form = nullptr;
        App().CreateForm(form);
        form->Show();
        const HWND window = WindowOf(*form);
        App().RunInBackground([window] {
          PostMessageW(window, WM_ENDSESSION, TRUE, 0);
          Sleep(300);
          std::fputs("work done\n", stderr);
          std::fflush(stderr);
        });
        std::abort();
      },
      ::testing::ExitedWithCode(0), "work done");
}

}  // namespace
