/*
 * Checks that a colour histogram puts each pixel in the right cell and on the right side of the
 * circle. AddFrame splits a frame into target and background counts, which the tests compare with
 * a pixel-by-pixel circle count and with what CountCog matches. Merging and the conversion from
 * cells to colour levels are checked as well.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>

#include "CountCog.h"
#include "ColourHistogram.h"
#include "TestFrames.h"

namespace {

// The 64-bit start value matters: accumulate sums in its type, and a plain 0 would sum in int.
std::uint64_t Total(const std::vector<std::uint64_t>& counts)
{
    return std::accumulate(counts.begin(), counts.end(), std::uint64_t{0});
}

// Pixels of the image within `circle`, counted one by one.
std::uint64_t PixelsWithin(Circle circle)
{
    std::uint64_t inside = 0;
    for (int y = 0; y < FrameHeight; ++y)
        for (int x = 0; x < FrameWidth; ++x) {
            const int dx = x - circle.X, dy = y - circle.Y;
            // Radius 0 means no circle. Without that test the centre pixel would still count, as 0
            // <= 0.
            inside += circle.R != 0 && dx * dx + dy * dy <= circle.R * circle.R ? 1 : 0;
        }
    return inside;
}

TEST(ColourHistogram, PixelsWithinTheCircleAreTargetWhereverItLies)
{
    // Covers circles cut by a corner, without radius, larger than the image and wholly outside it.
    // The one at 100 with radius 5 reaches left only to column 95, in a single pixel.
    const Circle circles[] = {{20, 30, 3},   {0, 0, 5},     {95, 71, 10}, {48, 36, 0},
                              {48, 36, 255}, {250, 250, 4}, {100, 36, 5}};
    for (const Circle circle : circles) {
        ColourHistogram histogram;
        histogram.AddFrame(testframes::CountingFrame(), circle);
        const std::uint64_t inside = PixelsWithin(circle);
        EXPECT_EQ(Total(histogram.Target()), inside) << int(circle.X) << ", " << int(circle.Y) << ", " << int(circle.R);
        EXPECT_EQ(Total(histogram.Background()), FrameWidth * FrameHeight - inside);
    }
    // Checks the helper itself against a count by hand: rows of 1, 5, 5, 7, 5, 5 and 1 pixels.
    EXPECT_EQ(PixelsWithin({20, 30, 3}), 29U);
}

// A cell's count is exactly what the detector matches with a box of that one
// cell: the histogram reads each pixel as the classifier does (an odd column
// with its even neighbour's luma, the last column's U from the next row).
TEST(ColourHistogram, CountsEachPixelAsTheDetectorReadsIt)
{
    FrameData frame = testframes::CountingFrame();
    ColourHistogram histogram;
    histogram.AddFrame(frame, Circle{40, 30, 12});
    std::uint64_t pixelsChecked = 0;
    for (std::size_t cell = 0; cell < CellCount; ++cell) {
        const std::uint64_t count = histogram.Target()[cell] + histogram.Background()[cell];
        // A detector run for each empty cell would be slow, so only those whose index is a
        // multiple of 997 are tried.
        if (count == 0 && cell % 997 != 0)
            continue;
        // Takes the index apart with V running fastest: 20677 is luma cell 5, U cell 3 and V cell
        // 5, as 5 * 4096 + 3 * 64 + 5.
        const int l = static_cast<int>(cell / (ChromaCells * ChromaCells));
        const int u = static_cast<int>(cell / ChromaCells % ChromaCells);
        const int v = static_cast<int>(cell % ChromaCells);
        ColourRules rules;
        rules.Boxes.push_back(ToColourBox(CellBox{{l, u, v}, {l, u, v}}));
        const CogResult result = CountCog(frame, FrameWidth, FrameHeight, rules);
        const std::int32_t matched = std::accumulate(result.SumX.begin(), result.SumX.end(), 0);
        ASSERT_EQ(static_cast<std::uint64_t>(matched), count) << "cell " << l << ", " << u << ", " << v;
        pixelsChecked += count;
    }
    // Each pixel belongs to one cell, so a total short of the frame would mean pixels were
    // dropped.
    EXPECT_EQ(pixelsChecked, std::uint64_t{FrameWidth} * FrameHeight);
}

TEST(ColourHistogram, OddColumnsNeverReadTheirOwnLumaByte)
{
    // Every even pixel's luma byte is 200, every odd pixel's own byte 10.
    FrameData frame{};
    for (int y = 0; y < FrameHeight; ++y)
        for (int x = 0; x < FrameWidth; x += 2) {
            frame[LumaOffset(x, y)] = 200;
            frame[LumaOffset(x + 1, y)] = 10;
        }
    ColourHistogram histogram;
    histogram.AddFrame(frame, Circle{});
    // U and V are 0 from the frame's initialiser. An odd column reading its own 10 would land in a
    // lower luma cell and leave this count short.
    EXPECT_EQ(histogram.Background()[PixelCell(200, 0, 0)], std::uint64_t{FrameWidth} * FrameHeight);
}

TEST(ColourHistogram, MergeAddsCounts)
{
    ColourHistogram a, b;
    a.AddFrame(testframes::CountingFrame(), Circle{10, 10, 4});
    b.AddFrame(testframes::CountingFrame(), Circle{});
    b.Merge(a);
    // Only a had a circle, so b's target counts after the merge come from a alone.
    EXPECT_EQ(Total(b.Target()), PixelsWithin({10, 10, 4}));
    EXPECT_EQ(Total(b.Background()) + Total(b.Target()), 2U * FrameWidth * FrameHeight);
}

TEST(ColourCells, BoxesCoverWholeCells)
{
    // Luma cells span 8 levels and chroma cells 4, upper ends included: U cells 3 to 5 run from 3
    // * 4 = 12 to 5 * 4 + 3 = 23.
    const ColourBox box = ToColourBox(CellBox{{0, 3, 63}, {31, 5, 63}});
    EXPECT_EQ(box.Luma, (ColourRange{0, 255}));
    EXPECT_EQ(box.U, (ColourRange{12, 23}));
    EXPECT_EQ(box.V, (ColourRange{252, 255}));
}

}  // namespace
