// The settings dialog's kinds of control, used as the user uses them: check boxes and radio
// buttons, panels that hold and lock controls, the OK button ending a modal showing, the
// colour picker and a picture.
#include <gtest/gtest.h>

#include <QColorDialog>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <stdexcept>

#include "platform/vcl/qt/native.h"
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
using vcl_test::VclTest;
using vcl_test::WhenModalOpens;

class DialogControlsTest : public VclTest {
 protected:
  DialogControlsTest() {
    dialog_.SetClientWidth(336);
    dialog_.SetClientHeight(502);
  }
  void ShowAndSettle() {
    dialog_.Show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(NativeWidget(dialog_)));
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

  lockSet.SetChecked(true);
  EXPECT_EQ(clicks, 1);
  lockSet.SetChecked(true);
  EXPECT_EQ(clicks, 1) << "no change, no click";
  QTest::mouseClick(NativeWidget(lockSet), Qt::LeftButton);
  EXPECT_FALSE(lockSet.Checked());
  EXPECT_EQ(clicks, 2);
}

TEST_F(DialogControlsTest, RadioButtonsInAGroupBoxExcludeEachOther) {
  vcl::TGroupBox scale(&dialog_);
  scale.SetBounds(20, 137, 145, 49);
  scale.SetCaption("  Scale  ");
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
  QTest::mouseClick(NativeWidget(oneToSeven), Qt::LeftButton);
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
  vcl::TPanel swatch(&settings);
  swatch.SetBounds(144, 313, 9, 40);
  swatch.SetBevelOuter(vcl::bvLowered);
  swatch.SetColor(vcl::clGreen);
  int swatchClicks = 0;
  swatch.OnClick = [&](vcl::TObject*) { ++swatchClicks; };
  ShowAndSettle();

  QTest::mouseClick(NativeWidget(swatch), Qt::LeftButton);
  EXPECT_EQ(swatchClicks, 1);
  EXPECT_EQ(NativeWidget(dialog_)->grab().toImage().pixel(7 + 148, 96 + 333), 0xFF008000u);

  settings.SetEnabled(false);
  QTest::mouseClick(NativeWidget(yellow), Qt::LeftButton);
  QTest::keyClicks(NativeWidget(calibration), "5");
  QTest::mouseClick(NativeWidget(swatch), Qt::LeftButton);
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
  Every(20, [&] {
    if (!dialog_.Visible()) return false;
    QTest::mouseClick(NativeWidget(ok), Qt::LeftButton);
    return true;
  });
  EXPECT_EQ(dialog_.ShowModal(), vcl::mrOk);
  EXPECT_EQ(clicks, 1);
}

TEST_F(DialogControlsTest, ColourPickerKeepsTheLastChosenColourAndCancelChangesNothing) {
  vcl::TColorDialog picker;
  EXPECT_EQ(picker.Color(), vcl::clBlack);
  QColor openedOn;
  WhenModalOpens([&](QWidget* modal) {
    auto* dialog = qobject_cast<QColorDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    openedOn = dialog->currentColor();
    dialog->setCurrentColor(QColor(0x12, 0x34, 0x56));
    dialog->accept();
  });
  EXPECT_TRUE(picker.Execute());
  EXPECT_EQ(openedOn, QColor(Qt::black));
  EXPECT_EQ(picker.Color(), 0x563412u);

  WhenModalOpens([&](QWidget* modal) {
    auto* dialog = qobject_cast<QColorDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    openedOn = dialog->currentColor();
    dialog->setCurrentColor(Qt::white);
    dialog->reject();
  });
  EXPECT_FALSE(picker.Execute());
  EXPECT_EQ(openedOn, QColor(0x12, 0x34, 0x56));
  EXPECT_EQ(picker.Color(), 0x563412u);
}

TEST_F(DialogControlsTest, PictureLoadsFromAFileAndAnUnreadableOneRaises) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString iconPath = folder.filePath("icon.png");
  QImage icon(32, 32, QImage::Format_RGB32);
  icon.fill(Qt::green);
  ASSERT_TRUE(icon.save(iconPath));

  vcl::TImage image(&dialog_);
  image.SetBounds(24, 25, 41, 40);
  image.LoadFromFile(iconPath.toStdString());
  ShowAndSettle();
  EXPECT_EQ(NativeWidget(dialog_)->grab().toImage().pixel(24, 25), 0xFF00FF00u);
  EXPECT_THROW(image.LoadFromFile(folder.filePath("missing.png").toStdString()),
               std::runtime_error);
  EXPECT_EQ(NativeWidget(dialog_)->grab().toImage().pixel(24 + 31, 25 + 31), 0xFF00FF00u);
}

}  // namespace
