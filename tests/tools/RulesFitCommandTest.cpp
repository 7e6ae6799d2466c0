/*
 * Runs kalun-frame as a separate process to test its rules fit command, judging it by exit code,
 * printed text and the files it leaves. One synthetic recording is made before the first test and
 * shared; successful fits write into its folder under different names, so the tests can run in any
 * order and none may change the recording. The refusal test works in a folder of its own, since it
 * lists everything there afterwards. Two tests feed a fitted rules file back to scan, on frames
 * the fit did not learn from.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Circle.h"
#include "TestFrames.h"
#include "ToolRunner.h"

namespace {

using testframes::Bytes;
using testframes::TempDir;
using toolrunner::Lines;
using toolrunner::ReadText;
using toolrunner::RunKalunFrame;

// Tests below expect figures that follow from this number: one frame in five is held out, so 300
// gives 60 held out and 240 learnt from.
constexpr int RecordingFrames = 300;

// A recording whose target (U 60, V 60) the device's rules never match, with
// a decoy of a nearby colour in every frame, made by the tool's own synth.
class RulesFitCommand : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_dir = std::make_unique<TempDir>();
        const toolrunner::ToolRun synth =
            RunKalunFrame({"synth", "recording", "--count", std::to_string(RecordingFrames), "--target-u", "60",
                           "--target-v", "60", "--decoys", "--kinds", "ball,no-ball,flat-bar"},
                          s_dir->Path());
        ASSERT_EQ(synth.exitCode, 0) << synth.err;
    }
    static void TearDownTestSuite() { s_dir.reset(); }

    static const std::filesystem::path& Dir() { return s_dir->Path(); }

    // Every fifth frame of the recording: the ones the fit holds out.
    static std::vector<std::string> HeldOutFrames()
    {
        // Names are relative to Dir(), so a scan given them has to run there. The loop yields
        // recording/kalun005.bin, recording/kalun010.bin and so on up to recording/kalun300.bin:
        // 60 names of 22 characters, which fit the buffer with their ending zero.
        std::vector<std::string> frames;
        for (int number = 5; number <= RecordingFrames; number += 5) {
            char name[32];
            std::snprintf(name, sizeof name, "recording/kalun%03d.bin", number);
            frames.push_back(name);
        }
        return frames;
    }

    static inline std::unique_ptr<TempDir> s_dir;
};

TEST_F(RulesFitCommand, LearnsRulesTheScanAgreesWithOnFramesItNeverSaw)
{
    const toolrunner::ToolRun fit = RunKalunFrame({"rules", "fit", "recording", "--out", "fitted.json"}, Dir());
    ASSERT_EQ(fit.exitCode, 0) << fit.err;
    EXPECT_EQ(fit.err, "");
    const std::vector<std::string> lines = Lines(fit.out);
    // The count is asserted, not just expected, because the checks below index up to lines[10].
    // Lines whose figures depend on the fit are compared only by their beginning or end.
    ASSERT_EQ(lines.size(), 11U) << fit.out;
    EXPECT_EQ(lines[0], "frames: 240 learnt from, 60 held out");
    EXPECT_EQ(lines[1], "            learnt   held out");
    EXPECT_TRUE(lines[2].starts_with("device  ")) << lines[2];
    EXPECT_TRUE(lines[3].starts_with("fitted  ")) << lines[3];
    EXPECT_TRUE(lines[4].starts_with("under other light, the 60 held-out frames re-lit: ")) << lines[4];
    EXPECT_TRUE(lines[5].starts_with("  reference range ")) << lines[5];
    EXPECT_EQ(lines[6], "pixels matched, on 240 learnt frames: target pixels by luma, other pixels");
    EXPECT_EQ(lines[7], "              0-79    80-119   120-179   180-255       other");
    EXPECT_TRUE(lines[8].starts_with("device  ")) << lines[8];
    EXPECT_TRUE(lines[9].starts_with("fitted  ")) << lines[9];
    EXPECT_TRUE(lines[10].starts_with("wrote fitted.json (")) << lines[10];
    EXPECT_TRUE(lines[10].ends_with(", busy above 3, radius 2 rejected)")) << lines[10];
    EXPECT_TRUE(ReadText(Dir() / "fitted.json").starts_with("{")) << ReadText(Dir() / "fitted.json");

    std::vector<std::string> scanFitted{"scan", "--rules", "fitted.json", "--fail-over", "90%"};
    std::vector<std::string> scanDevice{"scan", "--fail-over", "50%"};
    for (const std::string& frame : HeldOutFrames()) {
        scanFitted.push_back(frame);
        scanDevice.push_back(frame);
    }
    const toolrunner::ToolRun fitted = RunKalunFrame(scanFitted, Dir());
    EXPECT_EQ(fitted.exitCode, 0) << fitted.err << fitted.out.substr(fitted.out.size() - 400);
    const toolrunner::ToolRun device = RunKalunFrame(scanDevice, Dir());
    // Exit code 3 differs from the 1 and 2 that refused or failed runs end with, so a scan that
    // never started would not pass this check.
    EXPECT_EQ(device.exitCode, 3) << device.err;
}

// --json gives the whole report as one object; what it says of the frames
// held out is exactly what scan --rules finds there with the file written.
// --thresholds keeps the thresholds within their ranges.
TEST_F(RulesFitCommand, JsonReportMatchesTheScanOfTheFramesHeldOut)
{
    const toolrunner::ToolRun fit =
        RunKalunFrame({"rules", "fit", "recording", "--out", "tuned.json", "--json", "--thresholds"}, Dir());
    ASSERT_EQ(fit.exitCode, 0) << fit.err;
    ASSERT_EQ(Lines(fit.out).size(), 1U) << fit.out;
    const nlohmann::json report = nlohmann::json::parse(fit.out);
    EXPECT_EQ(report["rulesFile"], "tuned.json");
    EXPECT_EQ(report["frames"]["heldOut"], 60);
    EXPECT_GE(report["busyAbove"].get<int>(), 1);
    EXPECT_LE(report["busyAbove"].get<int>(), 12);
    EXPECT_LE(report["smallestRejectedRadius"].get<int>(), 6);
    EXPECT_EQ(report["matchedPixels"]["lumaBands"].size(), 4U);
    EXPECT_EQ(report["matchedPixels"]["fitted"]["target"].size(), 4U);
    // The checks above would also pass for rules wide enough to match everything; this bound on
    // pixels outside the target would not.
    EXPECT_LT(report["matchedPixels"]["fitted"]["other"].get<double>(), 0.05);

    std::vector<std::string> scan{"scan", "--rules", "tuned.json", "--json"};
    for (const std::string& frame : HeldOutFrames())
        scan.push_back(frame);
    const toolrunner::ToolRun scanned = RunKalunFrame(scan, Dir());
    ASSERT_EQ(scanned.exitCode, 0) << scanned.err;
    // With --json the summary is the last line, after those of the frames. It is copied: the
    // subscript refers into the temporary that parse returns, so a reference kept here would
    // dangle.
    const nlohmann::json summary = nlohmann::json::parse(Lines(scanned.out).back())["summary"];
    EXPECT_DOUBLE_EQ(summary["agreementRate"].get<double>(), report["agreement"]["fitted"]["heldOut"].get<double>());
}

TEST_F(RulesFitCommand, RefusesBadRequestsAndWritesNothing)
{
    TempDir work;
    std::filesystem::create_directory(work.Path() / "empty");
    std::filesystem::create_directory(work.Path() / "plain");
    // Default frames have R 0 in their trailer, which gives a folder of readable frames with no
    // circle to learn from.
    for (int number = 1; number <= 3; ++number)
        work.Write("plain/kalun" + std::to_string(number) + ".bin", Bytes(FrameData{}));
    const std::string recording = Dir().string() + "/recording";
    const std::string firstFrame = recording + "/kalun001.bin";
    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
        std::string error;
    };
    // Exit code 2 goes with a request that cannot be met as given, 1 with a file that cannot be
    // read or written. --hold-out-every 1 would hold out every frame: where 5 leaves 240 of 300 to
    // learn from, 1 leaves none.
    const Case cases[] = {
        {{"rules", "fit", "empty", "--out", "out.json"},
         2,
         "kalun-frame: empty: no kalun<N>.bin frames in this folder\n"},
        {{"rules", "fit", "plain", "--out", "out.json"},
         2,
         "kalun-frame: no circles to learn from: every frame learnt from has R 0 in its trailer\n"},
        {{"rules", "fit", firstFrame, "missing.bin", "--out", "out.json"},
         1,
         "kalun-frame: cannot read frame missing.bin: No such file or directory\n"},
        {{"rules", "fit", recording, "--out", firstFrame},
         2,
         "kalun-frame: " + firstFrame + " is the input file; choose another output\n"},
        {{"rules", "fit", recording, "--out", "no/such/folder/out.json"}, 1, ""},
        {{"rules", "fit", recording, "--out", "out.json", "--boxes", "9"}, 2, ""},
        {{"rules", "fit", recording, "--out", "out.json", "--boxes", "0"}, 2, ""},
        {{"rules", "fit", recording, "--out", "out.json", "--hold-out-every", "1"}, 2, ""},
        {{"rules", "fit", recording, "--out", "out.json", "--tolerance", "-1"}, 2, ""},
        {{"rules", "fit", recording}, 2, ""},
        {{"rules", "fit", "--out", "out.json"}, 2, ""},
    };
    for (const Case& c : cases) {
        // Written afresh before each case, so one that replaced the file cannot affect the next.
        // Having an earlier file there also shows that a refusal keeps the old result rather than
        // merely creating none.
        work.Write("out.json", {'o', 'l', 'd'});
        const toolrunner::ToolRun run = RunKalunFrame(c.arguments, work.Path());
        const std::string command = c.arguments.back();
        EXPECT_EQ(run.exitCode, c.exitCode) << command << ": " << run.err;
        EXPECT_EQ(run.ErrorLines(), 1) << command << ": " << run.err;
        if (!c.error.empty()) {
            EXPECT_EQ(run.err, c.error);
        }
        EXPECT_EQ(run.out, "") << command;
        EXPECT_EQ(ReadText(work.Path() / "out.json"), "old") << command;
    }
    // One case named this frame as its output, and the out.json check cannot see damage to it. The
    // frame belongs to the recording the other tests read.
    EXPECT_EQ(ReadText(Dir() / "recording/kalun001.bin").size(), FrameBytes);
    // No temporary file is left behind either.
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(work.Path()))
        names.insert(entry.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"empty", "out.json", "plain"}));
}

// Every fit says what it holds for and what it expects under a range of
// light; --light fits for that range. Bad ranges are refused in one line.
TEST_F(RulesFitCommand, ReportsTheLightItHoldsFor)
{
    const toolrunner::ToolRun own = RunKalunFrame({"rules", "fit", "recording", "--out", "own.json"}, Dir());
    ASSERT_EQ(own.exitCode, 0) << own.err;
    EXPECT_NE(own.out.find("\n  reference range gain 0.4 to 2.5, tint -0.2 to 0.2:"), std::string::npos) << own.out;
    EXPECT_NE(own.out.find("\"expected\" is the agreement averaged over the range"), std::string::npos) << own.out;
    EXPECT_EQ(own.out.find("fitted range"), std::string::npos) << own.out;
    EXPECT_EQ(ReadText(Dir() / "own.json").find("fittedForLight"), std::string::npos);
    EXPECT_NE(own.out.find("(fitted for this light only, every frame from one recording: learnt and held out hold "
                           "for its light only; "),
              std::string::npos)
        << own.out;

    const toolrunner::ToolRun ranged = RunKalunFrame(
        {"rules", "fit", "recording", "--out", "ranged.json", "--light", "0.5,2,-0.1,0.1", "--json"}, Dir());
    ASSERT_EQ(ranged.exitCode, 0) << ranged.err;
    const nlohmann::json report = nlohmann::json::parse(ranged.out);
    // The reference range is the same as without --light; the range asked for is reported beside
    // it, as lowest and highest gain, then lowest and highest tint.
    EXPECT_EQ(report["underReferenceLight"]["range"], nlohmann::json::parse("[0.4, 2.5, -0.2, 0.2]"));
    EXPECT_EQ(report["underReferenceLight"]["frames"], 60);
    // The range is recorded in the rules file, its numbers as given.
    EXPECT_NE(ReadText(Dir() / "ranged.json").find("\"fittedForLight\": [0.5, 2, -0.1, 0.1]"), std::string::npos);
    const nlohmann::json& underLight = report["underLight"];
    // JSON numbers compare by value here, so 2 and 2.0 are equal; the text search above does tell
    // them apart.
    EXPECT_EQ(underLight["range"], nlohmann::json::parse("[0.5, 2, -0.1, 0.1]"));
    EXPECT_EQ(underLight["fittedForRange"], true);
    EXPECT_EQ(underLight["frames"], 60);
    ASSERT_EQ(underLight["lights"].size(), 9U);
    EXPECT_EQ(underLight["lights"][0]["gain"], 1.0);
    EXPECT_EQ(underLight["lights"][0]["tint"], 0.0);
    // The expected figure is the lights' agreements weighed as listed.
    double weighed = 0;
    // For instance, weights 0.75 and 0.25 with agreements 1 and 0.8 give 0.75 + 0.2 = 0.95. The
    // check below allows 1e-12 because sums of doubles may round differently.
    for (const nlohmann::json& light : underLight["lights"])
        weighed += light["weight"].get<double>() * light["fitted"].get<double>();
    EXPECT_NEAR(underLight["expected"].get<double>(), weighed, 1e-12);
    // The lowest agreement cannot exceed an average of them all whose weights add up to 1.
    EXPECT_LE(underLight["worst"].get<double>(), underLight["expected"].get<double>());
    EXPECT_EQ(report["recordings"], 1);

    // In turn: too few numbers, a gain of zero, gains reversed, tints reversed, a tint of -1, a
    // letter for a number, too many numbers, and gains far too small and far too large.
    for (const char* bad : {"0.5,2,-0.1", "0,2,-0.1,0.1", "2,0.5,-0.1,0.1", "0.5,2,0.1,-0.1", "0.5,2,-1,0.1",
                            "0.5,2,x,0.1", "0.5,2,-0.1,0.1,3", "0.001,0.001,0,0", "1e200,1e300,0,0"}) {
        const toolrunner::ToolRun refused =
            RunKalunFrame({"rules", "fit", "recording", "--out", "bad.json", "--light", bad}, Dir());
        EXPECT_EQ(refused.exitCode, 2) << bad;
        EXPECT_EQ(Lines(refused.err).size(), 1U) << refused.err;
        // Nothing removes bad.json between rounds, so if one value gets it written the later ones
        // fail here too; the first failure is the telling one.
        EXPECT_FALSE(std::filesystem::exists(Dir() / "bad.json")) << bad;
    }
}

}  // namespace
