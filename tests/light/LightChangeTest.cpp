#include "LightChange.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "ColourInverse.h"
#include "LightGrid.h"
#include "SynthScene.h"

namespace {

TEST(LightChange, GreyKeepsItsChromaAndScalesItsLumaByTheLevelFactor)
{
    const double doubling = std::pow(2.0, CameraGamma);
    const Yuv relit = Relit({100, 128, 128}, {doubling, 0});
    EXPECT_NEAR(relit.Y, 200, 1e-9);
    EXPECT_NEAR(relit.U, 128, 1e-9);
    EXPECT_NEAR(relit.V, 128, 1e-9);

    const Yuv same = Relit({87, 101, 163}, {});
    EXPECT_NEAR(same.Y, 87, 1e-9);
    EXPECT_NEAR(same.U, 101, 1e-9);
    EXPECT_NEAR(same.V, 163, 1e-9);
}

TEST(LightChange, WarmTintRaisesVAndLowersUAndCoolTintTheReverse)
{
    const Yuv warm = Relit({120, 128, 128}, {1, 0.1});
    const Yuv cool = Relit({120, 128, 128}, {1, -0.1});
    EXPECT_GT(warm.V, 128);
    EXPECT_LT(warm.U, 128);
    EXPECT_LT(cool.V, 128);
    EXPECT_GT(cool.U, 128);
}

TEST(LightChange, ClipsEachCameraLevelAt255)
{
    // R 194.8, G 135.05, B 118.14: doubling the levels clips red and green only.
    const Yuv orange{150, 110, 160};
    const Yuv doubled = Relit(orange, {std::pow(2.0, CameraGamma), 0});
    const Yuv expected = InverseColour(255, 255, 2 * (1.77 * (110.0 - 128) + 150));
    EXPECT_NEAR(doubled.Y, expected.Y, 1e-9);
    EXPECT_NEAR(doubled.U, expected.U, 1e-9);
    EXPECT_NEAR(doubled.V, expected.V, 1e-9);
    const Yuv white = InverseColour(255, 255, 255);
    EXPECT_NEAR(Relit(orange, {100, 0}).Y, white.Y, 1e-9);
}

// Gains are bounded so that no factor leaves the doubles' range; the centre
// of the widest range is found without overflow.
TEST(LightChange, RangesAreBoundedAndTheirCentreIsExact)
{
    struct Case {
        LightRange range;
        bool ok;
    };
    for (const Case& c :
         {Case{{0.5, 1.5, -0.1, 0.1}, true}, Case{{1, 1, 0, 0}, true}, Case{{LowestGain, HighestGain, -0.9, 0.9}, true},
          Case{{0, 1, 0, 0}, false}, Case{{0.001, 0.001, 0, 0}, false}, Case{{1e200, 1e300, 0, 0}, false},
          Case{{1, 100.5, 0, 0}, false}, Case{{1.5, 0.5, 0, 0}, false}, Case{{1, 1, 0.2, 0.1}, false},
          Case{{1, 1, -1, 0}, false}, Case{{1, 1, 0, 1}, false}, Case{{1, NAN, 0, 0}, false},
          Case{{NAN, 1, 0, 0}, false}, Case{{1, 1, NAN, 0}, false}})
        EXPECT_EQ(*LightRangeProblem(c.range) == '\0', c.ok)
            << c.range.gainLow << "," << c.range.gainHigh << "," << c.range.tintLow << "," << c.range.tintHigh;

    EXPECT_EQ(RangeCentre({0.5, 2, -0.1, 0.1}), (LightChange{1, 0}));
    EXPECT_EQ(RangeCentre({LowestGain, HighestGain, -0.2, 0.4}).gain, 1);
    EXPECT_EQ(RangeCentre({0.25, 0.25, 0.1, 0.1}), (LightChange{0.25, 0.1}));
}

// Numbers print as given, never rounded to a few places nor spelt out in
// forty digits.
TEST(LightChange, RangesPrintTheirNumbersAsGiven)
{
    EXPECT_EQ(LightRangeText({0.004, 0.35, -0.25, 0.1}), "gain 0.004 to 0.35, tint -0.25 to 0.1");
    EXPECT_EQ(LightRangeText({0.123456789, 1, 0, 0}), "gain 0.123456789 to 1, tint 0 to 0");
    EXPECT_EQ(LightNumberText(1e60), "1e+60");
}

// A light inside its range is worked out from the ends: the ends print as
// given, what lies between to three significant digits.
TEST(LightChange, LightsWorkedOutBetweenTheEndsPrintToThreeDigits)
{
    const LightRange range{0.35, 1.2, -0.001, 0.00015};
    const LightChange centre = RangeCentre(range);
    EXPECT_EQ(LightCoordinateText(centre.gain, range.gainLow, range.gainHigh), "0.648");
    EXPECT_EQ(LightCoordinateText(centre.tint, range.tintLow, range.tintHigh), "-0.000425");
    EXPECT_EQ(LightCoordinateText(0.123456789, 0.123456789, 1), "0.123456789");
    EXPECT_EQ(LightCoordinateText(1, 0.5, 2), "1");
    EXPECT_EQ(LightCoordinateText(99.94, 50, 100), "99.9");
}

// A lit session under one fixed light: the same seed paints the same scene
// and the same sensor noise whatever the light.
SynthOptions FixedLight(double gain, double tint)
{
    SynthOptions options;
    options.lit = true;
    options.kinds = {SceneKind::Ball, SceneKind::NoBall};
    options.light = {gain, gain, std::array<double, 2>{tint, tint}};
    return options;
}

// How far the re-lit bytes lie from those the camera stored under the light.
struct Difference {
    double meanAbsolute = 0;
    double within4 = 0;  // share of bytes within 4 levels
};

Difference Compare(const LightChange& change)
{
    std::size_t bytes = 0, near = 0;
    double sum = 0;
    for (int number = 1; number <= 20; ++number) {
        FrameData relit = MakeScene(7, number, FixedLight(1, 0)).frame;
        RelightFrame(relit, change);
        const FrameData drawn = MakeScene(7, number, FixedLight(change.gain, change.tint)).frame;
        for (std::size_t at = 0; at < ImageBytes; ++at) {
            const int apart = std::abs(relit[at] - drawn[at]);
            sum += apart;
            near += apart <= 4 ? 1 : 0;
            ++bytes;
        }
        EXPECT_TRUE(std::equal(relit.begin() + ImageBytes, relit.end(), drawn.begin() + ImageBytes));
    }
    return {sum / static_cast<double>(bytes), static_cast<double>(near) / static_cast<double>(bytes)};
}

// The model applied to frames drawn under gain 1 and tint 0 gives the frames
// drawn under the other light, up to what the model leaves out: the sensor's
// noise scaled with the colour, the byte rounding, light clipped at gain 1,
// and the pair's shared chroma (which the clipping makes felt even at gain
// 1). Measured: a mean of 0.26 to 0.45 levels apart, 99.96 % of the bytes
// within 4 levels.
TEST(LightChange, RelitFramesMatchFramesDrawnUnderTheLight)
{
    struct Case {
        LightChange change;
        double meanAbsolute;
        double within4;
    };
    for (const Case& c : {Case{{1, 0}, 0.01, 0.9999}, Case{{0.6, 0}, 0.6, 0.999}, Case{{1.3, 0}, 0.6, 0.999},
                          Case{{1, 0.1}, 0.6, 0.999}, Case{{0.7, -0.1}, 0.6, 0.999}, Case{{1.25, 0.08}, 0.6, 0.999},
                          Case{{0.5, 0.15}, 0.6, 0.999}}) {
        const Difference difference = Compare(c.change);
        EXPECT_LE(difference.meanAbsolute, c.meanAbsolute) << c.change.gain << " " << c.change.tint;
        EXPECT_GE(difference.within4, c.within4) << c.change.gain << " " << c.change.tint;
    }
}

FrameData NoiseFrame(std::uint32_t state)
{
    FrameData frame{};
    for (std::uint8_t& byte : frame) {
        state = state * 1664525U + 1013904223U;
        byte = static_cast<std::uint8_t>(state >> 24);
    }
    return frame;
}

// Lights that clip at both ends, out to the bounds of a range, and the
// identity, which every variant moves as it moves any other light.
const LightChange EdgeLights[] = {{1, 0},           {0.35, -0.25},          {2.5, 0.2},
                                  {4, 0.9},         {0.1, -0.9},            {0.8, 0.05},
                                  {LowestGain, 0},  {HighestGain, 0.999},   {HighestGain, -0.999},
                                  {LowestGain, 0.5}, {1.0000001, 0}};

// The portable variant is, byte for byte, each pixel of a pair moved by
// Relit with the pair's chroma and the pair stored as the camera stores it,
// over every byte value and lights that clip at both ends.
TEST(LightChange, ThePortableVariantStoresEachPairMovedByRelit)
{
    const FrameData frame = NoiseFrame(12345);
    ASSERT_STREQ(RelightVariants().front().name, "portable");
    for (const LightChange change : EdgeLights) {
        FrameData relit = frame;
        RelightVariants().front().relight(relit, change);
        FrameData expected = frame;
        for (int y = 0; y < FrameHeight; ++y)
            for (int x = 0; x < FrameWidth; x += 2) {
                const double u = frame[UOffset(x, y)];
                const double v = frame[VOffset(x, y)];
                StorePixelPair(expected, x, y, Relit({static_cast<double>(frame[LumaOffset(x, y)]), u, v}, change),
                               Relit({static_cast<double>(frame[LumaOffset(x + 1, y)]), u, v}, change));
            }
        EXPECT_TRUE(relit == expected) << change.gain << " " << change.tint;
    }
}

// Every variant built in gives the portable variant's bytes, on every
// platform, as every conversion variant gives ConvertPixel's.
TEST(LightChange, EveryVariantGivesThePortableBytes)
{
    for (const std::uint32_t seed : {1U, 777U, 2026U}) {
        const FrameData frame = NoiseFrame(seed);
        for (const LightChange change : EdgeLights) {
            FrameData portable = frame;
            RelightVariants().front().relight(portable, change);
            for (const RelightVariant& variant : RelightVariants()) {
                FrameData relit = frame;
                variant.relight(relit, change);
                EXPECT_TRUE(relit == portable) << variant.name << " " << change.gain << " " << change.tint;
            }
        }
    }
}

// The light learnt under returns every frame byte for byte, on noise and on
// lit frames whose colours lie outside what the camera could store.
TEST(LightChange, TheIdentityReturnsTheFrameByteForByte)
{
    std::vector<FrameData> frames{NoiseFrame(99)};
    for (int number = 1; number <= 40; ++number)
        frames.push_back(MakeScene(11, number, FixedLight(0.9, 0.05)).frame);
    for (const FrameData& frame : frames) {
        FrameData relit = frame;
        RelightFrame(relit, {1, 0});
        EXPECT_TRUE(relit == frame);
    }
}

// A grid holds its ends as given and, when they are symmetric about the
// learnt light, that light exactly at its middle.
TEST(LightGrid, HoldsItsEndsAndTheLearntLightExactly)
{
    for (const LightGrid& grid : {LightGrid{}, LightGrid{0.5, 2, 5, -0.2, 0.2, 3}, LightGrid{0.1, 10, 7, -0.9, 0.9, 9}}) {
        EXPECT_STREQ(LightGridProblem(grid), "");
        EXPECT_EQ(GridLight(grid, 0, 0), (LightChange{grid.gainLow, grid.tintLow}));
        EXPECT_EQ(GridLight(grid, grid.gains - 1, grid.tints - 1), (LightChange{grid.gainHigh, grid.tintHigh}));
        EXPECT_EQ(GridLight(grid, grid.gains / 2, grid.tints / 2), (LightChange{1, 0}));
        for (std::size_t gain = 1; gain < grid.gains; ++gain)
            EXPECT_GT(GridLight(grid, gain, 0).gain, GridLight(grid, gain - 1, 0).gain);
    }
    EXPECT_NEAR(GridLight({0.25, 4, 5, 0, 0, 1}, 1, 0).gain, 0.5, 1e-15);
    EXPECT_STRNE(LightGridProblem({1, 1, 2, 0, 0, 1}), "");
    EXPECT_STRNE(LightGridProblem({0.5, 2, 1, 0, 0, 1}), "");
    EXPECT_STRNE(LightGridProblem({0.5, 2, 65, 0, 0, 1}), "");
    EXPECT_STRNE(LightGridProblem({0.001, 2, 3, 0, 0, 1}), "");
}

}  // namespace
