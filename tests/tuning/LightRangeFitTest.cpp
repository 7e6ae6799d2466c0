#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "FitBaselines.h"
#include "FitRules.h"
#include "LitSession.h"
#include "RecordingCrossCheck.h"
#include "SynthScene.h"
#include "TestFrames.h"

namespace {

std::vector<FrameSource> WriteLitSession(const testframes::TempDir& dir, std::uint64_t seed, int count,
                                         const SynthOptions& options)
{
    for (int number = 1; number <= count; ++number)
        dir.Write("kalun" + std::to_string(number) + ".bin", testframes::Bytes(MakeScene(seed, number, options).frame));
    return ListFrameSources({dir.Path().string()});
}

// Learnt under warm, bright light; judged under cool, dim light on other
// scenes: fitted for the frames' own light and for ChangingLight.
class FitUnderChangingLight : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_warm = std::make_unique<testframes::TempDir>();
        s_cool = std::make_unique<testframes::TempDir>();
        s_learnt = WriteLitSession(*s_warm, 3, 400, LitSession(1.0, 1.3, 0.04, 0.1));
        s_coolSources = WriteLitSession(*s_cool, 4, 200, LitSession(0.5, 0.7, -0.1, -0.04));
        s_judged = fitbaselines::Hold(s_coolSources);
        s_ownLight = FitRules(s_learnt, FitOptions{});
        FitOptions changing;
        changing.light = ChangingLight;
        s_changing = FitRules(s_learnt, changing);
    }
    static void TearDownTestSuite()
    {
        s_warm.reset();
        s_cool.reset();
    }

    static inline std::unique_ptr<testframes::TempDir> s_warm, s_cool;
    static inline std::vector<FrameSource> s_learnt, s_coolSources;
    static inline fitbaselines::HeldFrames s_judged;
    static inline FitReport s_ownLight, s_changing;
};

TEST_F(FitUnderChangingLight, EstimatesOnTheHeldOutFramesAtTheRangesCornersAndCentre)
{
    for (const FitReport* report : {&s_ownLight, &s_changing}) {
        ASSERT_TRUE(report->Ok()) << report->error;
        EXPECT_EQ(report->underLight.range, ChangingLight);
        EXPECT_EQ(report->underLight.lights, LightsToEstimate(ChangingLight).lights);
        EXPECT_EQ(report->underLight.frames, report->heldOut.frames);
        ASSERT_EQ(report->underLight.agreement.size(), 9U);
        EXPECT_LE(report->underLight.worst, report->underLight.expected);
        EXPECT_EQ(report->recordings, 1U);
    }
    EXPECT_FALSE(s_ownLight.fittedForLightRange);
    EXPECT_TRUE(s_changing.fittedForLightRange);
}

// Rules fitted for the range hold better under its worst light, and under
// the cool light they never saw, than rules fitted for the warm light alone;
// the estimate says so beforehand, and its expected figure comes close to
// what the cool light then gives. (The warm light's own rules do best at
// the range's centre, their own light, so their expected figure is no
// lower: a light near a corner is what breaks them.)
TEST_F(FitUnderChangingLight, HoldsUnderLightItNeverSaw)
{
    const double ownUnderCool = fitbaselines::Agreement(s_judged, s_ownLight.rules);
    const double changingUnderCool = fitbaselines::Agreement(s_judged, s_changing.rules);
    EXPECT_GT(s_changing.underLight.worst, s_ownLight.underLight.worst + 0.1);
    EXPECT_GT(changingUnderCool, ownUnderCool + 0.1);
    EXPECT_NEAR(s_changing.underLight.expected, changingUnderCool, 0.1);
}

// Each recording judges rules fitted on the others alone: the cool one gets
// exactly the rules the warm one gives by itself.
TEST_F(FitUnderChangingLight, LeavesEachRecordingOutInTurn)
{
    std::vector<FrameSource> both = s_learnt;
    both.insert(both.end(), s_coolSources.begin(), s_coolSources.end());
    const CrossCheck check = LeaveOneRecordingOut(both, FitOptions{});
    ASSERT_EQ(check.error, "");
    ASSERT_EQ(check.recordings.size(), 2U);
    EXPECT_EQ(check.recordings[0].folder, s_warm->Path().string());
    EXPECT_EQ(check.recordings[0].frames, 400U);
    EXPECT_EQ(check.recordings[1].folder, s_cool->Path().string());
    EXPECT_EQ(check.recordings[1].frames, 200U);
    EXPECT_DOUBLE_EQ(check.recordings[1].agreement, fitbaselines::Agreement(s_judged, s_ownLight.rules));
    EXPECT_DOUBLE_EQ(check.worst, std::min(check.recordings[0].agreement, check.recordings[1].agreement));
    EXPECT_DOUBLE_EQ(check.mean, (check.recordings[0].agreement + check.recordings[1].agreement) / 2);

    EXPECT_TRUE(LeaveOneRecordingOut(s_learnt, FitOptions{}).recordings.empty());
}

TEST(FitUnderLight, RefusesARangeWithoutLight)
{
    testframes::TempDir dir;
    const std::vector<FrameSource> sources = WriteLitSession(dir, 5, 10, LitSession(1, 1, 0, 0));
    FitOptions options;
    for (const LightRange range :
         {LightRange{0, 1, 0, 0}, LightRange{1, 0.5, 0, 0}, LightRange{1, 1, 0.1, -0.1}, LightRange{1, 1, -1, 0}}) {
        options.light = range;
        const FitReport report = FitRules(sources, options);
        EXPECT_EQ(report.failure, FitFailure::BadOptions);
        EXPECT_NE(report.error.find("light range"), std::string::npos) << report.error;
    }
}

// A white ball on grey: learnable under its own light, but at a hundred
// times the light both are white, so no colour is more often inside the
// circles than outside. The fit fails as one without a target colour does,
// rather than giving rules that match nothing.
TEST(FitUnderLight, FailsWhereTheRangeLeavesNoTargetColour)
{
    testframes::TempDir dir;
    FrameData frame{};
    testframes::FillGroups(frame, 0, FrameHeight - 1, 0, FrameWidth / 2 - 1, {128, 120, 128});
    testframes::FillGroups(frame, 30, 39, 10, 15, {128, 230, 128});
    SetStoredCircle(frame, {25, 34, 5});
    for (int number = 1; number <= 20; ++number)
        dir.Write("kalun" + std::to_string(number) + ".bin", testframes::Bytes(frame));
    const std::vector<FrameSource> sources = ListFrameSources({dir.Path().string()});
    ASSERT_TRUE(FitRules(sources, FitOptions{}).Ok());
    FitOptions options;
    options.light = LightRange{HighestGain, HighestGain, 0, 0};
    const FitReport report = FitRules(sources, options);
    EXPECT_EQ(report.failure, FitFailure::NoTargetColour);
    EXPECT_NE(report.error.find("re-lit across gain 100 to 100, tint 0 to 0"), std::string::npos) << report.error;
    EXPECT_TRUE(report.rules.Boxes.empty());
}

}  // namespace
