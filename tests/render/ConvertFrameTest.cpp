#include "ConvertFrame.h"

#include <gtest/gtest.h>

#include <cmath>

#include "TestFrames.h"

namespace {

// The colour formula stated plainly, term by term, as the reference that
// every conversion path must match bit for bit.
int Reference(double value)
{
    const double floored = std::floor(value);
    return floored < 0 ? 0 : floored > 255 ? 255 : static_cast<int>(floored);
}

PixelQuad ReferencePixel(int y, int u, int v)
{
    const double red = 1.4 * (v - 128) + y;
    const double green = (1.02 * y - 0.75 * (v - 128)) - 0.336 * (u - 128);
    const double blue = 1.77 * (u - 128) + y;
    return PixelQuad{static_cast<std::uint8_t>(Reference(blue)), static_cast<std::uint8_t>(Reference(green)),
                     static_cast<std::uint8_t>(Reference(red)), 0};
}

TEST(ConvertPixel, MatchesTheFormulaForEveryTriple)
{
    std::size_t mismatches = 0;
    for (int y = 0; y < 256; ++y)
        for (int u = 0; u < 256; ++u)
            for (int v = 0; v < 256; ++v) {
                const auto got = ConvertPixel(static_cast<std::uint8_t>(y), static_cast<std::uint8_t>(u),
                                              static_cast<std::uint8_t>(v));
                if (got != ReferencePixel(y, u, v) && ++mismatches <= 5)
                    ADD_FAILURE() << "Y " << y << " U " << u << " V " << v;
            }
    EXPECT_EQ(mismatches, 0u);
}

struct Triple {
    int y, u, v;
    int red, green, blue;
};

// Worked out independently of this code. The last rows sit on a rounding
// edge: a fused multiply-add takes them to the neighbouring value.
constexpr Triple KnownTriples[] = {
    {0, 0, 0, 0, 139, 0},
    {128, 128, 128, 128, 130, 128},
    {255, 255, 255, 255, 122, 255},
    {100, 80, 110, 74, 131, 15},
    {150, 100, 80, 82, 198, 100},
    {255, 0, 255, 255, 207, 28},
    {178, 28, 0, 0, 255, 1},
    {181, 28, 0, 1, 255, 4},
    {0, 253, 32, 0, 30, 221},
    {0, 253, 52, 0, 15, 221},
    {100, 253, 168, 156, 30, 255},
    {100, 253, 176, 167, 24, 255},
};

TEST(ConvertPixel, KnownTriplesIncludingRoundingEdges)
{
    for (const Triple& t : KnownTriples) {
        const PixelQuad got =
            ConvertPixel(static_cast<std::uint8_t>(t.y), static_cast<std::uint8_t>(t.u), static_cast<std::uint8_t>(t.v));
        EXPECT_EQ((std::array{int{got.Red}, int{got.Green}, int{got.Blue}, int{got.Reserved}}),
                  (std::array{t.red, t.green, t.blue, 0}))
            << "Y " << t.y << " U " << t.u << " V " << t.v;
    }
}

TEST(ConvertFrame, UniformFramesGiveUniformColours)
{
    const std::pair<std::uint8_t, PixelQuad> cases[] = {
        {0, PixelQuad{0, 139, 0, 0}},
        {128, PixelQuad{128, 130, 128, 0}},
        {255, PixelQuad{255, 122, 255, 0}},
    };
    for (const auto& [byte, colour] : cases) {
        FrameData frame;
        frame.fill(byte);
        PixelData pixels;
        pixels.fill(PixelQuad{1, 2, 3, 4});
        ConvertFrame(frame, pixels);
        for (const PixelQuad& p : pixels)
            ASSERT_EQ(p, colour) << "every byte " << int{byte};
    }
}

TEST(ConvertFrame, StoresRowsBottomUpFromEachPixelsOwnBytes)
{
    const FrameData frame = testframes::CountingFrame();
    PixelData pixels;
    ConvertFrame(frame, pixels);
    for (int y = 0; y < FrameHeight; ++y)
        for (int x = 0; x < FrameWidth; ++x)
            ASSERT_EQ(pixels[PixelIndex(x, y)],
                      ReferencePixel(frame[LumaOffset(x, y)], frame[UOffset(x, y)], frame[VOffset(x, y)]))
                << "pixel (" << x << ", " << y << ")";
}

TEST(ConvertFrame, RowEndsTakeUFromTheNextRowAndTheTrailer)
{
    FrameData frame{};
    frame[RowOffset(1)] = 255;      // U of pixel (95, 0)
    frame[CircleXOffset] = 255;     // U of pixel (95, 71)
    PixelData pixels;
    ConvertFrame(frame, pixels);
    const PixelQuad lifted = ConvertPixel(0, 255, 0);
    EXPECT_EQ(pixels[6816 + 95], lifted);  // frame row 0 fills the last 96 entries
    EXPECT_EQ(pixels[95], lifted);         // frame row 71 fills the first 96
    EXPECT_EQ(pixels[94], ConvertPixel(0, 0, 0));
}

}  // namespace
