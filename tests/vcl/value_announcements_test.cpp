// What a screen reader on Windows is told while the readouts change on every buffer: it
// listens as Narrator and NVDA do, through a WinEvent hook delivered out of context to a
// thread of its own, and asks the control's client object for the value at each event.
#include <oleacc.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/text/utf16.h"
#include "platform/vcl/accessibility.h"
#include "platform/vcl/tedit.h"
#include "platform/vcl/tform.h"
#include "platform/vcl/tlabel.h"
#include "platform/vcl/tstatictext.h"
#include "vcl_fixture.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using vcl_test::VclTest;

HWND WindowOf(const vcl::TControl& control) {
  return reinterpret_cast<HWND>(vcl_test::ControlId(control));
}

// A string the accessibility interface returned (null for none), in our UTF-8.
std::string Narrow(const wchar_t* text) {
  return text == nullptr ? std::string() : Utf16ToUtf8(text);
}

// A screen reader's ear: every name and value change of the watched windows' client objects,
// with the value as the reader then reads it.
class ScreenReader {
 public:
  struct Heard {
    HWND window = nullptr;
    DWORD event = 0;
    Clock::time_point at;
    std::string value;
  };

  explicit ScreenReader(std::vector<HWND> watched) : watched_(std::move(watched)) {
    listening_ = this;
    thread_ = std::thread([this] { Listen(); });
    // The hook is in place before the first change.
    EXPECT_TRUE(vcl_test::WaitFor([this] { return Hooked(); }));
  }

  ~ScreenReader() {
    PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
    // The reader may be asking a control for its value, which this thread answers.
    vcl_test::WaitFor([this] {
      const std::lock_guard lock(mutex_);
      return finished_;
    });
    thread_.join();
    listening_ = nullptr;
  }
  ScreenReader(const ScreenReader&) = delete;
  ScreenReader& operator=(const ScreenReader&) = delete;

  std::vector<Heard> Of(HWND window, DWORD event) const {
    const std::lock_guard lock(mutex_);
    std::vector<Heard> of;
    std::copy_if(heard_.begin(), heard_.end(), std::back_inserter(of),
                 [&](const Heard& h) { return h.window == window && h.event == event; });
    return of;
  }

 private:
  bool Hooked() const {
    const std::lock_guard lock(mutex_);
    return threadId_ != 0;
  }

  void Listen() {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // Out of context, as a reader in its own process gets them: queued to this thread and
    // handed out by its message loop.
    const HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_VALUECHANGE,
                                               nullptr, OnEvent, 0, 0, WINEVENT_OUTOFCONTEXT);
    EXPECT_NE(hook, nullptr) << "no WinEvent hook: error " << GetLastError();
    MSG msg;
    PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);  // the thread's queue, for WM_QUIT
    {
      const std::lock_guard lock(mutex_);
      threadId_ = GetCurrentThreadId();
    }
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
    if (hook != nullptr) UnhookWinEvent(hook);
    CoUninitialize();
    const std::lock_guard lock(mutex_);
    finished_ = true;
  }

  static void CALLBACK OnEvent(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child,
                               DWORD, DWORD) {
    ScreenReader* reader = listening_;
    if (reader == nullptr || object != OBJID_CLIENT || child != CHILDID_SELF) return;
    if (event != EVENT_OBJECT_NAMECHANGE && event != EVENT_OBJECT_VALUECHANGE) return;
    if (std::find(reader->watched_.begin(), reader->watched_.end(), window) ==
        reader->watched_.end()) {
      return;
    }
    Heard heard{window, event, Clock::now(), {}};
    IAccessible* accessible = nullptr;
    VARIANT self;
    VariantInit(&self);
    if (SUCCEEDED(AccessibleObjectFromEvent(window, static_cast<DWORD>(object),
                                            static_cast<DWORD>(child), &accessible, &self))) {
      BSTR value = nullptr;
      if (SUCCEEDED(accessible->get_accValue(self, &value))) heard.value = Narrow(value);
      SysFreeString(value);
      accessible->Release();
    }
    VariantClear(&self);
    const std::lock_guard lock(reader->mutex_);
    reader->heard_.push_back(std::move(heard));
  }

  static inline ScreenReader* listening_ = nullptr;

  const std::vector<HWND> watched_;
  mutable std::mutex mutex_;
  std::vector<Heard> heard_;
  DWORD threadId_ = 0;
  bool finished_ = false;
  std::thread thread_;
};

class ValueAnnouncementsTest : public VclTest {};

