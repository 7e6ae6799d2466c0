#include "FrameData.h"

#include <gtest/gtest.h>

#include "TestFrames.h"

namespace {

TEST(ClearFrame, ZeroesImageAndTrailer)
{
    FrameData frame = testframes::CountingFrame();
    ClearFrame(frame);
    for (const std::uint8_t byte : frame)
        ASSERT_EQ(byte, 0);
}

struct PixelBytes {
    int x, y;
    std::size_t luma, u, v;
};

// Hand-worked positions: the flanking chroma pair, U at a multiple of 4.
constexpr PixelBytes AddressCases[] = {
    {0, 0, 1, 0, 2},
    {1, 0, 3, 4, 2},
    {2, 0, 5, 4, 6},
    {95, 0, 191, 192, 190},              // last pixel of a row: U opens the next row
    {0, 1, 193, 192, 194},
    {94, 71, 13821, 13820, 13822},       // last group of the last row
    {95, 71, 13823, 13824, 13822},       // U is the trailer's circle X
};

TEST(FrameAddressing, FindsEachPixelsBytes)
{
    for (const PixelBytes& c : AddressCases) {
        SCOPED_TRACE(testing::Message() << "pixel (" << c.x << ", " << c.y << ")");
        EXPECT_EQ(LumaOffset(c.x, c.y), c.luma);
        EXPECT_EQ(UOffset(c.x, c.y), c.u);
        EXPECT_EQ(VOffset(c.x, c.y), c.v);
    }
}

TEST(FrameAddressing, NoPixelReadsPastTheFrame)
{
    for (int y = 0; y < FrameHeight; ++y)
        for (int x = 0; x < FrameWidth; ++x)
            ASSERT_LT(std::max({LumaOffset(x, y), UOffset(x, y), VOffset(x, y)}), FrameBytes);
}

}  // namespace
