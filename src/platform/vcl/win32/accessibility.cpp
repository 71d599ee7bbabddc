#include "platform/vcl/win32/windows_api.h"

#include "platform/vcl/accessibility.h"

#include "platform/vcl/announcement_pacer.h"
#include "platform/vcl/win32/control_impl.h"
#include "platform/vcl/win32/system_boundary.h"

namespace vcl {

namespace {

// Screen readers ask the control's object again (WM_GETOBJECT) when told of the change.
void Announce(const TControl::Impl& impl, DWORD event) {
  NotifyWinEvent(event, impl.window, OBJID_CLIENT, CHILDID_SELF);
}

void AnnounceValue(TControl::Impl& impl) {
  impl.announcedValue = impl.spoken.value;
  Announce(impl, EVENT_OBJECT_VALUECHANGE);
}

void CALLBACK AnnouncementDue(HWND window, UINT, UINT_PTR id, DWORD);

void Follow(TControl::Impl& impl, const AnnouncementPacer::Decision& decision) {
  if (decision.announceNow) AnnounceValue(impl);
  if (!decision.fireIn) return;
  // On the control's window, so that whichever loop runs (a modal one's too) fires it.
  if (SetTimer(impl.window, kAnnouncementTimer, static_cast<UINT>(decision.fireIn->count()),
               AnnouncementDue) != 0) {
    return;
  }
  // No timer to be had: told at once rather than never.
  impl.announcements.Fired(AnnouncementPacer::Clock::now(), false);
  AnnounceValue(impl);
}

void CALLBACK AnnouncementDue(HWND window, UINT, UINT_PTR id, DWORD) {
  // Once: the pacer asks for another timer when it wants one.
  KillTimer(window, id);
  TControl::Impl* impl = TControl::Impl::FromWindow(window);
  if (impl == nullptr) return;
  AtSystemBoundary<bool>(window, false, [&] {
    Follow(*impl, impl->announcements.Fired(AnnouncementPacer::Clock::now(),
                                            impl->announcedValue != impl->spoken.value));
    return true;
  });
}

}  // namespace

void SetAccessibleName(TControl& control, const std::string& name) {
  std::string& stored = control.Base().spoken.name;
  if (stored == name) return;
  stored = name;
  Announce(control.Base(), EVENT_OBJECT_NAMECHANGE);
}

std::string AccessibleName(const TControl& control) { return control.Base().spoken.name; }

void SetAccessibleValue(TControl& control, const std::string& value) {
  TControl::Impl& impl = control.Base();
  if (impl.spoken.value == value) return;
  impl.spoken.value = value;
  Follow(impl, impl.announcements.Changed(AnnouncementPacer::Clock::now(), impl.ShowsText()));
}

std::string AccessibleValue(const TControl& control) { return control.Base().spoken.value; }

}  // namespace vcl
