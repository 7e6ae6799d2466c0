#include "SynthScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "CountCog.h"
#include "DetectorRun.h"
#include "ScanVerdict.h"
#include "SynthCanvas.h"

namespace {

// FNV-1a over the bytes of frames first..last.
std::uint64_t Fingerprint(std::uint64_t seed, int first, int last)
{
    std::uint64_t hash = 0xCBF29CE484222325ULL;
    for (int number = first; number <= last; ++number)
        for (const std::uint8_t byte : MakeScene(seed, number).frame)
            hash = (hash ^ byte) * 0x100000001B3ULL;
    return hash;
}

TEST(Synth, FramesAreTheSameBytesForASeedOnEveryMachine)
{
    // Pinned: a change of generator, mapping or painting shows up here, and so
    // would a standard library or compiler that computed them differently.
    EXPECT_EQ(Fingerprint(1, 1, 10), 6299452202127103556ULL);
    EXPECT_EQ(Fingerprint(1, 1, 10), Fingerprint(1, 1, 10));
    EXPECT_NE(MakeScene(1, 1).frame, MakeScene(2, 1).frame);
    EXPECT_NE(MakeScene(1, 1).frame, MakeScene(1, 11).frame);  // same kind, other frame
}

TEST(Synth, KindsRepeatEveryTenFrames)
{
    const std::vector<std::string> expected{"ball",     "ball", "edge ball", "no ball", "ball",
                                            "flat bar", "ball", "two blobs", "ball",    "tiny ball"};
    for (int number = 1; number <= 30; ++number)
        EXPECT_EQ(KindName(KindOfFrame(number)), expected[static_cast<std::size_t>((number - 1) % 10)]) << number;
    EXPECT_EQ(SynthFileName(1), "kalun001.bin");
    EXPECT_EQ(SynthFileName(1000), "kalun1000.bin");
}

// Bounds of the detector's two rules, restated as the test's oracle.
bool LitRule(int luma, int u, int v)
{
    return luma >= 50 && v >= 97 && v <= 129 && u >= 69 && u <= 103;
}
bool HighlightRule(int luma, int u, int v)
{
    return luma >= 140 && v >= 70 && v <= 100 && u >= 85 && u <= 115;
}

TEST(Synth, TrailerHoldsTheDrawnCircleAndTheBackgroundNeverMatches)
{
    for (int number = 1; number <= 200; ++number) {
        const SynthScene scene = MakeScene(42, number);
        const Circle trailer = StoredCircle(scene.frame);
        EXPECT_EQ(trailer, scene.truth) << number;
        const SceneKind kind = scene.kind;
        const bool oneBall = kind == SceneKind::Ball || kind == SceneKind::EdgeBall || kind == SceneKind::TinyBall;
        EXPECT_EQ(trailer.R != 0, oneBall) << number << " " << scene.detail;
        EXPECT_LT(trailer.X, FrameWidth);
        EXPECT_LT(trailer.Y, FrameHeight);
        if (kind == SceneKind::Ball) {
            EXPECT_GE(trailer.X, trailer.R) << number;
            EXPECT_LE(trailer.X + trailer.R, FrameWidth - 1) << number;
        }
        if (kind == SceneKind::EdgeBall) {
            const bool over = trailer.X < trailer.R || trailer.X + trailer.R > FrameWidth - 1 ||
                              trailer.Y < trailer.R || trailer.Y + trailer.R > FrameHeight - 1;
            EXPECT_TRUE(over) << number << " " << scene.detail;
        }
        if (kind == SceneKind::NoBall) {
            const DetectorRun run(scene.frame);
            for (const std::int32_t count : run.SumX())
                ASSERT_EQ(count, 0) << number << " " << scene.detail;
        }
    }
}

TEST(Synth, BallShowsBothRulesWithADarkerRim)
{
    for (int number : {1, 2, 5, 7, 9, 11, 12}) {
        const SynthScene scene = MakeScene(3, number);
        ASSERT_EQ(scene.kind, SceneKind::Ball);
        const Circle ball = scene.truth;
        int inner = 0, matching = 0, litOnly = 0, highlightOnly = 0, rimLuma = 255, centreLuma = 0;
        for (int y = 0; y < FrameHeight; ++y) {
            for (int x = 0; x < FrameWidth; x += 2) {
                const int dx = x - ball.X, dy = y - ball.Y;
                const int luma = scene.frame[LumaOffset(x, y)];
                const int u = scene.frame[UOffset(x, y)];
                const int v = scene.frame[VOffset(x, y)];
                if (dx * dx + dy * dy > (ball.R - 1) * (ball.R - 1))
                    continue;
                litOnly += LitRule(luma, u, v) && !HighlightRule(luma, u, v) ? 1 : 0;
                highlightOnly += HighlightRule(luma, u, v) && !LitRule(luma, u, v) ? 1 : 0;
                ++inner;
                matching += LitRule(luma, u, v) || HighlightRule(luma, u, v) ? 1 : 0;
                if (dx * dx + dy * dy >= (ball.R - 2) * (ball.R - 2))
                    rimLuma = std::min(rimLuma, luma);
                if (dx * dx + dy * dy <= 2)
                    centreLuma = std::max(centreLuma, luma);
            }
        }
        EXPECT_EQ(matching, inner) << scene.detail;
        EXPECT_GT(litOnly, 0) << scene.detail;
        EXPECT_GT(highlightOnly, 0) << scene.detail;
        EXPECT_GE(rimLuma, 50) << scene.detail;
        EXPECT_LT(rimLuma, centreLuma) << scene.detail;
    }
}

// A target colour far from the device's rules and from both backgrounds.
constexpr std::uint8_t TargetU = 200;
constexpr std::uint8_t TargetV = 200;

SynthOptions TuningOptions()
{
    SynthOptions options;
    options.targetU = TargetU;
    options.targetV = TargetV;
    options.decoys = true;
    return options;
}

ColourBox BoxAround(int u, int v, int halfWidth)
{
    const auto byte = [](int value) { return static_cast<std::uint8_t>(std::clamp(value, 0, 255)); };
    return ColourBox{{0, 255}, {byte(u - halfWidth), byte(u + halfWidth)}, {byte(v - halfWidth), byte(v + halfWidth)}};
}

ColourRules RulesOf(std::vector<ColourBox> boxes)
{
    ColourRules rules;
    rules.Boxes = std::move(boxes);
    return rules;
}

TEST(SynthOptions, TargetColourKeepsTheSceneAndTheDeviceRulesNeverMatchIt)
{
    const ColourRules device = DeviceColourRules();
    for (int number = 1; number <= 200; ++number) {
        const SynthScene scene = MakeScene(8, number, TuningOptions());
        EXPECT_EQ(scene.truth, MakeScene(8, number).truth) << number;
        EXPECT_EQ(StoredCircle(scene.frame), scene.truth) << number;
        const CogResult result = CountCog(scene.frame, FrameWidth, FrameHeight, device);
        // The last pixel reads its U from the trailer, which holds the stored X.
        ASSERT_EQ(std::count(result.Matched.begin(), result.Matched.end() - 1, 1), 0) << number << " " << scene.detail;
        if (scene.kind != SceneKind::Ball)
            continue;
        // Inside the ball, pairs of pixels share the target's chroma, up to the sensor's noise.
        const Circle ball = scene.truth;
        for (int y = ball.Y - ball.R + 2; y <= ball.Y + ball.R - 2; ++y) {
            for (int x = (ball.X - ball.R + 2) & ~1; x + 1 <= ball.X + ball.R - 2; x += 2) {
                const int dx = std::max(std::abs(x - ball.X), std::abs(x + 1 - ball.X)), dy = y - ball.Y;
                if (dx * dx + dy * dy > (ball.R - 2) * (ball.R - 2))
                    continue;
                EXPECT_NEAR(scene.frame[UOffset(x, y)], TargetU, ChromaNoise) << number << " " << x << "," << y;
                EXPECT_NEAR(scene.frame[VOffset(x, y)], TargetV, ChromaNoise) << number << " " << x << "," << y;
            }
        }
    }
}

// The share of frames whose detector result agrees with the trailer.
double Agreement(const ColourRules& rules, std::uint64_t seed, int frames,
                 const SynthOptions& options = TuningOptions())
{
    int agreeing = 0;
    for (int number = 1; number <= frames; ++number) {
        const SynthScene scene = MakeScene(seed, number, options);
        const CogResult result = CountCog(scene.frame, FrameWidth, FrameHeight, rules);
        const Verdict verdict =
            Compare(scene.truth, Circle{result.CogX, result.CogY, result.CogR}, DefaultTolerance).verdict;
        agreeing += verdict == Verdict::Agree || verdict == Verdict::BothEmpty ? 1 : 0;
    }
    return static_cast<double>(agreeing) / frames;
}

TEST(SynthOptions, DecoysLieClearOfTheTargetAndFoolRulesTooWide)
{
    // Boxes around the four colours a decoy can have, none around the target's.
    std::vector<ColourBox> decoyBoxes;
    for (const auto& [du, dv] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}})
        decoyBoxes.push_back(BoxAround(TargetU + du * DecoyChromaDistance, TargetV + dv * DecoyChromaDistance, 6));
    const ColourRules decoys = RulesOf(decoyBoxes);
    int framesWithDecoy = 0;
    for (int number = 1; number <= 200; ++number) {
        const SynthScene scene = MakeScene(8, number, TuningOptions());
        const CogResult result = CountCog(scene.frame, FrameWidth, FrameHeight, decoys);
        int matched = 0;
        for (int y = 0; y < FrameHeight; ++y) {
            for (int x = 0; x < FrameWidth; ++x) {
                if (result.Matched[static_cast<std::size_t>(y * FrameWidth + x)] == 0)
                    continue;
                ++matched;
                const int dx = x - scene.truth.X, dy = y - scene.truth.Y;
                // The ball's soft edge passes through many colours, and a pixel's
                // chroma comes from up to four columns; the inside never shows a decoy's.
                const int inside = scene.truth.R - 4;
                if (inside > 0) {
                    ASSERT_GT(dx * dx + dy * dy, inside * inside) << number << " " << scene.detail;
                }
            }
        }
        framesWithDecoy += matched > 0 ? 1 : 0;
    }
    EXPECT_GE(framesWithDecoy, 190);

    const double tight = Agreement(RulesOf({BoxAround(TargetU, TargetV, 8)}), 8, 200);
    const double tooWide = Agreement(RulesOf({BoxAround(TargetU, TargetV, DecoyChromaDistance + 6)}), 8, 200);
    EXPECT_GE(tight, 0.75);
    EXPECT_LE(tooWide, tight - 0.3) << tight;
}

