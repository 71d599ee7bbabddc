// Forms as a user meets them: first activation, size and place, repaints, stacking and the
// mouse.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/vcl/tedit.h"
#include "platform/vcl/tform.h"
#include "vcl_fixture.h"

namespace {

using vcl::TForm;
using vcl_test::Area;
using vcl_test::Every;
using vcl_test::MakeMeterWindow;
using vcl_test::Mouse;
using vcl_test::VclTest;

// Shows real forms and checks what a user would notice: activation, frame size, position,
// repaints, stacking, Escape and mouse buttons. Tests that need the application's loop create
// their forms through App(), queue a step with Every, and have that step call Terminate so that
// RunWithWatchdog returns. The others keep a form on the stack and wait for it themselves. Many
// expected numbers rest on MakeMeterWindow, which gives a client area of 120 x 387 inside an outer
// 128 x 412.
class FormTest : public VclTest {};

TEST_F(FormTest, OnActivateRunsOnceAtTheFirstShowAndNeverAgain) {
  TForm* meter = nullptr;
  TForm* other = nullptr;
  App().CreateForm(meter);
  App().CreateForm(other);
  int activations = 0;
  meter->OnActivate = [&](vcl::TObject* sender) {
    EXPECT_EQ(sender, meter);
    ++activations;
  };

  // Starting at -1 makes the checks at the end fail if the queued step never got as far as
  // counting.
  int countWhenShown = -1;
  int countAtEnd = -1;
  Every(10, [&] {
    // The loop has to deliver the first activation by itself; until then the step asks to be run
    // again.
    if (activations == 0) return false;
    countWhenShown = activations;
    // Away to another window and back again.
    other->Show();
    // An ASSERT cannot be used in a lambda that returns bool, and leaving early would skip
    // Terminate, so a failure is noted and the step goes on.
    if (!vcl_test::Activate(*other)) ADD_FAILURE() << "other not active";
    other->Hide();
    if (!vcl_test::Activate(*meter)) ADD_FAILURE() << "meter not active";
    countAtEnd = activations;
    App().Terminate();
    return true;
  });
  RunWithWatchdog();

  EXPECT_EQ(countWhenShown, 1);
  EXPECT_EQ(countAtEnd, 1);
}

TEST_F(FormTest, OuterSizeIsTheClientAreaPlusTheDesignedFrame) {
  TForm form;
  MakeMeterWindow(form);
  EXPECT_EQ(form.ClientWidth(), 120);
  EXPECT_EQ(form.ClientHeight(), 387);
  // The frame adds 128 - 120 = 8 pixels across and 412 - 387 = 25 down.
  EXPECT_EQ(form.Width(), 128);
  EXPECT_EQ(form.Height(), 412);

  form.Show();
  ASSERT_TRUE(vcl_test::WaitExposed(form));
  EXPECT_EQ(vcl_test::ShownClientSize(form), (Area{0, 0, 120, 387}));
  // A fixed dialog frame: the user cannot resize it.
  EXPECT_FALSE(vcl_test::Resizable(form));

  form.SetWidth(128);
  EXPECT_EQ(form.ClientWidth(), 120);
  // The new width is the outer one: 136 less the frame's 8 leaves a client width of 128, and the
  // height is untouched.
  form.SetWidth(136);
  EXPECT_EQ(form.ClientWidth(), 128);
  EXPECT_EQ(vcl_test::ShownClientSize(form).width, 128);
  EXPECT_EQ(form.Height(), 412);
}

TEST_F(FormTest, FirstShowIsCentredThenLeftAndTopMoveTheWindow) {
  TForm form;
  MakeMeterWindow(form);
  form.Show();
  ASSERT_TRUE(vcl_test::WaitExposed(form));
  const Area screen = vcl_test::CentringArea();
  // The outer size is what gets centred, frame included: on an area 1920 wide starting at 0, Left
  // is (1920 - 128) / 2 = 896.
  EXPECT_EQ(form.Left(), screen.left + (screen.width - 128) / 2);
  EXPECT_EQ(form.Top(), screen.top + (screen.height - 412) / 2);

  form.SetLeft(200);
  form.SetTop(150);
  EXPECT_EQ(form.Left(), 200);
  EXPECT_EQ(form.Top(), 150);
  // Showing again keeps the place the window has.
  form.Hide();
  // A second show must not centre the form again, or the place set from code would be lost.
  form.Show();
  EXPECT_EQ(form.Left(), 200);
  EXPECT_EQ(form.Top(), 150);
}

TEST_F(FormTest, SettingAPropertyToItsCurrentValueRedrawsNothing) {
  TForm form;
  MakeMeterWindow(form);
  int paints = 0;
  form.OnPaint = [&](vcl::TObject*) { ++paints; };
  form.Show();
  ASSERT_TRUE(vcl_test::WaitFor([&] { return paints > 0; }));
  // Opening a window can bring several paints; they have to be over before the count is taken as
  // the baseline.
  vcl_test::Wait(50);
  const int settled = paints;

  // Each setter up to the wait gets the value the form already has, so one that repaints without
  // comparing first raises the count.
  form.SetColor(vcl::clGray);
  form.SetCaption(" Sonabar");
  form.SetClientWidth(120);
  form.SetClientHeight(387);
  form.SetWidth(128);
  form.SetBorderStyle(vcl::bsDialog);
  form.SetFormStyle(vcl::fsStayOnTop);
  form.SetLeft(form.Left());
  form.SetStayOnTop(true);
  vcl_test::Wait(100);
  EXPECT_EQ(paints, settled);

  // A real change must still repaint, which shows that the quiet before it was not a dead paint
  // handler.
  form.SetColor(vcl::clBlack);
  EXPECT_TRUE(vcl_test::WaitFor([&] { return paints > settled; }));
}

TEST_F(FormTest, RestackedWithoutMovingOrHiding) {
  TForm form;
  MakeMeterWindow(form);
  TForm settings;
  settings.SetCaption("Sonabar");

  form.Show();
  ASSERT_TRUE(vcl_test::WaitExposed(form));
  form.SetLeft(200);
  form.SetTop(200);
  EXPECT_TRUE(vcl_test::StaysOnTop(form));
  // The id is kept to compare after each restacking, since a window destroyed and made anew would
  // normally carry another one.
  const std::uintptr_t window = vcl_test::NativeWindowId(form);
  ASSERT_NE(window, 0u);

  // Starting from on top, this covers a real change, a repeat of the same value, and the change
  // back.
  for (const bool onTop : {false, false, true}) {
    form.SetStayOnTop(onTop);
    vcl_test::Wait(20);
    EXPECT_EQ(vcl_test::NativeWindowId(form), window) << "the native window was re-created";
    EXPECT_EQ(vcl_test::StaysOnTop(form), onTop);
    EXPECT_TRUE(form.Visible());
    EXPECT_EQ(form.Left(), 200);
    EXPECT_EQ(form.Top(), 200);
    EXPECT_EQ(form.ClientWidth(), 120);
  }
  // Stacking before the window was ever shown is kept for its first show.
  settings.SetStayOnTop(true);
  settings.Show();
  ASSERT_NE(vcl_test::NativeWindowId(settings), 0u);
  EXPECT_TRUE(vcl_test::StaysOnTop(settings));
}

// Escape leaves a form shown modally as its close box does, and never closes a window shown
// plainly (the meter), whichever of its controls has the keyboard.
TEST_F(FormTest, EscapeLeavesOnlyAFormShownModally) {
  TForm* meter = nullptr;
  TForm* dialog = nullptr;
  App().CreateForm(meter);
  App().CreateForm(dialog);
  vcl::TEdit meterBox(meter);
  vcl::TEdit dialogBox(dialog);
  int meterQueries = 0;
  // Counting the queries catches even an attempt to close that would have left the meter visible.
  meter->OnCloseQuery = [&](vcl::TObject*, bool&) { ++meterQueries; };
  vcl::TModalResult result = vcl::mrNone;

  Every(20, [&] {
    if (!meter->Visible()) return false;
    vcl_test::Press(meterBox, vcl_test::Key::Escape);
    // Gives a close set off by the key time to take effect before visibility is checked.
    vcl_test::Wait(50);
    EXPECT_TRUE(meter->Visible());
    // Queued before ShowModal because that call blocks; the 100 ms let the dialog open before the
    // key arrives.
    vcl_test::After(100, [&] { vcl_test::Press(dialogBox, vcl_test::Key::Escape); });
    result = dialog->ShowModal();
    App().Terminate();
    return true;
  });
  RunWithWatchdog();

  EXPECT_EQ(meterQueries, 0) << "Escape asked the meter to close";
  EXPECT_EQ(result, vcl::mrCancel);
}

TEST_F(FormTest, MouseButtonsReachOnMouseDownAndALeftClickRunsOnClick) {
  TForm form;
  MakeMeterWindow(form);
  form.Show();
  ASSERT_TRUE(vcl_test::WaitExposed(form));
  struct Press {
    vcl::TMouseButton button;
    int x;
    int y;
    // Lets EXPECT_EQ compare whole vectors, so the order of the presses is checked as well as
    // their contents.
    bool operator==(const Press&) const = default;
  };
  std::vector<Press> presses;
  int clicks = 0;
  form.OnMouseDown = [&](vcl::TObject*, vcl::TMouseButton button, vcl::TShiftState shift, int x,
                         int y) {
    // Only the middle click below is made with Shift held, so Shift must be reported for that
    // button and for no other.
    EXPECT_EQ(shift.Contains(vcl::ssShift), button == vcl::mbMiddle);
    presses.push_back({button, x, y});
  };
  form.OnClick = [&](vcl::TObject*) { ++clicks; };

  vcl_test::Click(form, Mouse::Left, 50, 100);
  vcl_test::Click(form, Mouse::Right, 60, 300);
  vcl_test::Click(form, Mouse::Middle, 5, 6, true);

  EXPECT_EQ(presses, (std::vector<Press>{
                         {vcl::mbLeft, 50, 100}, {vcl::mbRight, 60, 300}, {vcl::mbMiddle, 5, 6}}));
  // Three buttons went down, but the right and middle ones must not count as clicks.
  EXPECT_EQ(clicks, 1);
}

}  // namespace
