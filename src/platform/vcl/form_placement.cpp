/*
 * Works out window corners by arithmetic alone, keeping no state between calls. WithinScreens
 * leaves a corner alone when one work area holds the whole title strip, and otherwise clamps the
 * window onto the nearest area. ApartFromOtherCopies moves a corner diagonally while the callback
 * reports a copy there; it looks at no work areas, so its result can lie past a screen's edge.
 */
#include "platform/vcl/form_placement.h"

#include <algorithm>
#include <cstdint>

namespace vcl {

namespace {

bool Contains(const WorkArea& area, ScreenPoint corner, int width, int height) {
  return corner.x >= area.left && corner.y >= area.top &&
         corner.x + width <= area.left + area.width && corner.y + height <= area.top + area.height;
}

// The square of the distance from `point` to the nearest pixel of `area`.
std::int64_t DistanceSquared(const WorkArea& area, ScreenPoint point) {
  // Squared in 64 bits, since 50000 pixels squared overflows 32; the floor of 1 keeps clamp's
  // bounds in order for an empty area.
  const std::int64_t dx =
      std::clamp(point.x, area.left, area.left + std::max(area.width, 1) - 1) - point.x;
  const std::int64_t dy =
      std::clamp(point.y, area.top, area.top + std::max(area.height, 1) - 1) - point.y;
  return dx * dx + dy * dy;
}

}  // namespace

// A 400 wide window at x 3000 goes to 1520 on a 1920 wide area starting at 0.
ScreenPoint WithinScreens(ScreenPoint place, const WindowFrame& frame,
                          const std::vector<WorkArea>& workAreas) {
  if (workAreas.empty()) return place;
  // An unframed window has offset 0; its top row is still tested.
  const int titleHeight = std::max(frame.clientOffset.y, 1);
  const WorkArea* nearest = &workAreas.front();
  for (const WorkArea& area : workAreas) {
    if (Contains(area, place, frame.width, titleHeight)) return place;
    if (DistanceSquared(area, place) < DistanceSquared(*nearest, place)) nearest = &area;
  }
  // Out of reach: the whole window onto the nearest screen, as far as it fits.
  return ScreenPoint{
      std::clamp(place.x, nearest->left,
                 std::max(nearest->left, nearest->left + nearest->width - frame.width)),
      std::clamp(place.y, nearest->top,
                 std::max(nearest->top, nearest->top + nearest->height - frame.height))};
}

ScreenPoint ApartFromOtherCopies(ScreenPoint place, ScreenPoint clientOffset,
                                 const std::function<bool(ScreenPoint clientOrigin)>& otherCopyAt) {
  // After eight moves, 192 pixels each way, the last place is returned unchecked.
  for (int step = 0; step < kMostCascadeSteps; ++step) {
    if (!otherCopyAt({place.x + clientOffset.x, place.y + clientOffset.y})) break;
    place.x += kCascadeStep;
    place.y += kCascadeStep;
  }
  return place;
}

}  // namespace vcl
