/*
 * Plots points on a small 4 by 3 surface and checks each pixel afterwards, so a stray mark is
 * noticed as well as a missing one.
 */
#include "PictureSurface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr Rgb Black{0, 0, 0};

TEST(PictureSurface, StartsWhiteAndClearsToWhite)
{
    PictureSurface surface(4, 3);
    EXPECT_EQ(surface.PixelAt(3, 2), BackgroundColour);
    surface.PlotPoint(1, 1, Black);
    surface.Clear();
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(surface.PixelAt(x, y), BackgroundColour);
}

// No pixel has the coordinate -1, so for a dropped point the comparison below expects background
// everywhere.
struct PlotCase {
    double x, y;
    int expectX, expectY;  // -1: dropped
};

// Fractional coordinates fall into the pixel that holds them; anything
// outside the drawing area is dropped.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
// The range has to be tested on the double itself: cutting -0.01 to an integer would give 0 and
// draw it, and converting NaN or 1e300 to int is undefined. The upper edges are exclusive, so
// 3.999 is in and 4.0 is out.
constexpr PlotCase PlotCases[] = {
    {0, 0, 0, 0},         {2.99, 1.5, 2, 1},   {3.0, 2.0, 3, 2},    {3.999, 2.999, 3, 2},
    {-0.01, 0, -1, -1},   {4.0, 0, -1, -1},    {0, 3.0, -1, -1},    {0, -0.5, -1, -1},
    {NaN, 0, -1, -1},     {0, 1e300, -1, -1},
};

TEST(PictureSurface, PlotsThePixelHoldingThePoint)
{
    for (const PlotCase& c : PlotCases) {
        SCOPED_TRACE(testing::Message() << "point (" << c.x << ", " << c.y << ")");
        PictureSurface surface(4, 3);
        surface.PlotPoint(c.x, c.y, MarkColour);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ(surface.PixelAt(x, y), x == c.expectX && y == c.expectY ? MarkColour : BackgroundColour);
    }
}

}  // namespace
