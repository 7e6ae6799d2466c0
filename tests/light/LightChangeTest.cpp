#include "LightChange.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "ColourInverse.h"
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

TEST(LightChange, RangesGiveTheirCornersAndCentreOnce)
{
    EXPECT_EQ(CornersAndCentre({0.5, 2, -0.1, 0.1}),
              (std::vector<LightChange>{{1, 0}, {0.5, -0.1}, {0.5, 0.1}, {2, -0.1}, {2, 0.1}}));
    EXPECT_EQ(CornersAndCentre({0.25, 0.25, 0, 0}), (std::vector<LightChange>{{0.25, 0}}));
    EXPECT_EQ(CornersAndCentre({1, 4, 0, 0.2}),
              (std::vector<LightChange>{{2, 0.1}, {1, 0}, {1, 0.2}, {4, 0}, {4, 0.2}}));

    struct Case {
        LightRange range;
        bool ok;
    };
    for (const Case& c : {Case{{0.5, 1.5, -0.1, 0.1}, true}, Case{{1, 1, 0, 0}, true}, Case{{0, 1, 0, 0}, false},
                          Case{{1.5, 0.5, 0, 0}, false}, Case{{1, 1, 0.2, 0.1}, false}, Case{{1, 1, -1, 0}, false},
                          Case{{1, 1, 0, 1}, false}, Case{{1, NAN, 0, 0}, false}})
        EXPECT_EQ(*LightRangeProblem(c.range) == '\0', c.ok)
            << c.range.gainLow << "," << c.range.gainHigh << "," << c.range.tintLow << "," << c.range.tintHigh;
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

// A re-lit frame is, byte for byte, each pixel of a pair moved by Relit with
// the pair's chroma and the pair stored as the camera stores it, over every
// byte value and lights that clip at both ends.
TEST(LightChange, RelightFrameStoresEachPairMovedByRelit)
{
    FrameData frame{};
    std::uint32_t state = 12345;
    for (std::uint8_t& byte : frame) {
        state = state * 1664525U + 1013904223U;
        byte = static_cast<std::uint8_t>(state >> 24);
    }
    for (const LightChange change : {LightChange{1, 0}, LightChange{0.35, -0.25}, LightChange{2.5, 0.2},
                                     LightChange{4, 0.9}, LightChange{0.1, -0.9}, LightChange{0.8, 0.05}}) {
        FrameData relit = frame;
        RelightFrame(relit, change);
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

}  // namespace
