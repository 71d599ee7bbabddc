// Window messages on their way to the forms, handled on the GUI thread in the order they were
// posted, across all forms, as a thread's message queue hands them out.
//
// They are not toolkit events: posting a toolkit event writes to the event loop's wake-up
// descriptor every time, so the loop wakes once more for each message and polls again before
// it sleeps. The meter posts a message for every buffer from the GUI thread itself, which is
// already awake and handles the queue before it next waits; only a post from another thread
// wakes it.
#pragma once

#include <QEvent>

#include "platform/vcl/vcl_types.h"

namespace vcl {

class FormWidget;

namespace posted_messages {

// Safe from any thread. A message for a form that is gone by the time it comes up is dropped.
void Post(FormWidget& widget, const TMessage& message);

// On the GUI thread, with the application made: lets its event loop hand out the messages
// whenever it wakes and before it waits.
void Attach();

// The toolkit event that wakes the GUI thread for messages posted from elsewhere; its
// receiver hands them out with Deliver().
bool IsWakeUp(const QEvent& event);
void Deliver();

}  // namespace posted_messages

}  // namespace vcl
