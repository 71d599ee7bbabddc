// The settings dialog's kinds of control, used as the user uses them: check boxes and radio
// buttons, panels that hold and lock controls, the OK button ending a modal showing, the
// colour picker and a picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>

#include "platform/vcl/tbutton.h"
#include "platform/vcl/tcheckbox.h"
#include "platform/vcl/tcolordialog.h"
#include "platform/vcl/tedit.h"
#include "platform/vcl/tform.h"
#include "platform/vcl/tgroupbox.h"
#include "platform/vcl/timage.h"
#include "platform/vcl/tpanel.h"
#include "platform/vcl/tradiobutton.h"
#include "vcl_fixture.h"

namespace {

using vcl::TForm;
using vcl_test::Every;
using vcl_test::ModalWindow;
using vcl_test::VclTest;
using vcl_test::WhenModalOpens;

// Puts controls on a real form, changes them from code and through simulated clicks and keys, then
// checks their state, handler counts and the pixels on screen. The tests for check boxes, radio
// buttons, panels and pictures place their controls first and call ShowAndSettle before any input
// or pixel read. The two modal tests queue their script before the blocking ShowModal or Execute
// call. Controls are locals of a test body and dialog_ is a fixture member, so the controls are
// destroyed before the form under them.
class DialogControlsTest : public VclTest {
 protected:
  DialogControlsTest() {
    // Large enough for the placements below: the OK button ends at 265 + 64 = 329 across and 472 +
    // 25 = 497 down.
    dialog_.SetClientWidth(336);
    dialog_.SetClientHeight(502);
  }
  void ShowAndSettle() {
    dialog_.Show();
    // Input and pixel reads need a window that is really on screen, not merely one that was asked
    // to show.
    EXPECT_TRUE(vcl_test::WaitExposed(dialog_));
  }