TEST(SynthOptions, KindsListedAreDrawnInThePatternsOrder)
{
    const std::vector<SceneKind> kinds{SceneKind::NoBall, SceneKind::Ball};
    const std::vector<SceneKind> expected{SceneKind::Ball, SceneKind::Ball, SceneKind::NoBall,
                                          SceneKind::Ball, SceneKind::Ball, SceneKind::Ball};
    for (int number = 1; number <= 18; ++number) {
        EXPECT_EQ(KindOfFrame(number, kinds), expected[static_cast<std::size_t>((number - 1) % 6)]) << number;
        EXPECT_EQ(KindOfFrame(number, {}), KindOfFrame(number));
    }
    for (const SceneKind kind : {SceneKind::Ball, SceneKind::EdgeBall, SceneKind::NoBall, SceneKind::FlatBar,
                                 SceneKind::TwoBlobs, SceneKind::TinyBall})
        EXPECT_EQ(KindNamed(KindName(kind)), kind);
    EXPECT_FALSE(KindNamed("edge-ball").has_value());

    // Without the kinds no colour rules get right, rules that hold the target alone agree throughout.
    SynthOptions options = TuningOptions();
    options.kinds = kinds;
    EXPECT_GE(Agreement(RulesOf({BoxAround(TargetU, TargetV, 8)}), 8, 200, options), 0.98);
}

}  // namespace

