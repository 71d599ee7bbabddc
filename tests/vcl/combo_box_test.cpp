// The drop-down list the settings dialog offers its choices in (the recording input, the
// meter's kind), used as the user uses it: chosen by keyboard and mouse, reached by Tab,
// locked when disabled, and read by a screen reader.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/vcl/accessibility.h"
#include "platform/vcl/tbutton.h"
#include "platform/vcl/tcombobox.h"
#include "platform/vcl/tedit.h"
#include "platform/vcl/tform.h"
#include "vcl_fixture.h"

namespace {

using vcl_test::Key;
using vcl_test::PaintRecorder;
using vcl_test::VclTest;

const std::vector<std::string> kInputs = {"Default input", "Monitor of Null Output",
                                          "USB Mic (not connected)", "Mikrofon – Öffnung"};

class ComboBoxTest : public VclTest {
 protected:
  ComboBoxTest() {
    dialog_.SetClientWidth(336);
    dialog_.SetClientHeight(200);
    input_.SetBounds(100, 20, 220, 21);
    input_.SetItems(kInputs);
    input_.OnChange = [this](vcl::TObject* sender) {
      EXPECT_EQ(sender, &input_);
      ++changes_;
    };
  }

  void ShowAndSettle() {
    dialog_.Show();
    EXPECT_TRUE(vcl_test::WaitExposed(dialog_));
    EXPECT_TRUE(vcl_test::Activate(dialog_));
  }

  // What the program reads and what the window system shows agree.
  void ExpectChosen(int index, const std::string& text) {
    EXPECT_EQ(input_.ItemIndex(), index);
    EXPECT_EQ(input_.Text(), text);
    EXPECT_EQ(vcl_test::ShownChoice(input_), text);
  }

