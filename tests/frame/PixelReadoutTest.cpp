#include "PixelReadout.h"

#include <gtest/gtest.h>

#include <limits>

#include "TestFrames.h"

namespace {

struct ReadoutCase {
    double x, y;
    std::size_t yByte, uFieldByte, vFieldByte;
};

// The "V" field shows the byte at a row offset divisible by 4, "U" the other.
constexpr ReadoutCase Cases[] = {
    {0, 0, 1, 2, 0},
    {1, 0, 3, 2, 4},
    {0.99, 0.5, 1, 2, 0},  // a fractional position reads the pixel it lies in
    {95, 71, 13823, 13822, 13824},
    {95.9, 71.9, 13823, 13822, 13824},
};

TEST(ReadPixel, ShowsTheBytesBehindThePixel)
{
    const FrameData frame = testframes::CountingFrame();
    for (const ReadoutCase& c : Cases) {
        SCOPED_TRACE(testing::Message() << "at (" << c.x << ", " << c.y << ")");
        const auto readout = ReadPixel(frame, c.x, c.y);
        ASSERT_TRUE(readout);
        EXPECT_EQ(readout->Y, frame[c.yByte]);
        EXPECT_EQ(readout->U, frame[c.uFieldByte]);
        EXPECT_EQ(readout->V, frame[c.vFieldByte]);
    }
}

TEST(ReadPixel, OutsideTheImageGivesNothing)
{
    const FrameData frame{};
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const auto& [x, y] : {std::pair{-0.01, 0.0}, {96.0, 0.0}, {0.0, 72.0}, {0.0, -1.0}, {nan, 1.0}, {1e300, 1e300}})
        EXPECT_FALSE(ReadPixel(frame, x, y)) << x << ", " << y;
}

}  // namespace
