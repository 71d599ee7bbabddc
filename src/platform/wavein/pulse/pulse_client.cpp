/*
 * Creates contexts that carry the program's name and starts connecting them.
 */
#include "platform/wavein/pulse/pulse_client.h"

pa_proplist* NamedProperties() {
  pa_proplist* properties = pa_proplist_new();
  pa_proplist_sets(properties, PA_PROP_APPLICATION_NAME, kApplicationName);
  return properties;
}

pa_context* NewNamedContext(pa_mainloop_api* api) {
  pa_proplist* properties = NamedProperties();
  pa_context* context = pa_context_new_with_proplist(api, kApplicationName, properties);
  pa_proplist_free(properties);
  return context;
}

bool StartConnecting(pa_context* context) {
  // Success means only that the attempt began; the context's state later tells whether it became
  // ready.
  return pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0;
}
