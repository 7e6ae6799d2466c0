#include "SynthScene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Cog06.h"
#include "FrameInput.h"
#include "TestFrames.h"
#include "ToolError.h"
#include "ToolRunner.h"

namespace {

using testframes::TempDir;
using toolrunner::ReadText;
using toolrunner::RunKalunFrame;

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
    const std::vector<std::string> expected{"ball",    "ball", "edge ball", "no ball", "ball",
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

TEST(SynthCommand, WritesTheFramesAndLayoutAndLeavesOtherFilesAlone)
{
    const TempDir dir;
    dir.Write("notes.txt", {1, 2, 3});
    const auto run = RunKalunFrame({"synth", "set/inner", "--count", "12", "--seed", "5", "--layout"}, dir.Path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::istringstream lines(run.out);
    std::string line;
    for (int number = 1; number <= 12; ++number) {
        ASSERT_TRUE(std::getline(lines, line));
        const SynthScene scene = MakeScene(5, number);
        EXPECT_EQ(line.substr(0, 14), SynthFileName(number) + std::string(14 - SynthFileName(number).size(), ' '));
        EXPECT_NE(line.find(std::string(KindName(scene.kind))), std::string::npos) << line;
        EXPECT_NE(line.find(scene.detail), std::string::npos) << line;
        const auto written = ReadText(dir.Path() / "set/inner" / SynthFileName(number));
        EXPECT_EQ(written, std::string(scene.frame.begin(), scene.frame.end())) << number;
    }
    EXPECT_FALSE(std::getline(lines, line));
    EXPECT_EQ(ReadText(dir.Path() / "notes.txt"), std::string("\x01\x02\x03"));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "set/inner" / SynthFileName(13)));
}

TEST(SynthCommand, FailuresAreClearAndLeaveNoPartialFiles)
{
    const TempDir dir;
    dir.Write("taken", {7});
    const auto onFile = RunKalunFrame({"synth", "taken"}, dir.Path());
    EXPECT_EQ(onFile.exitCode, ExitFailure);
    EXPECT_EQ(onFile.ErrorLines(), 1) << onFile.err;
    EXPECT_NE(onFile.err.find("taken"), std::string::npos) << onFile.err;
    EXPECT_EQ(ReadText(dir.Path() / "taken"), std::string("\x07"));
    // A frame name taken by a folder: that frame fails clearly, nothing is left behind.
    std::filesystem::create_directories(dir.Path() / "out" / "kalun002.bin");
    const auto blocked = RunKalunFrame({"synth", "out", "--count", "3"}, dir.Path());
    EXPECT_EQ(blocked.exitCode, ExitFailure);
    EXPECT_EQ(blocked.err, "kalun-frame: cannot write out/kalun002.bin: Is a directory\n");
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path() / "out"))
        names.insert(entry.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"kalun001.bin", "kalun002.bin"}));

    const auto noCount = RunKalunFrame({"synth", "out", "--count", "0"}, dir.Path());
    EXPECT_EQ(noCount.exitCode, ExitBadArguments);
    EXPECT_EQ(noCount.ErrorLines(), 1) << noCount.err;
}

}  // namespace
