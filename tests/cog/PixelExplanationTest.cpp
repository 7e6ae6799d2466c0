#include "PixelExplanation.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ConvertFrame.h"

namespace {

struct ExplainCase {
    const char* name;
    int x;
    int y;
    std::vector<std::pair<std::size_t, std::uint8_t>> bytes;  // offset, value; the rest 0
    FrameByte luma;
    FrameByte u;
    FrameByte v;
    std::optional<FrameByte> borrowed;
    int holding;
    std::vector<std::string> failing;
};

// Under the device rules: lit {luma 50-255, U 69-103, V 97-129}, highlight
// {luma 140-255, U 85-115, V 70-100}. Offsets are written out so a change of
// the addressing shows here.
// clang-format off
const ExplainCase Cases[] = {
    {"even column held by the first box", 4, 2, {{392, 80}, {393, 100}, {394, 110}},
     {100, 393}, {80, 392}, {110, 394}, std::nullopt, 0, {}},
    {"even column held by the second box only", 0, 1, {{192, 100}, {193, 200}, {194, 80}},
     {200, 193}, {100, 192}, {80, 194}, std::nullopt, 1, {}},
    {"odd column held through its neighbour's luma", 5, 2, {{393, 100}, {394, 110}, {395, 10}, {396, 80}},
     {10, 395}, {80, 396}, {110, 394}, FrameByte{100, 393}, 0, {}},
    {"even column failing U in both boxes", 0, 0, {{0, 141}, {1, 200}, {2, 110}},
     {200, 1}, {141, 0}, {110, 2}, std::nullopt, -1, {"U 141 > 103", "U 141 > 115"}},
    {"odd column failing on the borrowed luma, not its own", 1, 0, {{1, 30}, {2, 110}, {3, 200}, {4, 80}},
     {200, 3}, {80, 4}, {110, 2}, FrameByte{30, 1}, -1, {"luma 30 < 50", "luma 30 < 140"}},
    // The last odd pixel's U is the trailer's first byte, as the readout pairs it.
    {"last pixel of the image", FrameWidth - 1, FrameHeight - 1, {{CircleXOffset, 90}},
     {0, ImageBytes - 1}, {90, CircleXOffset}, {0, ImageBytes - 2}, FrameByte{0, ImageBytes - 3}, -1,
     {"luma 0 < 50", "luma 0 < 140"}},
};
// clang-format on

TEST(PixelExplanation, GivesBytesOffsetsBorrowedLumaAndBoxVerdict)
{
    for (const ExplainCase& c : Cases) {
        SCOPED_TRACE(c.name);
        FrameData frame{};
        for (const auto& [offset, value] : c.bytes)
            frame[offset] = value;
        const PixelExplanation explained = ExplainPixel(frame, DeviceColourRules(), c.x, c.y);
        EXPECT_EQ(explained.X, c.x);
        EXPECT_EQ(explained.Y, c.y);
        EXPECT_EQ(explained.Luma, c.luma);
        EXPECT_EQ(explained.U, c.u);
        EXPECT_EQ(explained.V, c.v);
        EXPECT_EQ(explained.BorrowedLuma, c.borrowed);
        EXPECT_EQ(explained.HoldingBox, c.holding);
        EXPECT_EQ(explained.FailingBounds, c.failing);
        // The picture shows the pixel's own luma even where the detector borrows.
        EXPECT_EQ(explained.Shown, ConvertPixel(c.luma.Value, c.u.Value, c.v.Value));
    }
}

}  // namespace
