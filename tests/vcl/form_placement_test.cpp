// Where a form goes when the program asks for a place: onto the screens there are now, and
// aside from another copy of the program's window standing there.
#include "platform/vcl/form_placement.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

namespace {

using vcl::ScreenPoint;
using vcl::WindowFrame;
using vcl::WorkArea;

// A 1920 x 1080 screen with a task bar of 40 pixels at the bottom, and a 1280 x 1024 screen to
// its right, a little higher.
const WorkArea kMain{0, 0, 1920, 1040};
const WorkArea kRight{1920, -100, 1280, 1024};
// The meter's outer window: its client area 23 pixels below the frame's top and 4 in.
const WindowFrame kMeter{128, 412, {4, 23}};

TEST(FormPlacementTest, StoredPlacesComeOntoTheScreensWithTheirTitleBarsWhole) {
  const struct {
    const char* what;
    std::vector<WorkArea> screens;
    ScreenPoint stored;
    ScreenPoint placed;
  } cases[] = {
      {"inside the main screen", {kMain, kRight}, {300, 150}, {300, 150}},
      {"inside the second screen", {kMain, kRight}, {2000, -50}, {2000, -50}},
      {"the window hangs out below, its title bar inside", {kMain}, {300, 900}, {300, 900}},
      {"at the work area's last row for a title bar", {kMain}, {1792, 1017}, {1792, 1017}},
      {"one pixel too far right", {kMain}, {1793, 150}, {1792, 150}},
      {"from a larger screen, far off", {kMain}, {5000, 4000}, {1792, 628}},
      {"above and left of every screen", {kMain, kRight}, {-400, -300}, {0, 0}},
      {"beside the second screen, nearer to it", {kMain, kRight}, {3500, 500}, {3072, 500}},
      {"across both screens, the title bar on neither whole",
       {kMain, kRight},
       {1850, 10},
       {1792, 10}},
      {"the second screen was taken away", {kMain}, {2000, -50}, {1792, 0}},
      {"no screens known: as asked", {}, {5000, 4000}, {5000, 4000}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(vcl::WithinScreens(c.stored, kMeter, c.screens), c.placed) << c.what;
  }
}

TEST(FormPlacementTest, AWindowLargerThanTheScreenKeepsItsTopLeftCornerOnIt) {
  const WorkArea small{0, 0, 100, 300};
  EXPECT_EQ(vcl::WithinScreens({50, 500}, kMeter, {small}), (ScreenPoint{0, 0}));
}

TEST(FormPlacementTest, ASecondCopyStepsDownAndRightPastEveryOtherCopy) {
  const struct {
    const char* what;
    // The client areas' top left corners of the other copies' windows.
    std::set<std::pair<int, int>> others;
    ScreenPoint stored;
    ScreenPoint placed;
  } cases[] = {
      {"alone", {}, {300, 150}, {300, 150}},
      {"another copy elsewhere", {{700, 500}}, {300, 150}, {300, 150}},
      {"another copy at the same place", {{304, 173}}, {300, 150}, {324, 174}},
      {"two copies cascaded already", {{304, 173}, {328, 197}}, {300, 150}, {348, 198}},
      {"a copy one step on, none at the place", {{328, 197}}, {300, 150}, {300, 150}},
      {"copies at every step: no further than eight steps",
       {{304, 173},
        {328, 197},
        {352, 221},
        {376, 245},
        {400, 269},
        {424, 293},
        {448, 317},
        {472, 341},
        {496, 365}},
       {300, 150},
       {492, 342}},
  };
  for (const auto& c : cases) {
    const auto otherAt = [&](ScreenPoint origin) {
      return c.others.contains({origin.x, origin.y});
    };
    EXPECT_EQ(vcl::ApartFromOtherCopies(c.stored, kMeter.clientOffset, otherAt), c.placed)
        << c.what;
  }
}

}  // namespace