  TForm dialog_;
};

TEST_F(DialogControlsTest, CheckBoxRunsOnClickForTheUserAndForAChangeFromCode) {
  vcl::TCheckBox lockSet(&dialog_);
  lockSet.SetBounds(8, 472, 89, 17);
  lockSet.SetCaption("LockSettings");
  lockSet.SetAlignment(vcl::taLeftJustify);
  int clicks = 0;
  lockSet.OnClick = [&](vcl::TObject* sender) {
    EXPECT_EQ(sender, &lockSet);
    ++clicks;
  };
  ShowAndSettle();

  // Setting the box from code counts as a click, but only when the value changes: true gives 1,
  // true again stays at 1, and the user's click back to false gives 2.
  lockSet.SetChecked(true);
  EXPECT_EQ(clicks, 1);
  lockSet.SetChecked(true);
  EXPECT_EQ(clicks, 1) << "no change, no click";
  vcl_test::Click(lockSet);
  EXPECT_FALSE(lockSet.Checked());
  EXPECT_EQ(clicks, 2);
}

TEST_F(DialogControlsTest, RadioButtonsInAGroupBoxExcludeEachOther) {
  vcl::TGroupBox scale(&dialog_);
  scale.SetBounds(20, 137, 145, 49);
  scale.SetCaption("  Scale  ");
  // Both buttons have the group box as parent, and that shared parent is what makes them one
  // exclusive set.
  vcl::TRadioButton oneToSeven(&scale);
  oneToSeven.SetBounds(16, 24, 49, 17);
  oneToSeven.SetCaption("1 - 7");
  vcl::TRadioButton decibels(&scale);
  decibels.SetBounds(80, 24, 49, 17);
  decibels.SetCaption("dB");
  oneToSeven.SetChecked(true);
  ShowAndSettle();

  decibels.SetChecked(true);
  EXPECT_FALSE(oneToSeven.Checked());
  // The exclusion is checked in both directions, first through a change from code and now through
  // the user's click.
  vcl_test::Click(oneToSeven);
  EXPECT_TRUE(oneToSeven.Checked());
  EXPECT_FALSE(decibels.Checked());
}

TEST_F(DialogControlsTest, ADisabledPanelLocksEveryControlOnItAndASwatchTakesClicks) {
  vcl::TPanel settings(&dialog_);
  settings.SetBounds(7, 96, 321, 361);
  settings.SetBevelInner(vcl::bvLowered);
  vcl::TEdit calibration(&settings);
  calibration.SetBounds(196, 26, 36, 24);
  calibration.SetText(" 0");
  vcl::TCheckBox yellow(&settings);
  yellow.SetBounds(25, 202, 133, 17);
  // The swatch sits on settings, so its bounds count from that panel's corner and it is locked
  // along with it.
  vcl::TPanel swatch(&settings);
  swatch.SetBounds(144, 313, 9, 40);
  swatch.SetBevelOuter(vcl::bvLowered);
  swatch.SetColor(vcl::clGreen);
  int swatchClicks = 0;
  swatch.OnClick = [&](vcl::TObject*) { ++swatchClicks; };
  ShowAndSettle();

  vcl_test::Click(swatch);
  EXPECT_EQ(swatchClicks, 1);
  // The point is 4 pixels into the swatch's 9 and 20 into its 40, clear of the lowered edge;
  // adding the panel's corner gives (155, 429) on the form.
  EXPECT_EQ(vcl_test::ShownPixel(dialog_, 7 + 148, 96 + 333), 0x008000u);

  // Only the parent is disabled. The three inputs that follow must all be lost, so swatchClicks
  // keeps the 1 it had before the lock.
  settings.SetEnabled(false);
  vcl_test::Click(yellow);
  vcl_test::Type(calibration, "5");
  vcl_test::Click(swatch);
  EXPECT_FALSE(yellow.Checked());
  EXPECT_EQ(calibration.Text(), " 0");
  EXPECT_EQ(swatchClicks, 1);
  EXPECT_TRUE(calibration.Enabled()) << "the control's own state is kept";
}

TEST_F(DialogControlsTest, ButtonWithAModalResultEndsTheModalShowing) {
  vcl::TButton ok(&dialog_);
  ok.SetBounds(265, 472, 64, 25);
  ok.SetCaption("OK");
  int clicks = 0;
  ok.OnClick = [&](vcl::TObject*) { ++clicks; };
  ok.SetModalResult(vcl::mrOk);
  // ShowModal blocks, so the click is queued beforehand; returning false means try again in 20 ms,
  // until the dialog is up.
  Every(20, [&] {
    if (!dialog_.Visible()) return false;
    vcl_test::Click(ok);
    return true;
  });
  EXPECT_EQ(dialog_.ShowModal(), vcl::mrOk);
  EXPECT_EQ(clicks, 1);
}

TEST_F(DialogControlsTest, ColourPickerKeepsTheLastChosenColourAndCancelChangesNothing) {
  vcl::TColorDialog picker;
  EXPECT_EQ(picker.Color(), vcl::clBlack);
  vcl::TColor openedOn = vcl::clWhite;
  WhenModalOpens([&](ModalWindow& dialog) {
    openedOn = dialog.CurrentColour();
    // Three different bytes, so a mix-up of red and blue would come back as 0x123456 and fail.
    dialog.ChooseColour(0x563412);
    dialog.Accept();
  });
  EXPECT_TRUE(picker.Execute());
  EXPECT_EQ(openedOn, vcl::clBlack);
  EXPECT_EQ(picker.Color(), 0x563412u);

  WhenModalOpens([&](ModalWindow& dialog) {
    // The second opening must start on the colour accepted in the first; white is then chosen but
    // rejected, and must leave no trace.
    openedOn = dialog.CurrentColour();
    dialog.ChooseColour(vcl::clWhite);
    dialog.Reject();
  });
  EXPECT_FALSE(picker.Execute());
  EXPECT_EQ(openedOn, 0x563412u);
  EXPECT_EQ(picker.Color(), 0x563412u);
}

TEST_F(DialogControlsTest, PictureLoadsFromAFileAndAnUnreadableOneRaises) {
  // The random number keeps test runs at the same time out of each other's folder.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() /
      ("sonabar-picture-" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(folder);
  // A 32 x 32 picture in lime, in the file format the system's pictures come in.
  const std::filesystem::path iconPath = vcl_test::WriteSolidPicture(folder, 32, 0x00FF00);

  vcl::TImage image(&dialog_);
  image.SetBounds(24, 25, 41, 40);
  image.LoadFromFile(iconPath.string());
  ShowAndSettle();
  EXPECT_EQ(vcl_test::ShownPixel(dialog_, 24, 25), 0x00FF00u);
  // The missing file borrows the real one's extension, so the load fails because the file is
  // absent and not because of an unknown format.
  EXPECT_THROW(image.LoadFromFile((folder / ("missing" + iconPath.extension().string())).string()),
               std::runtime_error);
  // After the failed load the earlier picture is still shown: this is its last pixel, 31 on from
  // its first in both directions.
  EXPECT_EQ(vcl_test::ShownPixel(dialog_, 24 + 31, 25 + 31), 0x00FF00u);
  std::filesystem::remove_all(folder);
}

}  // namespace
