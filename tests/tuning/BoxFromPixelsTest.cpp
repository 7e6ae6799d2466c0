#include <gtest/gtest.h>

#include "BoxFromPixels.h"
#include "TestFrames.h"

namespace {

using testframes::FrameWithGroups;
using testframes::Group;

constexpr Group Blob{80, 100, 110};

// Pixel (x, y)'s U, V and the luma the detector reads for it, set alike.
void SetPixel(FrameData& frame, int x, int y, std::uint8_t luma, std::uint8_t u, std::uint8_t v)
{
    frame[LumaOffset(x - x % 2, y)] = luma;
    frame[UOffset(x, y)] = u;
    frame[VOffset(x, y)] = v;
}

TEST(BoxFromPixelsTest, UniformRectangleGivesItsColour)
{
    // Groups 10..15 are columns 20..31; columns 21..30 read only blob bytes.
    const FrameData frame = FrameWithGroups(30, 39, 10, 15, Blob);
    const auto box = BoxFromPixels(frame, {21, 30, 10, 10});
    ASSERT_TRUE(box);
    EXPECT_EQ(*box, (ColourBox{{100, 100}, {80, 80}, {110, 110}}));
}

TEST(BoxFromPixelsTest, StrayPixelsDoNotWidenTheBox)
{
    FrameData frame = FrameWithGroups(0, 19, 0, 15, Blob);
    SetPixel(frame, 4, 4, 255, 200, 10);  // one stray pixel in 100 (and its odd neighbour's luma)
    const auto box = BoxFromPixels(frame, {2, 2, 10, 10});
    ASSERT_TRUE(box);
    EXPECT_EQ(*box, (ColourBox{{100, 100}, {80, 80}, {110, 110}}));
}

TEST(BoxFromPixelsTest, RangeDropsFivePercentAtEachEnd)
{
    // Column 0 down the whole frame, U and V counting 0..71: of 72 values the
    // nearest rank drops 71 * 5 / 100 = 3 at each end.
    FrameData frame{};
    for (int y = 0; y < FrameHeight; ++y)
        SetPixel(frame, 0, y, 100, static_cast<std::uint8_t>(y), static_cast<std::uint8_t>(y));
    const auto box = BoxFromPixels(frame, {0, 0, 1, FrameHeight});
    ASSERT_TRUE(box);
    EXPECT_EQ(box->U, (ColourRange{3, 68}));
    EXPECT_EQ(box->V, (ColourRange{3, 68}));
    EXPECT_EQ(box->Luma, (ColourRange{100, 100}));
}

TEST(BoxFromPixelsTest, RectangleIsClippedToTheImage)
{
    const FrameData frame = FrameWithGroups(0, FrameHeight - 1, 0, FrameWidth / 2 - 1, Blob);
    EXPECT_TRUE(BoxFromPixels(frame, {FrameWidth - 4, FrameHeight - 3, 100, 100}));
    EXPECT_FALSE(BoxFromPixels(frame, {FrameWidth, 0, 5, 5}));
    EXPECT_FALSE(BoxFromPixels(frame, {-10, -10, 5, 5}));
    EXPECT_FALSE(BoxFromPixels(frame, {3, 3, 0, 4}));
}

}  // namespace
