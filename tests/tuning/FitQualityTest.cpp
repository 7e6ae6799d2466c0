#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FitBaselines.h"
#include "FitRules.h"
#include "SynthScene.h"
#include "TestFrames.h"

namespace {

// Lit scenes, as hard as a real recording: the target's colours follow the
// light along a diagonal and the backgrounds hold colours next to its hue.
// The fit learns from one recording and is judged on another, made from
// another seed; the two kinds are those the right colours can get right.
const SynthOptions Lit = [] {
    SynthOptions options;
    options.kinds = {SceneKind::Ball, SceneKind::NoBall};
    options.lit = true;
    return options;
}();
constexpr int LearnFrames = 400;
constexpr int JudgedFrames = 300;

std::vector<FrameSource> WriteRecording(const testframes::TempDir& dir, std::uint64_t seed, int count)
{
    for (int number = 1; number <= count; ++number)
        dir.Write("kalun" + std::to_string(number) + ".bin", testframes::Bytes(MakeScene(seed, number, Lit).frame));
    return ListFrameSources({dir.Path().string()});
}

class FitOnLitScenes : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_learnDir = std::make_unique<testframes::TempDir>();
        s_judgedDir = std::make_unique<testframes::TempDir>();
        s_learn = WriteRecording(*s_learnDir, 21, LearnFrames);
        s_judged = fitbaselines::Hold(WriteRecording(*s_judgedDir, 22, JudgedFrames));
        s_fitted = FitRules(s_learn, FitOptions{});
        FitOptions twoBoxes;
        twoBoxes.boxes = 2;
        s_fittedTwo = FitRules(s_learn, twoBoxes);
    }
    static void TearDownTestSuite()
    {
        s_learnDir.reset();
        s_judgedDir.reset();
    }

    static inline std::unique_ptr<testframes::TempDir> s_learnDir, s_judgedDir;
    static inline std::vector<FrameSource> s_learn;
    static inline fitbaselines::HeldFrames s_judged;
    static inline FitReport s_fitted, s_fittedTwo;
};

// The fit against what a person or a search that sees the judged frames can
// do: the default fit at least as well as the best two boxes found knowing
// those frames, the fit held to two boxes close to them, and the default far
// above a percentile box of the target's pixels.
TEST_F(FitOnLitScenes, ComesCloseToTheBestRulesOfItsBoxCount)
{
    ASSERT_TRUE(s_fitted.Ok()) << s_fitted.error;
    ASSERT_TRUE(s_fittedTwo.Ok()) << s_fittedTwo.error;
    EXPECT_LE(s_fittedTwo.rules.Boxes.size(), 2U);
    const ColourRules percentile = fitbaselines::PercentileRules(fitbaselines::Hold(s_learn));
    const ColourRules knowing = fitbaselines::KnowingSearch(
        s_judged, {percentile, s_fittedTwo.rules, fitbaselines::BestPair(s_judged, s_fitted.rules)});
    ASSERT_LE(knowing.Boxes.size(), 2U);

    const double fitted = fitbaselines::Agreement(s_judged, s_fitted.rules);
    const double fittedTwo = fitbaselines::Agreement(s_judged, s_fittedTwo.rules);
    const double best = fitbaselines::Agreement(s_judged, knowing);
    const double baseline = fitbaselines::Agreement(s_judged, percentile);
    const double device = fitbaselines::Agreement(s_judged, DeviceColourRules());
    EXPECT_GE(fitted, best - 0.01) << "two boxes found knowing the frames " << best;
    // Held to two boxes the fit stays within 4 points of them (3.3 on this
    // recording; the search from a few starts misses some of what a search
    // judged on the very frames finds).
    EXPECT_GE(fittedTwo, best - 0.04) << "two boxes found knowing the frames " << best;
    EXPECT_GE(fitted, baseline + 0.15) << "percentile box " << baseline;
    EXPECT_GT(fitted, device + 0.5);
}

}  // namespace
