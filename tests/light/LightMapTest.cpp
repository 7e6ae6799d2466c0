/*
 * Checks MapLight against a plain recount, frame by frame, with FrameJudge. Both tests feed
 * synthetic lit frames through a grid of three gains by three tints, while callbacks record the
 * coarse map and the progress or ask for a stop. The expected figures follow from the number of
 * frames and the nine cells.
 */
#include "LightMap.h"

#include <gtest/gtest.h>

#include <vector>

#include "FrameJudge.h"
#include "SynthScene.h"

namespace {

std::vector<FrameData> MapSampleFrames(int count)
{
    SynthOptions options;
    options.lit = true;
    options.kinds = {SceneKind::Ball, SceneKind::NoBall};
    std::vector<FrameData> frames;
    for (int number = 1; number <= count; ++number)
        frames.push_back(MakeScene(31, number, options).frame);
    return frames;
}

// Gains 0.5, 1 and 2, spaced by equal ratios, by tints -0.2, 0 and 0.2; the middle cell is the
// unchanged light.
const LightGrid MapTestGrid{0.5, 2, 3, -0.2, 0.2, 3};

// Every cell is the judge's count on the frames re-lit at its light, for
// each set of rules, whatever the number of threads; the coarse pass comes
// first with every eighth frame, and progress climbs to frames times cells.
TEST(LightMap, CountsEachCellAsTheJudgeDoesCoarseFirst)
{
    const std::vector<FrameData> frames = MapSampleFrames(20);
    const std::vector<ColourRules> rules{DeviceColourRules(),
                                         ColourRules{{{{30, 255}, {60, 110}, {130, 200}}}, 3, 2}};
    std::vector<std::size_t> coarseFrames;
    std::vector<std::size_t> progress;
    const LightMap map = MapLight(
        frames, rules, MapTestGrid, DefaultTolerance, 2, [&](const LightMap& coarse) { coarseFrames.push_back(coarse.frames); },
        [&](std::size_t done, std::size_t total) {
            EXPECT_EQ(total, 20U * 9);
            progress.push_back(done);
        },
        {});
    // An eighth of 20 frames, rounded up, is 3; comparing the whole vector also requires exactly
    // one coarse call.
    EXPECT_EQ(coarseFrames, std::vector<std::size_t>{3});
    ASSERT_FALSE(progress.empty());
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.back(), 20U * 9);
    EXPECT_EQ(map.frames, 20U);
    for (std::size_t set = 0; set < rules.size(); ++set)
        for (std::size_t tint = 0; tint < 3; ++tint)
            for (std::size_t gain = 0; gain < 3; ++gain) {
                FrameJudge judge(rules[set], DefaultTolerance);
                std::size_t agree = 0;
                // Taken by value, since RelightFrame changes the frame in place and the next cell
                // needs the original.
                for (FrameData frame : frames) {
                    RelightFrame(frame, GridLight(MapTestGrid, gain, tint));
                    agree += CountsAsAgreement(judge.Judge(frame).comparison.verdict) ? 1 : 0;
                }
                // Cells lie tint by tint with the gain running fastest: gain 2 at tint 1 is cell
                // 5.
                EXPECT_EQ(map.agree[set][tint * 3 + gain], agree) << set << " " << gain << " " << tint;
            }
    const LightMap alone = MapLight(frames, rules, MapTestGrid, DefaultTolerance, 1, {}, {}, {});
    EXPECT_EQ(alone.agree, map.agree);
}

// A stop request leaves the map with the frames done so far.
TEST(LightMap, AStopLeavesTheFramesDone)
{
    const std::vector<FrameData> frames = MapSampleFrames(40);
    std::stop_source stop;
    const LightMap map = MapLight(
        frames, std::vector<ColourRules>{DeviceColourRules()}, MapTestGrid, DefaultTolerance, 1,
        [&](const LightMap&) { stop.request_stop(); }, {}, stop.get_token());
    // The stop is requested inside the coarse callback, when 40 / 8 = 5 frames are done.
    EXPECT_EQ(map.frames, 5U);
    std::size_t sum = 0;
    for (const std::size_t cell : map.agree[0])
        sum += cell;
    // A cell counts a frame at most once, so nine cells hold at most 45.
    EXPECT_LE(sum, 5U * 9);
}

}  // namespace
