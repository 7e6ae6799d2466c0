/*
 * Holds the conversion from Y, U, V bytes to colours against a plain floating-point reference. The
 * single-pixel function is tried on all triples, then each variant this processor supports is run
 * on frames built by TripleFrame to cover the same triples. Fixed colours worked out separately
 * guard the reference itself, and the remaining tests look at row order and at the pixels whose U
 * lies outside their own row.
 */
#include "ConvertFrame.h"

#include <gtest/gtest.h>

#include <cmath>

#include "TestFrames.h"

namespace {

// The colour formula stated plainly, term by term, as the reference that
// every conversion path must match bit for bit.
int Reference(double value)
{
    // Rounds down first and clamps afterwards, so 74.8 gives 74 and 300.2 gives 255. The cast
    // comes last, when the value is sure to fit.
    const double floored = std::floor(value);
    return floored < 0 ? 0 : floored > 255 ? 255 : static_cast<int>(floored);
}

PixelQuad ReferencePixel(int y, int u, int v)
{
    // Keep the grouping of the terms: floating-point sums depend on their order, and near a whole
    // number the smallest change moves the result by one. For Y 100, U 80, V 110 red is 74.8,
    // green 131.628 and blue 15.04, giving 74, 131 and 15.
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
                // The counter goes up only on a mismatch, because && skips the right side
                // otherwise. All mismatches are counted but just the first five are printed, which
                // keeps a broken formula from flooding the log.
                if (got != ReferencePixel(y, u, v) && ++mismatches <= 5)
                    ADD_FAILURE() << "Y " << y << " U " << u << " V " << v;
            }
    EXPECT_EQ(mismatches, 0u);
}

// Lays every Y, U, V triple into frames: group g of frame f holds triple
// f * GroupsPerFrame + g (Y in bits 16..23, U in 8..15, V in 0..7) as the even
// pixel's bytes, so the even pixels of all frames together cover all 2^24
// triples; the odd pixels mix neighbouring groups' bytes on top.
constexpr std::uint32_t TripleCount = 1u << 24;
// A group is 4 bytes and holds two pixels, so the 6912 pixels of a frame make 3456 groups.
constexpr std::uint32_t GroupsPerFrame = ImageBytes / 4;

FrameData TripleFrame(std::uint32_t first)
{
    constexpr std::uint8_t OddLumaMask = 0xA5;
    FrameData frame{};
    for (std::uint32_t g = 0; g < GroupsPerFrame; ++g) {
        // The last frame runs past the final triple, since 2^24 is not a multiple of the group
        // count. The remainder wraps it round to triple 0 and repeats a few.
        const std::uint32_t triple = (first + g) % TripleCount;
        const auto y = static_cast<std::uint8_t>(triple >> 16);
        // A group is stored as U, even Y, V, odd Y, and the casts keep the low 8 bits. Triple
        // 0x123456 thus gives U 0x34, Y 0x12, V 0x56 and an odd Y of 0x12 ^ 0xA5 = 0xB7.
        frame[4 * g] = static_cast<std::uint8_t>(triple >> 8);
        frame[4 * g + 1] = y;
        frame[4 * g + 2] = static_cast<std::uint8_t>(triple);
        // The mask is not zero, so the two Y values of a group always differ and a variant that
        // mixes them up is caught.
        frame[4 * g + 3] = static_cast<std::uint8_t>(y ^ OddLumaMask);
    }
    // The last pixel of the image takes its U from this trailer byte. Filling it from first varies
    // that U between frames instead of leaving it 0.
    frame[CircleXOffset] = static_cast<std::uint8_t>(first);
    return frame;
}

// Has no state of its own and only carries the variant, which the instantiation below takes from
// ConvertFrameVariants().
class ConvertFrameVariantTest : public testing::TestWithParam<ConvertFrameVariant> {};

TEST_P(ConvertFrameVariantTest, MatchesTheFormulaForEveryTriple)
{
    const ConvertFrameVariant& variant = GetParam();
    // Must come before the first call: running instructions the processor lacks would end the
    // whole test program.
    if (!variant.supported())
        GTEST_SKIP() << variant.name << " needs instructions this processor lacks";
    std::size_t mismatches = 0;
    PixelData pixels;
    // About 4855 frames cover all triples. The pixel buffer is reused between them, so a pixel a
    // variant fails to write keeps the previous frame's colour.
    for (std::uint32_t first = 0; first < TripleCount; first += GroupsPerFrame) {
        const FrameData frame = TripleFrame(first);
        variant.convert(frame, pixels);
        for (int y = 0; y < FrameHeight; ++y)
            for (int x = 0; x < FrameWidth; ++x) {
                const PixelQuad want =
                    ReferencePixel(frame[LumaOffset(x, y)], frame[UOffset(x, y)], frame[VOffset(x, y)]);
                if (pixels[PixelIndex(x, y)] != want && ++mismatches <= 5)
                    ADD_FAILURE() << variant.name << ": frame from triple " << first << ", pixel (" << x << ", " << y
                                  << ")";
            }
    }
    EXPECT_EQ(mismatches, 0u);
}

INSTANTIATE_TEST_SUITE_P(EveryVariant, ConvertFrameVariantTest, testing::ValuesIn(ConvertFrameVariants()),
                         [](const testing::TestParamInfo<ConvertFrameVariant>& variantInfo) {
                             // The name becomes part of the test's name, so each variant needs a
                             // unique one made of letters, digits or underscores.
                             return variantInfo.param.name;
                         });

TEST(ConvertFrame, RunsTheFastestVariantTheProcessorExecutes)
{
    const FrameData frame = TripleFrame(0x123456);
    PixelData expected;
    // Each supported variant overwrites expected, so it ends up with the output of the last
    // supported one in list order. At least one has to be supported for it to be filled at all.
    for (const ConvertFrameVariant& variant : ConvertFrameVariants())
        if (variant.supported())
            variant.convert(frame, expected);
    PixelData got;
    ConvertFrame(frame, got);
    EXPECT_EQ(got, expected);
}

// Input bytes first, then the expected colour in the order red, green, blue, which is the reverse
// of the order in PixelQuad.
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
    // For Y 100, U 253, V 168 green is 102 - 30 - 42, which is 30 on the dot. A result the least
    // bit lower would be rounded down to 29.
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
        // Fills the trailer too. Otherwise the last pixel would get a different U and break the
        // uniform picture.
        frame.fill(byte);
        PixelData pixels;
        // None of the expected colours equals this filling, and its fourth member is not 0, so a
        // pixel left unwritten, or written without Reserved, is noticed.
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
    // An odd pixel takes its U from the group after its own. At the end of a row that is the first
    // byte of the next row, and at the end of the image it is the trailer.
    frame[RowOffset(1)] = 255;      // U of pixel (95, 0)
    frame[CircleXOffset] = 255;     // U of pixel (95, 71)
    PixelData pixels;
    ConvertFrame(frame, pixels);
    const PixelQuad lifted = ConvertPixel(0, 255, 0);
    // 6816 is 71 * 96, the start of the last array row.
    EXPECT_EQ(pixels[6816 + 95], lifted);  // frame row 0 fills the last 96 entries
    EXPECT_EQ(pixels[95], lifted);         // frame row 71 fills the first 96
    // The even neighbour uses the U of its own group, still 0, so the change must not reach it.
    EXPECT_EQ(pixels[94], ConvertPixel(0, 0, 0));
}

}  // namespace
