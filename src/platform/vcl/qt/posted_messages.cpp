#include "platform/vcl/qt/posted_messages.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>

#include "platform/vcl/qt/form_widget.h"

namespace vcl::posted_messages {

namespace {

QEvent::Type WakeUpType() {
  static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

// Takes the wake-up posted from other threads. One is in flight at a time: a thread that
// posts messages faster than they are handled would otherwise pile up toolkit events too.
class WakeUpReceiver : public QObject {
 public:
  using QObject::QObject;
  bool event(QEvent* event) override {
    if (!IsWakeUp(*event)) return QObject::event(event);
    Deliver();
    return true;
  }
};

struct Posted {
  QPointer<FormWidget> widget;
  TMessage message;
  std::uint64_t serial;
};

struct Queue {
  std::mutex mutex;
  std::deque<Posted> messages;
  std::uint64_t nextSerial = 0;
  std::atomic<bool> wakeUpPending{false};
  // GUI thread only: the event loop that hands the messages out, and the wake-up's receiver.
  QPointer<QAbstractEventDispatcher> dispatcher;
  QPointer<WakeUpReceiver> receiver;
};

Queue& TheQueue() {
  static Queue queue;
  return queue;
}

}  // namespace

void Post(FormWidget& widget, const TMessage& message) {
  Queue& queue = TheQueue();
  {
    std::lock_guard lock(queue.mutex);
    queue.messages.push_back({&widget, message, queue.nextSerial++});
  }
  if (QThread::currentThread() == widget.thread() && queue.dispatcher != nullptr &&
      queue.dispatcher == QAbstractEventDispatcher::instance()) {
    // The loop hands the queue out before it next waits.
    return;
  }
  if (queue.wakeUpPending.exchange(true)) return;
  // The toolkit keeps a posted event safe against its receiver going away meanwhile; without
  // a receiver of our own yet, the form takes the wake-up.
  QObject* receiver = &widget;
  {
    std::lock_guard lock(queue.mutex);
    if (queue.receiver != nullptr) receiver = queue.receiver.data();
  }
  QCoreApplication::postEvent(receiver, new QEvent(WakeUpType()));
}

void Attach() {
  Queue& queue = TheQueue();
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  if (dispatcher == nullptr || queue.dispatcher == dispatcher) return;
  queue.dispatcher = dispatcher;
  {
    std::lock_guard lock(queue.mutex);
    queue.receiver = new WakeUpReceiver(dispatcher);
  }
  QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, dispatcher, &Deliver);
  QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher, &Deliver);
}

bool IsWakeUp(const QEvent& event) { return event.type() == WakeUpType(); }

void Deliver() {
  Queue& queue = TheQueue();
  // Messages posted from now on wait for the next round: a thread that keeps posting must
  // not keep the loop from its paints, timers and input.
  queue.wakeUpPending = false;
  std::uint64_t limit = 0;
  {
    std::lock_guard lock(queue.mutex);
    limit = queue.nextSerial;
  }
  // One at a time: a handler may run a message loop of its own (an error box), inside which
  // the messages after its own go on being handed out.
  for (;;) {
    Posted next;
    {
      std::lock_guard lock(queue.mutex);
      if (queue.messages.empty() || queue.messages.front().serial >= limit) break;
      next = std::move(queue.messages.front());
      queue.messages.pop_front();
    }
    if (next.widget != nullptr) next.widget->DispatchGathered(next.message);
  }
  // Whatever the handlers posted is handed out after one look at the rest of the loop's
  // work, not after its next wait.
  bool more = false;
  {
    std::lock_guard lock(queue.mutex);
    more = !queue.messages.empty();
  }
  if (more && queue.dispatcher != nullptr) queue.dispatcher->wakeUp();
}

}  // namespace vcl::posted_messages
