// When a screen reader is told that a control's value changed. A readout's text changes on
// every buffer, forty times a second: a listener told of each change hears nothing but the
// start of one value after another, so a text's changes are told at most twice a second,
// always ending with the latest value, which is what a person can follow. Other controls'
// changes (the lamp) are rare and urgent, and are told at once.
//
// One pacer per control; the backend owns the clock, the single-shot timer and the telling,
// so the rule is the same on every backend.
#pragma once

#include <chrono>
#include <optional>

namespace vcl {

class AnnouncementPacer {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds kTextInterval{500};

  struct Decision {
    // Tell the listener now.
    bool announceNow = false;
    // Start a single-shot timer of this length, and call Fired() when it ends.
    std::optional<std::chrono::milliseconds> fireIn;
  };

  // The control's value changed at `now`; `text` for a label or static text.
  Decision Changed(Clock::time_point now, bool text) {
    if (!text || !lastAnnounced_ || now - *lastAnnounced_ >= kTextInterval) {
      lastAnnounced_ = now;
      return {true, std::nullopt};
    }
    // The timer already asked for tells whatever the value is by then.
    if (timerRunning_) return {};
    timerRunning_ = true;
    return {false,
            std::chrono::ceil<std::chrono::milliseconds>(*lastAnnounced_ + kTextInterval - now)};
  }

  // The timer ended at `now`. `changed`: the value differs from the one told last. A text
  // told meanwhile (a timer late under load) waits out its interval again.
  Decision Fired(Clock::time_point now, bool changed) {
    timerRunning_ = false;
    if (!changed) return {};
    return Changed(now, true);
  }

 private:
  std::optional<Clock::time_point> lastAnnounced_;
  bool timerRunning_ = false;
};

}  // namespace vcl
