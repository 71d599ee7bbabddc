// Where a form goes when the program asks for a place: the rules every backend shares. The
// backend only says where the screens' work areas are and where other copies of the program have
// their windows.
#pragma once

#include <functional>
#include <vector>

namespace vcl {

struct ScreenPoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};

// A screen's work area: the screen less the desktop's panels and task bar.
struct WorkArea {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

// The outer window as it stands: its size, and where its client area's top left corner lies
// inside it (below the title bar). Before the window system has framed the window, the
// client area alone.
struct WindowFrame {
  int width = 0;
  int height = 0;
  ScreenPoint clientOffset;
};

// How far a window steps aside from another copy's, and how often at most.
inline constexpr int kCascadeStep = 24;
inline constexpr int kMostCascadeSteps = 8;

// `place` (the outer window's top left corner) brought onto the screens there are now, so
// that its whole title bar can be reached: a stored place may come from a larger or a second
// screen. A title bar inside a work area stays where it is; otherwise the whole window goes
// onto the nearest work area, as far as it fits. No work areas known: `place` as it is.
ScreenPoint WithinScreens(ScreenPoint place, const WindowFrame& frame,
                          const std::vector<WorkArea>& workAreas);

// A second copy of the program started with the same stored place would hide exactly behind
// the first: it steps down and to the right, as windows cascade, until no other copy has its
// client area where this one's would be. `otherCopyAt` answers for a client area's top left
// corner.
ScreenPoint ApartFromOtherCopies(ScreenPoint place, ScreenPoint clientOffset,
                                 const std::function<bool(ScreenPoint clientOrigin)>& otherCopyAt);

}  // namespace vcl