// Both readouts (a static text and a label) change on every 25 ms, the lamp every 250 ms, and
// the left readout's name twice in a row on the way.
TEST_F(ValueAnnouncementsTest, ReadoutsAreToldTwiceASecondEndingWithTheLatestTheLampAtOnce) {
  vcl::TForm form;
  form.SetClientWidth(120);
  form.SetClientHeight(100);
  vcl::TStaticText left(&form);
  left.SetBounds(4, 40, 52, 26);
  vcl::TLabel right(&form);
  right.SetBounds(64, 40, 52, 26);
  vcl::TEdit lamp(&form);
  lamp.SetBounds(39, 9, 42, 22);
  lamp.SetReadOnly(true);
  vcl::SetAccessibleName(left, "Left level");
  vcl::SetAccessibleName(right, "Right level");
  vcl::SetAccessibleName(lamp, "Overload lamp");
  vcl::SetAccessibleValue(lamp, "No overload");
  form.Show();
  ASSERT_TRUE(vcl_test::WaitExposed(form));

  ScreenReader reader({WindowOf(left), WindowOf(right), WindowOf(lamp)});
  const struct {
    vcl::TControl& control;
    const char* name;
    const char* unit;
  } readouts[] = {{left, "static text", ".0 dB"}, {right, "label", ".5 dB"}};

  constexpr auto kChanging = 2500ms;
  const Clock::time_point start = Clock::now();
  Clock::time_point lastChange;
  int step = 0;
  int lampChanges = 0;
  bool done = false;
  vcl_test::Every(25, [&] {
    ++step;
    lastChange = Clock::now();
    for (const auto& readout : readouts) {
      vcl::SetAccessibleValue(readout.control, "-" + std::to_string(step) + readout.unit);
    }
    if (step % 10 == 0) {
      vcl::SetAccessibleValue(lamp, lampChanges % 2 == 0 ? "Overload" : "No overload");
      ++lampChanges;
    }
    if (step == 20) vcl::SetAccessibleName(left, "Left level, held");
    if (step == 21) vcl::SetAccessibleName(left, "Left level");
    done = lastChange - start >= kChanging;
    return done;
  });
  ASSERT_TRUE(vcl_test::WaitFor([&] { return done; }, 20000));
  const double changingSeconds = std::chrono::duration<double>(lastChange - start).count();

  // The held-back values are told within an interval of the last change; wait for them.
  const auto toldLast = [&](const vcl::TControl& control) {
    const auto heard = reader.Of(WindowOf(control), EVENT_OBJECT_VALUECHANGE);
    return !heard.empty() && heard.back().at > lastChange &&
           heard.back().value == vcl::AccessibleValue(control);
  };
  vcl_test::WaitFor([&] { return toldLast(left) && toldLast(right); }, 5000);
  vcl_test::WaitFor(
      [&] {
        return static_cast<int>(reader.Of(WindowOf(lamp), EVENT_OBJECT_VALUECHANGE).size()) >=
               lampChanges;
      },
      5000);
  // Anything still on its way.
  vcl_test::Wait(200);

  for (const auto& readout : readouts) {
    SCOPED_TRACE(readout.name);
    const auto heard = reader.Of(WindowOf(readout.control), EVENT_OBJECT_VALUECHANGE);
    const double perSecond = static_cast<double>(heard.size()) / changingSeconds;
    std::printf("%s: %d changes in %.2f s, %zu told (%.1f a second)\n", readout.name, step,
                changingSeconds, heard.size(), perSecond);
    // About two a second, one more at the end; never one per change.
    EXPECT_LE(static_cast<double>(heard.size()), 3 * changingSeconds + 1);
    EXPECT_GE(static_cast<double>(heard.size()), changingSeconds);
    const std::string final = "-" + std::to_string(step) + readout.unit;
    EXPECT_EQ(vcl::AccessibleValue(readout.control), final);
    EXPECT_EQ(vcl_test::Spoken(readout.control, vcl_test::Said::Value), final);
    ASSERT_FALSE(heard.empty());
    const double toldAfterMs =
        std::chrono::duration<double, std::milli>(heard.back().at - lastChange).count();
    EXPECT_GT(toldAfterMs, 0) << "the last value was never told";
    EXPECT_EQ(heard.back().value, final);
  }

  EXPECT_EQ(static_cast<int>(reader.Of(WindowOf(lamp), EVENT_OBJECT_VALUECHANGE).size()),
            lampChanges)
      << "every change of the lamp is told";
  EXPECT_EQ(reader.Of(WindowOf(left), EVENT_OBJECT_NAMECHANGE).size(), 2u)
      << "both renamings are told";
}

}  // namespace