namespace {

const SynthOptions LitScenes = [] {
    SynthOptions options;
    options.lit = true;
    return options;
}();

// A lit scene keeps its seed's determinism, and the
// target's colours follow the light as a real surface's do: where the ball is
// darker its luma is lower and its chroma nearer 128, a diagonal in Y/U/V.
TEST(LitScenes, TargetColoursFollowTheLightAlongADiagonal)
{
    EXPECT_EQ(MakeScene(4, 1, LitScenes).frame, MakeScene(4, 1, LitScenes).frame);
    EXPECT_NE(MakeScene(4, 1, LitScenes).frame, MakeScene(4, 1).frame);

    // Body pixels (not the highlight) of many balls, as sums of chroma
    // distance from 128 in the darker and the brighter half of the luma.
    double chroma[2] = {0, 0};
    int pixels[2] = {0, 0};
    for (int number = 1; number <= 40; ++number) {
        const SynthScene scene = MakeScene(4, number, LitScenes);
        const Circle ball = scene.truth;
        for (int y = 0; y < FrameHeight && scene.kind == SceneKind::Ball; ++y) {
            for (int x = 0; x < FrameWidth; ++x) {
                const int dx = x - ball.X, dy = y - ball.Y;
                if ((dx * dx + dy * dy) * 4 > ball.R * ball.R * 3 || x % 2 != 0)
                    continue;  // the inner part, away from the soft edge; even columns
                const int luma = scene.frame[LumaOffset(x, y)];
                if (luma > 200)
                    continue;
                const int half = luma < 120 ? 0 : 1;
                chroma[half] += std::abs(scene.frame[UOffset(x, y)] - 128) + std::abs(scene.frame[VOffset(x, y)] - 128);
                ++pixels[half];
            }
        }
    }
    ASSERT_GT(pixels[0], 100);
    ASSERT_GT(pixels[1], 100);
    EXPECT_LT(chroma[0] / pixels[0] + 20, chroma[1] / pixels[1]);
}

}  // namespace
