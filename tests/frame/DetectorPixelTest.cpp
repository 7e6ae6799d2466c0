#include "DetectorPixel.h"

#include <gtest/gtest.h>

#include "Circle.h"
#include "TestFrames.h"

namespace {

using testframes::CountingFrame;

// In CountingFrame byte i holds i mod 251, so a sample names the offset it came from.
TEST(DetectorPixel, ReadsTheEvenColumnsLumaTheGroupsVAndItsOwnU)
{
    const FrameData frame = CountingFrame();
    struct Case {
        int x, y;
        std::size_t luma, u, v;
    };
    const Case cases[] = {
        {0, 0, 1, 0, 2},                                          // even: its own group
        {1, 0, 1, 4, 2},                                          // odd: the even luma, U of the next group
        {10, 3, 3 * 192 + 21, 3 * 192 + 20, 3 * 192 + 22},        // a row further down
        {95, 71, ImageBytes - 3, CircleXOffset, ImageBytes - 2},  // the last pixel reads the trailer's X
    };
    for (const Case& c : cases) {
        const DetectorSample read = DetectorPixel(frame, c.x, c.y);
        EXPECT_EQ(read.Luma, c.luma % 251) << c.x << "," << c.y;
        EXPECT_EQ(read.U, c.u % 251) << c.x << "," << c.y;
        EXPECT_EQ(read.V, c.v % 251) << c.x << "," << c.y;
    }
}

TEST(DetectorPixel, APairReadsWhatEachOfItsPixelsReads)
{
    const FrameData frame = CountingFrame();
    for (int y = 0; y < FrameHeight; ++y) {
        const std::uint8_t* row = frame.data() + RowOffset(y);
        for (int pair = 0; pair < FrameWidth / 2; ++pair) {
            const DetectorPairSample both = DetectorPair(row + 4 * pair);
            const DetectorSample even = DetectorPixel(frame, 2 * pair, y);
            const DetectorSample odd = DetectorPixel(frame, 2 * pair + 1, y);
            ASSERT_EQ(both.Luma, even.Luma);
            ASSERT_EQ(both.Luma, odd.Luma);
            ASSERT_EQ(both.V, even.V);
            ASSERT_EQ(both.V, odd.V);
            ASSERT_EQ(both.EvenU, even.U);
            ASSERT_EQ(both.OddU, odd.U) << pair << "," << y;
        }
    }
}

TEST(Circle, ContainsThePixelsOnOrInsideItsEdge)
{
    struct Case {
        Circle circle;
        int x, y;
        bool inside;
    };
    const Case cases[] = {
        {{40, 30, 0}, 40, 30, false},  // R 0 holds not even its centre
        {{40, 30, 5}, 40, 30, true},  {{40, 30, 5}, 45, 30, true}, {{40, 30, 5}, 46, 30, false},
        {{40, 30, 5}, 43, 34, true},  // 3, 4, 5: on the edge
        {{40, 30, 5}, 44, 34, false}, {{2, 2, 5}, -3, 2, true},    {{2, 2, 5}, -3, 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.circle.Contains(c.x, c.y), c.inside) << c.x << "," << c.y << " R " << int{c.circle.R};
}

}  // namespace
