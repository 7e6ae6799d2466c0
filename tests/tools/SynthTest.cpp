/*
 * Tests the synth command by running the built program and then making the same scenes in this
 * process with MakeScene. A scene follows from its seed, number and options, so the files written
 * must equal those frames byte for byte. The SynthOptions filled in by a test must therefore
 * mirror its command line exactly. The remaining checks cover refused options and failed writes,
 * looking at the exit code, the error text and what is left on disk.
 */
#include "SynthScene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Cog06.h"
#include "ConvertFrame.h"
#include "LoadFrameOrThrow.h"
#include "TestFrames.h"
#include "ToolError.h"
#include "ToolRunner.h"

namespace {

using testframes::TempDir;
using toolrunner::ReadText;
using toolrunner::RunKalunFrame;

// Compares both results of one run, the printed layout and the files, with scenes made from the
// same seed.
TEST(SynthCommand, WritesTheFramesAndLayoutAndLeavesOtherFilesAlone)
{
    const TempDir dir;
    dir.Write("notes.txt", {1, 2, 3});
    // Neither set nor set/inner exists yet, so the command has to create the parent folder as
    // well.
    const auto run = RunKalunFrame({"synth", "set/inner", "--count", "12", "--seed", "5", "--layout"}, dir.Path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::istringstream lines(run.out);
    std::string line;
    for (int number = 1; number <= 12; ++number) {
        ASSERT_TRUE(std::getline(lines, line));
        // No options are passed, as the command line gives none that change the scene; --layout
        // affects just the printing.
        const SynthScene scene = MakeScene(5, number);
        // The name fills a column of 14: kalun001.bin has 12 characters and is followed by two
        // spaces.
        EXPECT_EQ(line.substr(0, 14), SynthFileName(number) + std::string(14 - SynthFileName(number).size(), ' '));
        EXPECT_NE(line.find(std::string(KindName(scene.kind))), std::string::npos) << line;
        EXPECT_NE(line.find(scene.detail), std::string::npos) << line;
        const auto written = ReadText(dir.Path() / "set/inner" / SynthFileName(number));
        EXPECT_EQ(written, std::string(scene.frame.begin(), scene.frame.end())) << number;
    }
    // With --layout nothing may follow the twelfth frame's line, not even a closing message.
    EXPECT_FALSE(std::getline(lines, line));
    EXPECT_EQ(ReadText(dir.Path() / "notes.txt"), std::string("\x01\x02\x03"));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "set/inner" / SynthFileName(13)));
}