  vcl::TForm dialog_;
  vcl::TComboBox input_{&dialog_};
  int changes_ = 0;
};

// The program's own changes: the index stays within the items, a value the control holds
// already changes and redraws nothing, and none of them is the user's change.
TEST_F(ComboBoxTest, ItemsAndIndexFromCodeKeepToTheItemsAndRunNoOnChange) {
  ShowAndSettle();
  ExpectChosen(-1, "");
  EXPECT_EQ(vcl_test::ShownItems(input_), kInputs) << "text in UTF-8 whatever the system's";

  const std::vector<std::string> twoInputs = {"Default input", "Monitor of Null Output"};
  // New items come in a paint; some systems draw a new choice at once, outside any paint.
  enum Paints { kSome, kNone, kEither };
  const struct {
    const char* what;
    std::function<void()> set;
    int index;
    std::vector<std::string> items;
    Paints paints;
  } cases[] = {
      {"an item chosen", [&] { input_.SetItemIndex(2); }, 2, kInputs, kEither},
      {"the same index again", [&] { input_.SetItemIndex(2); }, 2, kInputs, kNone},
      {"the same items again", [&] { input_.SetItems(kInputs); }, 2, kInputs, kNone},
      {"an index past the end", [&] { input_.SetItemIndex(4); }, -1, kInputs, kEither},
      {"none again", [&] { input_.SetItemIndex(-1); }, -1, kInputs, kNone},
      {"an index below -1", [&] { input_.SetItemIndex(-5); }, -1, kInputs, kNone},
      {"the last item", [&] { input_.SetItemIndex(3); }, 3, kInputs, kEither},
      {"fewer items than the index", [&] { input_.SetItems(twoInputs); }, -1, twoInputs, kSome},
      {"the second of two", [&] { input_.SetItemIndex(1); }, 1, twoInputs, kEither},
      {"more items, the index in range", [&] { input_.SetItems(kInputs); }, 1, kInputs, kSome},
      {"no items at all", [&] { input_.SetItems({}); }, -1, {}, kSome},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    vcl_test::Wait(40);
    PaintRecorder paints(input_);
    c.set();
    EXPECT_EQ(input_.Items(), c.items);
    EXPECT_EQ(vcl_test::ShownItems(input_), c.items);
    const int index = c.index;
    ExpectChosen(index, index < 0 ? "" : c.items[static_cast<std::size_t>(index)]);
    if (c.paints == kSome) {
      EXPECT_TRUE(vcl_test::WaitFor([&] { return paints.Count() > 0; }));
    } else if (c.paints == kNone) {
      vcl_test::Wait(40);
      EXPECT_EQ(paints.Count(), 0);
    }
  }
  EXPECT_EQ(changes_, 0) << "a change from code is not the user's";
}

TEST_F(ComboBoxTest, UpAndDownChangeTheChoiceAndRunOnChangeForEachChange) {
  input_.SetItemIndex(0);
  ShowAndSettle();

  vcl_test::Press(input_, Key::Down);
  ExpectChosen(1, kInputs[1]);
  EXPECT_EQ(changes_, 1);
  vcl_test::Press(input_, Key::Up);
  ExpectChosen(0, kInputs[0]);
  EXPECT_EQ(changes_, 2);
  // Up on the first item leaves the choice as it was: nothing changed, nothing to run.
  vcl_test::Press(input_, Key::Up);
  ExpectChosen(0, kInputs[0]);
  EXPECT_EQ(changes_, 2);

  // Opened from the keyboard, stepped through, and taken with Enter.
  vcl_test::OpenDropDown(input_);
  EXPECT_TRUE(vcl_test::DropDownOpen(input_));
  vcl_test::PressOnFocused(Key::Down);
  vcl_test::PressOnFocused(Key::Down);
  vcl_test::PressOnFocused(Key::Return);
  EXPECT_TRUE(vcl_test::WaitFor([&] { return !vcl_test::DropDownOpen(input_); }));
  ExpectChosen(2, kInputs[2]);
  // Once when the choice is taken, or once a step where the system moves the choice with
  // the highlight (Windows).
  EXPECT_GE(changes_, 3);
  EXPECT_LE(changes_, 4);

  // Escape closes it; whichever choice the system then shows, the program reads that one.
  vcl_test::OpenDropDown(input_);
  vcl_test::PressOnFocused(Key::Down);
  vcl_test::PressOnFocused(Key::Escape);
  EXPECT_TRUE(vcl_test::WaitFor([&] { return !vcl_test::DropDownOpen(input_); }));
  EXPECT_EQ(input_.Text(), vcl_test::ShownChoice(input_));
  EXPECT_NE(input_.ItemIndex(), -1);
}

TEST_F(ComboBoxTest, AClickOnAnItemOfTheOpenListChoosesIt) {
  input_.SetItemIndex(0);
  ShowAndSettle();

  // The last item too: the open list has room for every item.
  vcl_test::ChooseByMouse(input_, 3);
  ExpectChosen(3, kInputs[3]);
  EXPECT_EQ(changes_, 1);
  vcl_test::ChooseByMouse(input_, 1);
  ExpectChosen(1, kInputs[1]);
  EXPECT_EQ(changes_, 2);
  // The item already chosen, chosen again: no change.
  vcl_test::ChooseByMouse(input_, 1);
  ExpectChosen(1, kInputs[1]);
  EXPECT_EQ(changes_, 2);
}

TEST_F(ComboBoxTest, DisabledItRefusesTheKeyboardAndTheMouse) {
  input_.SetItemIndex(0);
  input_.SetEnabled(false);
  ShowAndSettle();

  vcl_test::Press(input_, Key::Down);
  vcl_test::ChooseByMouse(input_, 2);
  EXPECT_FALSE(vcl_test::DropDownOpen(input_));
  ExpectChosen(0, kInputs[0]);
  EXPECT_EQ(changes_, 0);

  input_.SetEnabled(true);
  vcl_test::Press(input_, Key::Down);
  ExpectChosen(1, kInputs[1]);
  EXPECT_EQ(changes_, 1);
}

TEST_F(ComboBoxTest, TabReachesItInTheOrderTheControlsWereMade) {
  // Made before and after it: the form's tab order is the order of making.
  vcl::TEdit calibration(&dialog_);
  calibration.SetBounds(100, 60, 36, 24);
  vcl::TButton ok(&dialog_);
  ok.SetBounds(265, 160, 64, 25);
  ok.SetCaption("OK");
  vcl::TComboBox meter(&dialog_);
  meter.SetBounds(100, 100, 120, 21);
  meter.SetItems({"PPM", "VU", "Peak", "RMS"});
  ShowAndSettle();

  std::vector<std::uintptr_t> order;
  vcl_test::GiveFocus(input_);
  for (int i = 0; i < 5; ++i) {
    order.push_back(vcl_test::FocusedId());
    vcl_test::PressOnFocused(Key::Tab);
  }
  std::vector<std::uintptr_t> expected;
  for (const vcl::TControl* control :
       std::initializer_list<const vcl::TControl*>{&input_, &calibration, &ok, &meter, &input_}) {
    expected.push_back(vcl_test::ControlId(*control));
  }
  EXPECT_EQ(order, expected);
}

TEST_F(ComboBoxTest, AScreenReaderReadsItsNameRoleChoiceAndItems) {
  vcl::SetAccessibleName(input_, "Input");
  input_.SetItemIndex(1);
  ShowAndSettle();

  EXPECT_EQ(vcl_test::Spoken(input_, vcl_test::Said::Name), "Input");
  EXPECT_EQ(vcl_test::Spoken(input_, vcl_test::Said::Role), "combo box");
  EXPECT_EQ(vcl_test::Spoken(input_, vcl_test::Said::Value), kInputs[1]);
  EXPECT_EQ(vcl_test::SpokenItems(input_), kInputs);

  // The user's choice is what it reads next.
  vcl_test::Press(input_, Key::Down);
  EXPECT_EQ(vcl_test::Spoken(input_, vcl_test::Said::Value), kInputs[2]);
  // And the program's.
  input_.SetItemIndex(0);
  EXPECT_EQ(vcl_test::Spoken(input_, vcl_test::Said::Value), kInputs[0]);
}

TEST_F(ComboBoxTest, ItShowsItsItemsInItsFont) {
  input_.Font()->SetName("Arial");
  input_.Font()->SetHeight(-11);
  input_.Font()->SetStyle(vcl::fsBold);
  ShowAndSettle();
  const vcl_test::ShownFont font = vcl_test::FontShown(input_);
  EXPECT_TRUE(vcl_test::IsArialOrItsTwin(font.family)) << font.family;
  EXPECT_EQ(font.pixelSize, 11);
  EXPECT_TRUE(font.bold);
}

}  // namespace
