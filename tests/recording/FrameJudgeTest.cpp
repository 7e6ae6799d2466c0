/*
 * Runs frames with a known ball through FrameJudge, both in memory and from files, and checks the
 * detected circle, the verdict against the stored circle and the load result. Each test keeps one
 * judge for all its frames, so state left over from an earlier frame would show up in a later
 * expectation.
 */
#include "FrameJudge.h"

#include <gtest/gtest.h>

#include "CountCog.h"
#include "DescribeRejection.h"
#include "TestFrames.h"

namespace {

using testframes::BallWithStoredCircle;
using testframes::Bytes;
using testframes::TempDir;

// The ball scene's detector finds 25, 34, 5.
TEST(FrameJudge, JudgesAFrameAsTheDetectorAndTheComparisonDo)
{
    FrameJudge judge(DeviceColourRules(), DefaultTolerance);
    struct Case {
        Circle stored;
        Verdict verdict;
    };
    // Only the stored circle varies: an equal one agrees, 40 against the detected 25 differs, and
    // an empty one makes the detection spurious.
    const Case cases[] = {
        {{25, 34, 5}, Verdict::Agree},
        {{40, 34, 5}, Verdict::Differ},
        {{}, Verdict::Spurious},
    };
    for (const Case& c : cases) {
        const FrameData frame = BallWithStoredCircle(c.stored);
        const RulesOutcome outcome = judge.Judge(frame);
        EXPECT_EQ(outcome.cog, (Circle{25, 34, 5}));
        EXPECT_EQ(outcome.comparison.verdict, c.verdict);
        // Result() follows the latest Judge call, so it is compared before the next frame is
        // judged.
        EXPECT_EQ(judge.Result(), CountCog(frame, FrameWidth, FrameHeight, DeviceColourRules()));
    }
    // A frame without the ball after one with it: nothing of the last frame stays.
    const RulesOutcome empty = judge.Judge(FrameData{});
    EXPECT_EQ(empty.comparison.verdict, Verdict::BothEmpty);
    EXPECT_EQ(empty.reason, DescribeRejection(judge.Result()));
    EXPECT_TRUE(empty.failed.noBusyRun);
}

TEST(FrameJudge, JudgesAFileOrSaysWhyItCannotBeRead)
{
    const TempDir dir;
    FrameJudge judge(DeviceColourRules(), DefaultTolerance);
    dir.Write("kalun1.bin", Bytes(BallWithStoredCircle(Circle{25, 34, 5}), 100));
    const JudgedFile shortFile = judge.JudgeFile((dir.Path() / "kalun1.bin").string());
    // A short file still loads; only its length marks it.
    ASSERT_TRUE(shortFile.loaded.Ok());
    EXPECT_EQ(shortFile.loaded.length, FrameLength::Short);
    EXPECT_EQ(shortFile.outcome.comparison.verdict, Verdict::BothEmpty);

    const std::string missing = (dir.Path() / "kalun2.bin").string();
    const JudgedFile unreadable = judge.JudgeFile(missing);
    EXPECT_EQ(unreadable.loaded.error, "cannot read frame " + missing + ": No such file or directory");
    EXPECT_EQ(unreadable.outcome.comparison.verdict, Verdict::BothEmpty);
    // A failed load explains itself in loaded.error, leaving the outcome's reason empty.
    EXPECT_TRUE(unreadable.outcome.reason.empty());
}

}  // namespace