// Shows that each tuning option gets from the command line into the scene, since one that was
// dropped would change the bytes or the layout text.
TEST(SynthCommand, TuningOptionsReachTheScenes)
{
    const TempDir dir;
    // The comma list is one argument: options may come before the folder.
    const auto run = RunKalunFrame({"synth", "--kinds", "ball,no-ball,edge-ball", "set", "--count", "14", "--seed", "6",
                                    "--target-u", "200", "--target-v", "190", "--decoys", "--layout"},
                                   dir.Path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Same values as the command line above, with the kinds in the same order.
    SynthOptions options;
    options.targetU = 200;
    options.targetV = 190;
    options.decoys = true;
    options.kinds = {SceneKind::Ball, SceneKind::NoBall, SceneKind::EdgeBall};
    std::istringstream lines(run.out);
    std::string line;
    for (int number = 1; number <= 14; ++number) {
        ASSERT_TRUE(std::getline(lines, line));
        const SynthScene scene = MakeScene(6, number, options);
        EXPECT_NE(line.find(scene.detail), std::string::npos) << line;
        // With decoys on, each of the 14 frames must mention one in its layout text, whatever its
        // kind.
        EXPECT_NE(line.find("decoy"), std::string::npos) << line;
        EXPECT_EQ(ReadText(dir.Path() / "set" / SynthFileName(number)),
                  std::string(scene.frame.begin(), scene.frame.end()))
            << number;
    }

    // 256 and -1 lie just outside the range of a byte, and egg is an unknown kind in a list that
    // starts with a known one.
    for (const std::vector<std::string>& bad :
         {std::vector<std::string>{"--target-u", "256"}, {"--target-v", "-1"}, {"--kinds", "ball,egg"}}) {
        std::vector<std::string> arguments{"synth", "bad"};
        arguments.insert(arguments.end(), bad.begin(), bad.end());
        const auto refused = RunKalunFrame(arguments, dir.Path());
        EXPECT_EQ(refused.exitCode, ExitBadArguments) << bad[1];
        EXPECT_EQ(refused.ErrorLines(), 1) << refused.err;
        // Options are checked before the folder is made, so a refused run leaves no trace.
        EXPECT_FALSE(std::filesystem::exists(dir.Path() / "bad")) << bad[1];
    }
}

// Covers an output folder that cannot be made, a frame that cannot be written and a count of zero,
// then a run of a single frame.
TEST(SynthCommand, FailuresAreClearAndLeaveNoPartialFiles)
{
    const TempDir dir;
    // A plain file stands where the output folder should go; its one byte must survive.
    dir.Write("taken", {7});
    const auto onFile = RunKalunFrame({"synth", "taken"}, dir.Path());
    EXPECT_EQ(onFile.exitCode, ExitFailure);
    EXPECT_EQ(onFile.ErrorLines(), 1) << onFile.err;
    EXPECT_NE(onFile.err.find("taken"), std::string::npos) << onFile.err;
    EXPECT_EQ(ReadText(dir.Path() / "taken"), std::string("\x07"));
    // A frame name taken by a folder: that frame fails clearly, nothing is left behind.
    std::filesystem::create_directories(dir.Path() / "out" / "kalun002.bin");
    // Frame 1 is written, frame 2 hits the folder and the run stops there, so frame 3 is not made.
    const auto blocked = RunKalunFrame({"synth", "out", "--count", "3"}, dir.Path());
    EXPECT_EQ(blocked.exitCode, ExitFailure);
    EXPECT_EQ(blocked.err, "kalun-frame: cannot write out/kalun002.bin: it is a folder\n");
    // A set, because directory_iterator gives the entries in no particular order. The exact
    // comparison also catches a temporary file left beside the frames.
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path() / "out"))
        names.insert(entry.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"kalun001.bin", "kalun002.bin"}));

    const auto noCount = RunKalunFrame({"synth", "out", "--count", "0"}, dir.Path());
    EXPECT_EQ(noCount.exitCode, ExitBadArguments);
    EXPECT_EQ(noCount.ErrorLines(), 1) << noCount.err;

    const auto one = RunKalunFrame({"synth", "one", "--count", "1"}, dir.Path());
    // Checks the singular "frame", and that the seed is 1 when none is given.
    EXPECT_EQ(one.out, "wrote 1 frame to one (seed 1)\n");
}

