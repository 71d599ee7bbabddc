/*
 * Lists the sound server's sources in one blocking call, driving a private main loop on the
 * caller's thread. Run connects, sends two requests and iterates until both are answered or one
 * shared deadline passes. The callbacks only store into the SourceListing passed as userdata, and
 * Run combines the results afterwards. The destructor cleans up from whatever point Run reached.
 */
#include "platform/wavein/pulse/pulse_sources.h"

#include <pulse/pulseaudio.h>

#include "platform/wavein/pulse/pulse_client.h"

namespace {

class SourceListing {
 public:
  SourceListing() : loop_(pa_mainloop_new()) {
    if (loop_ != nullptr) context_ = NewNamedContext(pa_mainloop_get_api(loop_));
  }

  ~SourceListing() {
    // Taken down in reverse order of dependence: operations, timer and context all rely on the
    // loop, so it is freed last. Each pointer may be null after an early return.
    for (pa_operation* operation : {sourcesAsked_, serverAsked_}) {
      if (operation == nullptr) continue;
      // Cancelling keeps a late answer from calling back into this object while it is being
      // destroyed.
      if (pa_operation_get_state(operation) == PA_OPERATION_RUNNING) pa_operation_cancel(operation);
      pa_operation_unref(operation);
    }
    if (timer_ != nullptr) pa_mainloop_get_api(loop_)->time_free(timer_);
    if (context_ != nullptr) {
      pa_context_disconnect(context_);
      pa_context_unref(context_);
    }
    if (loop_ != nullptr) pa_mainloop_free(loop_);
  }

  SourceListing(const SourceListing&) = delete;
  SourceListing& operator=(const SourceListing&) = delete;

  std::optional<std::vector<PulseSource>> Run() {
    // A failed loop is covered too, as context_ then stays null.
    if (context_ == nullptr || !StartConnecting(context_)) return std::nullopt;
    // One deadline for the whole call, connecting included.
    timer_ = pa_context_rttime_new(context_, pa_rtclock_now() + kServerTimeout, &TimedOut, this);
    // A failed or closed connection also ends the wait, so the state is checked again below.
    const bool connected = RunUntil([this] {
      const pa_context_state_t state = pa_context_get_state(context_);
      return state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state);
    });
    if (!connected || pa_context_get_state(context_) != PA_CONTEXT_READY) return std::nullopt;

    // Both requests go out before the wait, so their answers share one wait and may come in either
    // order.
    sourcesAsked_ = pa_context_get_source_info_list(context_, &Source, this);
    serverAsked_ = pa_context_get_server_info(context_, &Server, this);
    if (sourcesAsked_ == nullptr || serverAsked_ == nullptr) return std::nullopt;
    const bool answered = RunUntil([this] {
      return pa_operation_get_state(sourcesAsked_) != PA_OPERATION_RUNNING &&
             pa_operation_get_state(serverAsked_) != PA_OPERATION_RUNNING;
    });
    if (!answered || pa_operation_get_state(sourcesAsked_) != PA_OPERATION_DONE ||
        pa_operation_get_state(serverAsked_) != PA_OPERATION_DONE) {
      return std::nullopt;
    }
    // Left until both answers are in, since the default's name may arrive after the list. If no
    // source bears that name, none is marked.
    for (PulseSource& source : sources_) source.isDefault = source.name == defaultSource_;
    return std::move(sources_);
  }

 private:
  // Runs the loop until `done()` or the deadline; false when it came to neither.
  template <typename Done>
  bool RunUntil(Done done) {
    while (!done() && !timedOut_) {
      if (pa_mainloop_iterate(loop_, 1, nullptr) < 0) return false;
    }
    // Asked again so that an answer arriving in the same iteration as the deadline still counts.
    return done();
  }

  static void TimedOut(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* userdata) {
    static_cast<SourceListing*>(userdata)->timedOut_ = true;
  }

  static void Source(pa_context*, const pa_source_info* info, int end, void* userdata) {
    // A nonzero `end` marks the end of the list or an error, and carries no source.
    if (end != 0 || info == nullptr || info->name == nullptr) return;
    static_cast<SourceListing*>(userdata)->sources_.push_back(
        {info->name, info->description != nullptr ? info->description : info->name});
  }

  static void Server(pa_context*, const pa_server_info* info, void* userdata) {
    if (info != nullptr && info->default_source_name != nullptr) {
      static_cast<SourceListing*>(userdata)->defaultSource_ = info->default_source_name;
    }
  }

  pa_mainloop* loop_;
  pa_context* context_ = nullptr;
  pa_time_event* timer_ = nullptr;
  pa_operation* sourcesAsked_ = nullptr;
  pa_operation* serverAsked_ = nullptr;
  bool timedOut_ = false;
  std::vector<PulseSource> sources_;
  std::string defaultSource_;
};

}  // namespace

// The temporary lives until the result is built, then its destructor closes the connection.
std::optional<std::vector<PulseSource>> ListPulseSources() { return SourceListing().Run(); }
