// The application object as the program drives it: form creation, the message loop, the
// close handshake from every source, posted messages in the main and in a modal loop, and
// the message and error boxes.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/vcl/tapplication.h"
#include "platform/vcl/ttimer.h"
#include "support/window/post_to_window.h"
#include "vcl_fixture.h"

namespace {

using vcl::TForm;
using vcl_test::Every;
using vcl_test::ModalWindow;
using vcl_test::Mouse;
using vcl_test::VclTest;
using vcl_test::WhenModalOpens;

constexpr UINT kDataMessage = 0x3C0;

class ApplicationTest : public VclTest {};

struct CountingForm : TForm {
  CountingForm() {
    OnCreate = [this](vcl::TObject*) { ++created; };
  }
  int created = 0;
};

TEST_F(ApplicationTest, FirstFormIsMainAndOthersStayHiddenUntilTheLoopShowsTheMain) {
  CountingForm* main = nullptr;
  CountingForm* second = nullptr;
  App().CreateForm(main);
  EXPECT_EQ(main->created, 1);
  main->OnCreate = nullptr;
  App().CreateForm(second);
  EXPECT_EQ(App().MainForm(), main);

  bool mainShown = false;
  bool secondShown = true;
  EXPECT_FALSE(main->Visible());
  EXPECT_FALSE(second->Visible());
  Every(10, [&] {
    if (!main->Visible()) return false;
    mainShown = true;
    secondShown = second->Visible();
    App().Terminate();
    return true;
  });
  RunWithWatchdog();
  EXPECT_TRUE(mainShown);
  EXPECT_FALSE(secondShown);
}

// Test programs run the application object more than once in one process.
TEST_F(ApplicationTest, AfterRunEndsTheApplicationCanStartOver) {
  for (int run = 0; run < 2; ++run) {
    TForm* form = nullptr;
    App().CreateForm(form);
    bool shown = false;
    Every(10, [&] {
      if (!form->Visible()) return false;
      shown = true;
      form->Close();
      return true;
    });
    RunWithWatchdog();
    EXPECT_TRUE(shown) << "run " << run;
    EXPECT_EQ(App().MainForm(), nullptr) << "the forms went with the run";
  }
}

// The program's forms reach each other through their global references from OnCreate on.
struct SelfReferencingForm : TForm {
  SelfReferencingForm() {
    OnCreate = [this](vcl::TObject* sender) { sawSelf = global == this && sender == this; };
  }
  static inline SelfReferencingForm* global = nullptr;
  bool sawSelf = false;
};

TEST_F(ApplicationTest, ReferenceIsSetBeforeOnCreateRuns) {
  App().CreateForm(SelfReferencingForm::global);
  EXPECT_TRUE(SelfReferencingForm::global->sawSelf);
}

// One close request per step, from the window manager's close box; the form answers with
// the scripted decision and action.
TEST_F(ApplicationTest, CloseBoxGoesThroughTheHandshakeAndOnlyAGrantedCloseEndsRun) {
  struct Answer {
    bool canClose;
    vcl::TCloseAction action;
  };
  const std::vector<Answer> answers = {
      {false, vcl::caHide}, {true, vcl::caNone}, {true, vcl::caHide}};

  TForm* form = nullptr;
  App().CreateForm(form);
  std::size_t queries = 0;
  std::vector<vcl::TCloseAction> actionsOnArrival;
  form->OnCloseQuery = [&](vcl::TObject*, bool& canClose) {
    EXPECT_TRUE(canClose);
    canClose = answers.at(queries++).canClose;
  };
  form->OnClose = [&](vcl::TObject*, vcl::TCloseAction& action) {
    actionsOnArrival.push_back(action);
    action = answers.at(queries - 1).action;
  };

  // Each request needs the window still shown and the loop still running.
  Every(20, [&] {
    if (!form->Visible()) return false;
    vcl_test::PressCloseBox(*form);
    return queries == answers.size();
  });
  RunWithWatchdog();

  EXPECT_EQ(queries, answers.size());
  EXPECT_EQ(actionsOnArrival, (std::vector<vcl::TCloseAction>{vcl::caHide, vcl::caHide}));
}

// A close request from outside (SIGTERM) is refused during the drain like any close request;
// the drain's end closes the form from a message handler, and that close is granted.
TEST_F(ApplicationTest, SigtermAndCloseFromAMessageHandlerGoThroughCloseQuery) {
  TForm* form = nullptr;
  App().CreateForm(form);
  bool closeReady = false;
  int queries = 0;
  int closes = 0;
  form->OnCloseQuery = [&](vcl::TObject*, bool& canClose) {
    ++queries;
    canClose = closeReady;
  };
  form->OnClose = [&](vcl::TObject*, vcl::TCloseAction&) { ++closes; };
  form->SetMessageHandler(kDataMessage, [&](vcl::TMessage&) {
    closeReady = true;
    form->Close();
  });

  Every(20, [&] {
    if (!form->Visible()) return false;
    vcl_test::RequestCloseFromOutside();
    return true;
  });
  Every(20, [&] {
    if (queries < 1) return false;
    vcl_test::RequestCloseFromOutside(vcl_test::CloseRequest::Hangup);
    return true;
  });
  Every(20, [&] {
    if (queries < 2) return false;
    PostToWindow(form->Handle(), kDataMessage, 0, 0);
    return true;
  });
  RunWithWatchdog();

  EXPECT_EQ(queries, 3);
  EXPECT_EQ(closes, 1);
}

TEST_F(ApplicationTest, MessagesPostedFromAnotherThreadArriveInOrderOnTheGuiThread) {
  constexpr int kCount = 300;
  TForm form;
  const auto guiThread = std::this_thread::get_id();
  std::vector<LPARAM> received;
  bool allOnGuiThread = true;
  form.SetMessageHandler(kDataMessage, [&](vcl::TMessage& message) {
    allOnGuiThread = allOnGuiThread && std::this_thread::get_id() == guiThread;
    received.push_back(message.LParam);
  });

  std::thread device([handle = form.Handle()] {
    for (int i = 0; i < kCount; ++i) {
      PostToWindow(handle, kDataMessage, 0, i);
      // A message nobody handles is ignored.
      PostToWindow(handle, kDataMessage + 1, 0, i);
    }
  });
  device.join();
  EXPECT_TRUE(vcl_test::WaitFor([&] { return received.size() == kCount; }));

  ASSERT_EQ(received.size(), static_cast<std::size_t>(kCount));
  for (int i = 0; i < kCount; ++i) EXPECT_EQ(received[static_cast<std::size_t>(i)], i);
  EXPECT_TRUE(allOnGuiThread);
}

// A message a handler posts on the GUI thread arrives without anything else waking the loop
// (no input, no timer), and the forms' messages keep the order they were posted in.
TEST_F(ApplicationTest, MessagesPostedByHandlersArriveInOrderWithoutAnythingElseWakingTheLoop) {
  constexpr LPARAM kCount = 200;
  TForm* first = nullptr;
  TForm* second = nullptr;
  App().CreateForm(first);
  App().CreateForm(second);
  std::vector<std::pair<HWND, LPARAM>> received;
  // Each message is relayed to the other form, one further along.
  const auto relay = [&](HWND self, HWND other) {
    return [&, self, other](vcl::TMessage& message) {
      received.emplace_back(self, message.LParam);
      if (message.LParam + 1 < kCount) {
        PostToWindow(other, kDataMessage, 0, message.LParam + 1);
      } else {
        App().Terminate();
      }
    };
  };
  // The application takes the forms with it when the run ends.
  const HWND firstHandle = first->Handle();
  const HWND secondHandle = second->Handle();
  first->SetMessageHandler(kDataMessage, relay(firstHandle, secondHandle));
  second->SetMessageHandler(kDataMessage, relay(secondHandle, firstHandle));
  PostToWindow(firstHandle, kDataMessage, 0, 0);
  RunWithWatchdog(5000);

  ASSERT_EQ(received.size(), static_cast<std::size_t>(kCount));
  for (LPARAM i = 0; i < kCount; ++i) {
    const auto& [to, value] = received[static_cast<std::size_t>(i)];
    EXPECT_EQ(value, i);
    EXPECT_EQ(to, i % 2 == 0 ? firstHandle : secondHandle) << "message " << i;
  }
}

TEST_F(ApplicationTest, MessagesAreHandledWhileAMessageBoxIsOpen) {
  constexpr int kCount = 50;
  TForm form;
  form.Show();
  std::vector<LPARAM> received;
  bool allWhileModal = true;
  form.SetMessageHandler(kDataMessage, [&](vcl::TMessage& message) {
    allWhileModal = allWhileModal && vcl_test::ModalOpen();
    received.push_back(message.LParam);
  });

  std::thread device;
  WhenModalOpens([&](ModalWindow&) {
    device = std::thread([handle = form.Handle()] {
      for (int i = 0; i < kCount; ++i) PostToWindow(handle, kDataMessage, 0, i);
    });
    Every(10, [&] {
      if (received.size() < kCount) return false;
      WhenModalOpens([](ModalWindow& box) { box.Reject(); });
      return true;
    });
  });
  App().MessageBox("Recording", " Peak Programme Meter Error", vcl::MB_OK);
  device.join();

  ASSERT_EQ(received.size(), static_cast<std::size_t>(kCount));
  for (int i = 0; i < kCount; ++i) EXPECT_EQ(received[static_cast<std::size_t>(i)], i);
  EXPECT_TRUE(allWhileModal);
}

// Slow work run aside: the messages posted meanwhile are handled on the GUI thread before it
// ends, the caller goes on once it has ended, and what it raises comes back to the caller.
TEST_F(ApplicationTest, WorkRunAsideLetsPostedMessagesAndTimersThrough) {
  TForm form;
  const auto guiThread = std::this_thread::get_id();
  std::atomic<int> handled = 0;
  bool allOnGuiThread = true;
  form.SetMessageHandler(kDataMessage, [&](vcl::TMessage&) {
    allOnGuiThread = allOnGuiThread && std::this_thread::get_id() == guiThread;
    ++handled;
  });
  vcl::TTimer timer;
  timer.SetInterval(5);
  std::atomic<int> ticks = 0;
  timer.OnTimer = [&](vcl::TObject*) { ++ticks; };

  int handledWhenDone = -1;
  std::thread::id workThread;
  App().RunInBackground([&, handle = form.Handle()] {
    workThread = std::this_thread::get_id();
    for (int i = 0; i < 20; ++i) {
      PostToWindow(handle, kDataMessage, 0, i);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Until this work ends, the posted ones are handled without it.
    for (int i = 0; i < 500 && handled < 20; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    handledWhenDone = handled;
  });
  EXPECT_NE(workThread, guiThread);
  EXPECT_EQ(handledWhenDone, 20);
  EXPECT_TRUE(allOnGuiThread);
  EXPECT_GT(ticks, 0) << "the timer went on while the work ran";

  EXPECT_THROW(App().RunInBackground([] { throw std::runtime_error("no random bytes"); }),
               std::runtime_error);
}

// Turning a timer off and on starts its interval afresh, so a timer restarted more often
// than its interval never runs out.
// A close asked for while work runs aside (a settings save) waits until the work has ended,
// then runs its handshake as usual: the close never cuts the work short.
TEST_F(ApplicationTest, ACloseAskedForWhileWorkRunsAsideWaitsForTheWork) {
  TForm* form = nullptr;
  App().CreateForm(form);
  std::atomic<bool> workDone = false;
  int queries = 0;
  bool workDoneAtQuery = false;
  form->OnCloseQuery = [&](vcl::TObject*, bool&) {
    ++queries;
    workDoneAtQuery = workDone;
  };
  int stepsAfterWork = 0;

  Every(20, [&] {
    if (!form->Visible()) return false;
    App().RunInBackground([&] {
      vcl_test::RequestCloseFromOutside();
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      workDone = true;
    });
    // The caller's steps after the work come before the close it waited for.
    stepsAfterWork = queries == 0 ? 1 : -1;
    return true;
  });
  RunWithWatchdog();

  EXPECT_EQ(queries, 1);
  EXPECT_TRUE(workDoneAtQuery) << "the close ran while the work was still running";
  EXPECT_EQ(stepsAfterWork, 1);
}

TEST_F(ApplicationTest, TimerRunsOutOnlyAfterAWholeIntervalWithoutARestart) {
  vcl::TTimer timer;
  timer.SetEnabled(false);
  timer.SetInterval(1000);
  int ticks = 0;
  timer.OnTimer = [&](vcl::TObject* sender) {
    EXPECT_EQ(sender, &timer);
    ++ticks;
  };
  timer.SetEnabled(true);
  for (int i = 0; i < 10; ++i) {
    vcl_test::Wait(50);
    timer.SetEnabled(false);
    timer.SetEnabled(true);
  }
  EXPECT_EQ(ticks, 0);
  EXPECT_TRUE(vcl_test::WaitFor([&] { return ticks > 0; }));
  timer.SetEnabled(false);
  const int seen = ticks;
  vcl_test::Wait(1200);
  EXPECT_EQ(ticks, seen) << "a disabled timer stays quiet";
}

struct BoxSeen {
  std::string title;
  std::string text;
  ModalWindow::Icon icon = ModalWindow::Icon::None;
  int buttons = 0;
  bool applicationModal = false;
  bool plainText = false;
};

// Records the open box's look, then dismisses it as the user would.
void DismissAndRecord(BoxSeen& seen, std::function<void()> whileOpen = {}) {
  WhenModalOpens([&seen, whileOpen](ModalWindow& box) {
    if (whileOpen) whileOpen();
    seen = {box.Caption(),          box.Text(),     box.ShownIcon(), box.Buttons(),
            box.ApplicationModal(), box.PlainText()};
    box.Accept();
  });
}

TEST_F(ApplicationTest, MessageBoxShowsCaptionAndTextAsGivenWithOneOkAndNoIcon) {
  TForm form;
  form.Show();
  int presses = 0;
  form.OnMouseDown = [&](vcl::TObject*, vcl::TMouseButton, vcl::TShiftState, int, int) {
    ++presses;
  };
  BoxSeen seen;
  // The form takes no input while the box is open.
  DismissAndRecord(seen, [&] { vcl_test::Click(form, Mouse::Right, 10, 10); });
  const std::string text =
      "WaveInOpen Error. Soundcard input channel may be in use by another program.";
  EXPECT_EQ(App().MessageBox(text, " Peak Programme Meter Error", 0), vcl::IDOK);

  EXPECT_EQ(seen.title, " Peak Programme Meter Error");
  EXPECT_EQ(seen.text, text);
  EXPECT_EQ(seen.icon, ModalWindow::Icon::None);
  EXPECT_EQ(seen.buttons, 1);
  EXPECT_TRUE(seen.applicationModal);
  EXPECT_EQ(presses, 0);
  vcl_test::Click(form, Mouse::Right, 10, 10);
  EXPECT_EQ(presses, 1);
}

// An exception escaping a handler ends that handler, shows the standard error box, and the
// program goes on: the next message is handled, a failed close query keeps the window.
TEST_F(ApplicationTest, ExceptionEscapingAHandlerShowsTheErrorBoxAndTheProgramGoesOn) {
  App().SetTitle("Sonabar");
  TForm form;
  form.Show();
  int handled = 0;
  bool ranPastThrow = false;
  form.SetMessageHandler(kDataMessage, [&](vcl::TMessage& message) {
    ++handled;
    if (message.LParam == 1) {
      throw std::runtime_error("Failed to set data for 'left'");
      ranPastThrow = true;
    }
  });
  form.OnCloseQuery = [](vcl::TObject*, bool&) { throw std::runtime_error("<b>query</b>"); };

  BoxSeen seen;
  DismissAndRecord(seen);
  PostToWindow(form.Handle(), kDataMessage, 0, 1);
  ASSERT_TRUE(vcl_test::WaitFor([&] { return !seen.text.empty(); }));
  EXPECT_EQ(seen.text, "Failed to set data for 'left'");
  EXPECT_EQ(seen.title, "Sonabar");
  EXPECT_EQ(seen.icon, ModalWindow::Icon::Error);
  EXPECT_EQ(seen.buttons, 1);
  EXPECT_FALSE(ranPastThrow);

  PostToWindow(form.Handle(), kDataMessage, 0, 2);
  EXPECT_TRUE(vcl_test::WaitFor([&] { return handled == 2; }));

  BoxSeen queryBox;
  DismissAndRecord(queryBox);
  form.Close();
  EXPECT_EQ(queryBox.text, "<b>query</b>");
  EXPECT_TRUE(queryBox.plainText) << "an error text is shown as it stands";
  EXPECT_TRUE(form.Visible());

  // A failing paint handler's box comes once the paint is done.
  bool thrown = false;
  form.OnPaint = [&](vcl::TObject*) {
    if (std::exchange(thrown, true)) return;
    throw std::runtime_error("paint");
  };
  BoxSeen paintBox;
  DismissAndRecord(paintBox);
  form.Invalidate();
  ASSERT_TRUE(vcl_test::WaitFor([&] { return !paintBox.text.empty(); }));
  EXPECT_EQ(paintBox.text, "paint");
  EXPECT_EQ(paintBox.title, "Sonabar");
}

TEST(HaltTest, EndsTheProgramAtOnceWithTheCode) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        vcl::Halt(3);
        std::abort();
      },
      ::testing::ExitedWithCode(3), "");
}

}  // namespace
