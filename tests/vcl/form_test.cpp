// Forms as a user meets them: first activation, size and place, repaints, stacking and the
// mouse.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <vector>

#include "platform/vcl/qt/native.h"
#include "platform/vcl/tform.h"
#include "platform/winuser/winuser.h"
#include "vcl_fixture.h"

namespace {

using vcl::TForm;
using vcl_test::Every;
using vcl_test::VclTest;

class FormTest : public VclTest {};

// The meter window as the program sets it up.
void MakeMeterWindow(TForm& form) {
  form.SetBorderStyle(vcl::bsDialog);
  form.SetFormStyle(vcl::fsStayOnTop);
  form.SetPosition(vcl::poScreenCenter);
  form.SetClientWidth(120);
  form.SetClientHeight(387);
  form.SetColor(vcl::clGray);
  form.SetCaption(" Sonabar");
}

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

  int countWhenShown = -1;
  int countAtEnd = -1;
  Every(10, [&] {
    if (activations == 0) return false;
    countWhenShown = activations;
    // Away to another window and back again.
    other->Show();
    NativeWidget(*other)->activateWindow();
    if (!QTest::qWaitForWindowActive(NativeWidget(*other))) ADD_FAILURE() << "other not active";
    other->Hide();
    NativeWidget(*meter)->activateWindow();
    if (!QTest::qWaitForWindowActive(NativeWidget(*meter))) ADD_FAILURE() << "meter not active";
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
  EXPECT_EQ(form.Width(), 128);
  EXPECT_EQ(form.Height(), 412);

  form.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(NativeWidget(form)));
  const QSize shown = NativeWidget(form)->size();
  EXPECT_EQ(shown, QSize(120, 387));
  // A fixed dialog frame: the user cannot resize it.
  EXPECT_EQ(NativeWidget(form)->minimumSize(), NativeWidget(form)->maximumSize());

  form.SetWidth(128);
  EXPECT_EQ(form.ClientWidth(), 120);
  form.SetWidth(136);
  EXPECT_EQ(form.ClientWidth(), 128);
  EXPECT_EQ(NativeWidget(form)->width(), 128);
  EXPECT_EQ(form.Height(), 412);
}

TEST_F(FormTest, FirstShowIsCentredThenLeftAndTopMoveTheWindow) {
  TForm form;
  MakeMeterWindow(form);
  form.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(NativeWidget(form)));
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  EXPECT_EQ(form.Left(), screen.left() + (screen.width() - 128) / 2);
  EXPECT_EQ(form.Top(), screen.top() + (screen.height() - 412) / 2);

  form.SetLeft(200);
  form.SetTop(150);
  EXPECT_EQ(form.Left(), 200);
  EXPECT_EQ(form.Top(), 150);
  // Showing again keeps the place the window has.
  form.Hide();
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
  ASSERT_TRUE(QTest::qWaitFor([&] { return paints > 0; }, 5000));
  QTest::qWait(50);
  const int settled = paints;

  form.SetColor(vcl::clGray);
  form.SetCaption(" Sonabar");
  form.SetClientWidth(120);
  form.SetClientHeight(387);
  form.SetWidth(128);
  form.SetBorderStyle(vcl::bsDialog);
  form.SetFormStyle(vcl::fsStayOnTop);
  form.SetLeft(form.Left());
  form.SetStayOnTop(true);
  QTest::qWait(100);
  EXPECT_EQ(paints, settled);

  form.SetColor(vcl::clBlack);
  EXPECT_TRUE(QTest::qWaitFor([&] { return paints > settled; }, 5000));
}

TEST_F(FormTest, FoundByCaptionAndRestackedWithoutMovingOrHiding) {
  TForm form;
  MakeMeterWindow(form);
  TForm settings;
  settings.SetCaption("Sonabar");
  EXPECT_EQ(FindWindowA(nullptr, " Sonabar"), form.Handle());
  EXPECT_EQ(FindWindowA(nullptr, "Sonabar"), settings.Handle());

  form.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(NativeWidget(form)));
  form.SetLeft(200);
  form.SetTop(200);
  QWidget* widget = NativeWidget(form);
  QWindow* window = widget->windowHandle();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->flags().testFlag(Qt::WindowStaysOnTopHint));

  const struct {
    HWND insertAfter;
    bool onTop;
  } steps[] = {{HWND_NOTOPMOST, false}, {HWND_NOTOPMOST, false}, {HWND_TOPMOST, true}};
  for (const auto& step : steps) {
    EXPECT_EQ(SetWindowPos(FindWindowA(nullptr, " Sonabar"), step.insertAfter, 0, 0, 0, 0,
                           SWP_NOMOVE | SWP_NOSIZE),
              TRUE);
    QTest::qWait(20);
    EXPECT_EQ(widget->windowHandle(), window) << "the native window was re-created";
    EXPECT_EQ(window->flags().testFlag(Qt::WindowStaysOnTopHint), step.onTop);
    EXPECT_EQ(widget->windowFlags().testFlag(Qt::WindowStaysOnTopHint), step.onTop);
    EXPECT_TRUE(form.Visible());
    EXPECT_EQ(form.Left(), 200);
    EXPECT_EQ(form.Top(), 200);
    EXPECT_EQ(form.ClientWidth(), 120);
  }
  // Stacking before the window was ever shown is kept for its first show.
  settings.SetStayOnTop(true);
  settings.Show();
  ASSERT_NE(NativeWidget(settings)->windowHandle(), nullptr);
  EXPECT_TRUE(NativeWidget(settings)->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST_F(FormTest, MouseButtonsReachOnMouseDownAndALeftClickRunsOnClick) {
  TForm form;
  MakeMeterWindow(form);
  form.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(NativeWidget(form)));
  struct Press {
    vcl::TMouseButton button;
    int x;
    int y;
    bool operator==(const Press&) const = default;
  };
  std::vector<Press> presses;
  int clicks = 0;
  form.OnMouseDown = [&](vcl::TObject*, vcl::TMouseButton button, vcl::TShiftState shift, int x,
                         int y) {
    EXPECT_EQ(shift.Contains(vcl::ssShift), button == vcl::mbMiddle);
    presses.push_back({button, x, y});
  };
  form.OnClick = [&](vcl::TObject*) { ++clicks; };

  QWidget* widget = NativeWidget(form);
  QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(50, 100));
  QTest::mouseClick(widget, Qt::RightButton, {}, QPoint(60, 300));
  QTest::mouseClick(widget, Qt::MiddleButton, Qt::ShiftModifier, QPoint(5, 6));

  EXPECT_EQ(presses, (std::vector<Press>{
                         {vcl::mbLeft, 50, 100}, {vcl::mbRight, 60, 300}, {vcl::mbMiddle, 5, 6}}));
  EXPECT_EQ(clicks, 1);
}

}  // namespace
