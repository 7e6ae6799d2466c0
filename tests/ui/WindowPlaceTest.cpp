/*
 * Runs PlaceOnScreen over a table of saved window rectangles against one fixed screen area,
 * checking the exact result and that it lies inside the area.
 */
#include <gtest/gtest.h>

#include "WindowPlace.h"

namespace {

struct PlaceCase {
    const char* what;
    QRect window;
    QRect placed;
};

// A laptop screen with a panel at its top.
const QRect Laptop(0, 27, 1366, 741);

// The area ends at x 1366 and y 768, which gives the moved corners: 1366 - 900 = 466 and 768 - 700
// = 68.
const PlaceCase PlaceCases[] = {
    {"on the screen stays", {100, 100, 800, 600}, {100, 100, 800, 600}},
    {"bottom row off the screen moves up", {300, 400, 1000, 700}, {300, 68, 1000, 700}},
    {"saved on a larger screen shrinks", {0, 0, 1900, 1000}, {0, 27, 1366, 741}},
    {"right of a monitor since removed moves left", {2000, 100, 900, 500}, {466, 100, 900, 500}},
    {"above the panel moves down", {10, -50, 400, 300}, {10, 27, 400, 300}},
};

TEST(WindowPlace, ARestoredWindowLiesWhollyOnTheScreen)
{
    for (const PlaceCase& c : PlaceCases) {
        const QRect placed = PlaceOnScreen(c.window, Laptop);
        EXPECT_EQ(placed, c.placed) << c.what;
        EXPECT_TRUE(Laptop.contains(placed)) << c.what;
    }
}

}  // namespace
