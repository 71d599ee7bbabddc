// A form shown modally, as the settings dialog is: its result, its close handshake, the
// meter's messages going on meanwhile, and the program ending underneath it.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/vcl/tapplication.h"
#include "platform/vcl/tform.h"
#include "support/window/post_to_window.h"
#include "vcl_fixture.h"

namespace {

using vcl::TForm;
using vcl_test::Every;
using vcl_test::Mouse;
using vcl_test::VclTest;

// Shows dialog_ modally over a visible meter_ and checks what ends the showing and what carries on
// meanwhile. ShowModal blocks, so each test first queues a step with Every that waits for the
// dialog to be visible and then acts from inside the modal loop. The fixture counts the messages
// and mouse presses that reach the meter, and its watchdog cancels a showing that does not end.
constexpr UINT kDataMessage = 0x3C0;

class ModalTest : public VclTest {
 protected:
  ModalTest() {
    meter_.SetMessageHandler(kDataMessage, [this](vcl::TMessage&) { ++buffers_; });
    meter_.OnMouseDown = [this](vcl::TObject*, vcl::TMouseButton, vcl::TShiftState, int, int) {
      ++meterPresses_;
    };
    meter_.Show();
    EXPECT_TRUE(vcl_test::WaitExposed(meter_));
    // The lambda holds its own copy of the shared pointer, so the flag outlives the fixture and
    // can be read before anything is reached through this.
    vcl_test::After(10000, [running = running_, this] {
      if (!*running) return;
      ADD_FAILURE() << "the modal showing did not end";
      // The handler goes first, because one that keeps refusing would hold the dialog open despite
      // the new result.
      dialog_.OnCloseQuery = nullptr;
      dialog_.SetModalResult(vcl::mrCancel);
    });
  }
  ~ModalTest() override { *running_ = false; }

  // The watchdog may fire after the test; it then finds it over.
  std::shared_ptr<bool> running_ = std::make_shared<bool>(true);

  TForm meter_;
  TForm dialog_;
  int buffers_ = 0;
  int meterPresses_ = 0;
};

TEST_F(ModalTest, ResultEndsTheShowingAfterTheCloseHandlersAndTheMeterKeepsRunning) {
  int queries = 0;
  std::vector<vcl::TModalResult> resultsSeenByOnClose;
  // Refuses the first attempt (1 > 1 is false) and allows the second.
  dialog_.OnCloseQuery = [&](vcl::TObject*, bool& canClose) { canClose = ++queries > 1; };
  dialog_.OnClose = [&](vcl::TObject*, vcl::TCloseAction& action) {
    EXPECT_EQ(action, vcl::caHide);
    resultsSeenByOnClose.push_back(dialog_.ModalResult());
  };

  int step = 0;
  Every(20, [&] {
    if (!dialog_.Visible()) return false;
    // One action per tick, so the modal loop runs in between and handles the posted messages and
    // the refused close.
    switch (step++) {
      case 0:
        // The meter takes no input, but its buffers go on.
        vcl_test::Click(meter_, Mouse::Right, 60, 100);
        for (int i = 0; i < 3; ++i) PostToWindow(meter_.Handle(), kDataMessage, 0, 0);
        return false;
      case 1:
        dialog_.SetModalResult(vcl::mrOk);  // refused by OnCloseQuery: stays open
        return false;
      default:
        dialog_.SetModalResult(vcl::mrOk);
        return true;
    }
  });
  EXPECT_EQ(dialog_.ShowModal(), vcl::mrOk);

  EXPECT_FALSE(dialog_.Visible());
  EXPECT_EQ(queries, 2);
  // A single entry: the refused attempt never got as far as OnClose.
  EXPECT_EQ(resultsSeenByOnClose, std::vector<vcl::TModalResult>{vcl::mrOk});
  EXPECT_EQ(buffers_, 3);
  EXPECT_EQ(meterPresses_, 0);
  // The same click that was ignored during the showing, so the modal state alone made the
  // difference.
  vcl_test::Click(meter_, Mouse::Right, 60, 100);
  EXPECT_EQ(meterPresses_, 1) << "the meter takes input again";
}

TEST_F(ModalTest, CloseBoxGivesCancelAndTheNextShowingStartsAfresh) {
  Every(20, [&] {
    if (!dialog_.Visible()) return false;
    vcl_test::PressCloseBox(dialog_);
    return true;
  });
  EXPECT_EQ(dialog_.ShowModal(), vcl::mrCancel);
  const int left = dialog_.Left();

  Every(20, [&] {
    if (!dialog_.Visible()) return false;
    // The mrCancel of the first showing must be cleared, or the second could end at once.
    EXPECT_EQ(dialog_.ModalResult(), vcl::mrNone);
    dialog_.SetModalResult(vcl::mrOk);
    return true;
  });
  EXPECT_EQ(dialog_.ShowModal(), vcl::mrOk);
  EXPECT_EQ(dialog_.Left(), left) << "shown again where it was";
}

TEST_F(ModalTest, EndingTheApplicationEndsTheModalShowingWithCancel) {
  Every(20, [&] {
    if (!dialog_.Visible()) return false;
    // No result is set here; ShowModal has to return by itself so that its caller can finish.
    App().Terminate();
    return true;
  });
  EXPECT_EQ(dialog_.ShowModal(), vcl::mrCancel);
  EXPECT_FALSE(dialog_.Visible());
}

}  // namespace