// Checks that the ranges for gain and tint reach the lit scenes, then goes through combinations
// that must be refused.
TEST(SynthCommand, LitSessionsTakeTheirLightAndRefuseBadRanges)
{
    const TempDir dir;
    // The tint value starts with a minus sign and must still be taken as the value of --tint, not
    // as another option.
    const auto run = RunKalunFrame(
        {"synth", "cool", "--lit", "--gain", "0.6,0.8", "--tint", "-0.1,-0.05", "--count", "3", "--seed", "9"},
        dir.Path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    SynthOptions options;
    options.lit = true;
    // Lowest gain, highest gain, then the tint range, matching the two pairs on the command line.
    options.light = {0.6, 0.8, std::array<double, 2>{-0.1, -0.05}};
    for (int number = 1; number <= 3; ++number) {
        const SynthScene scene = MakeScene(9, number, options);
        EXPECT_EQ(ReadText(dir.Path() / "cool" / SynthFileName(number)),
                  std::string(scene.frame.begin(), scene.frame.end()))
            << number;
    }

    // The cases fall into groups: a gain of zero, ranges given backwards, too few or too many
    // numbers, text or nan for a number, and a tint of -1. After those come light and target
    // options without --lit, targets that are not three values from 0 to 255, and --target-u,
    // which does not go with --lit.
    for (const std::vector<std::string>& bad : {std::vector<std::string>{"--lit", "--gain", "0,1"},
                                                {"--lit", "--gain", "1.3,0.6"},
                                                {"--lit", "--gain", "1"},
                                                {"--lit", "--gain", "1,2,3"},
                                                {"--lit", "--gain", "1,x"},
                                                {"--lit", "--tint", "-1,0"},
                                                {"--lit", "--tint", "0.2,0.1"},
                                                {"--lit", "--tint", "0,nan"},
                                                {"--gain", "0.6,0.8"},
                                                {"--target", "170,200,40"},
                                                {"--lit", "--target", "170,200"},
                                                {"--lit", "--target", "170,256,40"},
                                                {"--lit", "--target", "170,-1,40"},
                                                {"--lit", "--target-u", "60"}}) {
        std::vector<std::string> arguments{"synth", "bad"};
        arguments.insert(arguments.end(), bad.begin(), bad.end());
        const auto refused = RunKalunFrame(arguments, dir.Path());
        EXPECT_EQ(refused.exitCode, ExitBadArguments) << bad.back();
        EXPECT_EQ(refused.ErrorLines(), 1) << refused.err;
        EXPECT_FALSE(std::filesystem::exists(dir.Path() / "bad")) << bad.back();
    }
}

// Green minus red, summed over the inner part of a ball.
int GreenOverRed(const SynthScene& scene)
{
    // Uses the circle the scene was drawn with, not a measured one, so the result does not depend
    // on the detector.
    const Circle ball = scene.truth;
    int sum = 0;
    // Walks a square reaching R / 2 to each side, which keeps clear of the rim. For R = 8 the
    // offsets run from -4 to 4, giving 81 pixels, and a corner lies about 5.7 from the centre,
    // well inside the ball.
    for (int y = ball.Y - ball.R / 2; y <= ball.Y + ball.R / 2; ++y)
        for (int x = ball.X - ball.R / 2; x <= ball.X + ball.R / 2; ++x) {
            // The frame holds luma, U and V, so a pixel must be converted before its green and red
            // can be compared.
            const PixelQuad pixel =
                ConvertPixel(scene.frame[LumaOffset(x, y)], scene.frame[UOffset(x, y)], scene.frame[VOffset(x, y)]);
            sum += pixel.Green - pixel.Red;
        }
    return sum;
}

// --target paints the lit ball in the colour asked for, the rest of the scene
// as the same seed paints it: a yellow-green ball is greener than red, the
// orange one redder than green.
TEST(SynthCommand, LitSessionsTakeTheTargetColour)
{
    const TempDir dir;
    const auto run =
        RunKalunFrame({"synth", "green", "--lit", "--target", "170,200,40", "--count", "10", "--seed", "5"}, dir.Path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    SynthOptions options;
    options.lit = true;
    options.litTarget = LitTargetColour{170, 200, 40};
    // Leaves litTarget at its default, which gives the orange ball for comparison.
    SynthOptions orange;
    orange.lit = true;
    for (int number = 1; number <= 10; ++number) {
        const SynthScene scene = MakeScene(5, number, options);
        EXPECT_EQ(ReadText(dir.Path() / "green" / SynthFileName(number)),
                  std::string(scene.frame.begin(), scene.frame.end()))
            << number;
        // Scenes of other kinds have no full ball to sum over; their bytes have already been
        // compared above.
        if (scene.kind != SceneKind::Ball)
            continue;
        const Circle ball = scene.truth;
        const SynthScene orangeScene = MakeScene(5, number, orange);
        // The colour must not move the ball or change its size, or the two sums would cover
        // different areas. It is an ASSERT because the sums below mean little otherwise.
        ASSERT_EQ(orangeScene.truth, ball);
        // The sign is enough: positive means greener than red, negative redder than green,
        // whatever the light does to the brightness.
        EXPECT_GT(GreenOverRed(scene), 0) << number;
        EXPECT_LT(GreenOverRed(orangeScene), 0) << number;
    }
}

}  // namespace
