// When a screen reader is told of a control's new value: a text's changes at most once per
// interval and always ending with the latest, any other control's at once. The clock is the
// table's, so each case says exactly when things happen.
#include "platform/vcl/announcement_pacer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using vcl::AnnouncementPacer;
using Decision = AnnouncementPacer::Decision;

struct Step {
  enum { Change, TimerEnds } what;
  std::chrono::microseconds at;
  // Change: a label or static text. TimerEnds: the value differs from the one told last.
  bool textOrChanged;
  Decision expected;
};

const Decision kNow{true, std::nullopt};
const Decision kNothing{false, std::nullopt};
Decision In(std::chrono::milliseconds wait) { return {false, wait}; }

struct Case {
  std::string name;
  std::vector<Step> steps;
};

TEST(AnnouncementPacerTest, PacesTextsAndTellsOtherControlsAtOnce) {
  const std::vector<Case> cases = {
      {"a text's first change is told at once, and so is one an interval later",
       {{Step::Change, 0ms, true, kNow},
        {Step::Change, 500ms, true, kNow},
        {Step::Change, 1700ms, true, kNow}}},
      {"changes within the interval wait for one timer that ends it, then the next interval's",
       {{Step::Change, 1000ms, true, kNow},
        {Step::Change, 1025ms, true, In(475ms)},
        {Step::Change, 1050ms, true, kNothing},
        {Step::Change, 1475ms, true, kNothing},
        {Step::TimerEnds, 1500ms, true, kNow},
        {Step::Change, 1525ms, true, In(475ms)},
        {Step::TimerEnds, 2000ms, true, kNow}}},
      {"a timer that finds the value as it was told tells nothing, and ends no interval",
       {{Step::Change, 0ms, true, kNow},
        {Step::Change, 100ms, true, In(400ms)},
        {Step::TimerEnds, 500ms, false, kNothing},
        {Step::Change, 520ms, true, kNow}}},
      {"a wait is never shorter than what is left of the interval",
       {{Step::Change, 0ms, true, kNow}, {Step::Change, 100'001us, true, In(400ms)}}},
      {"a late timer after a text was told meanwhile waits out that interval",
       {{Step::Change, 0ms, true, kNow},
        {Step::Change, 100ms, true, In(400ms)},
        {Step::Change, 600ms, true, kNow},
        {Step::TimerEnds, 650ms, true, In(450ms)},
        {Step::TimerEnds, 1100ms, true, kNow}}},
      {"any other control's changes are told at once, however close",
       {{Step::Change, 0ms, false, kNow},
        {Step::Change, 10ms, false, kNow},
        {Step::Change, 20ms, false, kNow}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AnnouncementPacer pacer;
    const AnnouncementPacer::Clock::time_point start{12h};
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      SCOPED_TRACE("step " + std::to_string(i));
      const Step& step = c.steps[i];
      const auto at = start + step.at;
      const Decision got = step.what == Step::Change ? pacer.Changed(at, step.textOrChanged)
                                                     : pacer.Fired(at, step.textOrChanged);
      EXPECT_EQ(got.announceNow, step.expected.announceNow);
      EXPECT_EQ(got.fireIn, step.expected.fireIn);
    }
  }
}

}  // namespace
