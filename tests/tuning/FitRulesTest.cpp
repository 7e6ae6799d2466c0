#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <filesystem>
#include <memory>
#include <stop_token>
#include <string>
#include <vector>

#include "FitRules.h"
#include "LearningFrames.h"
#include "ScanFrames.h"
#include "SynthScene.h"
#include "TestFrames.h"

namespace {

// A target whose chroma (U 60, V 60) neither device rule takes, in every
// frame a decoy of a nearby chroma (18 away in U or V), and of the scene kinds
// those the detector can get right with the right colours: a ball, no ball,
// or a flat bar of the target's colour that the shape check turns down.
constexpr std::uint8_t TargetU = 60;
constexpr std::uint8_t TargetV = 60;
const SynthOptions Tuning = [] {
    SynthOptions options;
    options.targetU = TargetU;
    options.targetV = TargetV;
    options.decoys = true;
    options.kinds = {SceneKind::Ball, SceneKind::NoBall, SceneKind::FlatBar};
    return options;
}();

constexpr int RecordingFrames = 300;

// The recording as kalun1.bin, kalun2.bin, ...
std::vector<FrameSource> WriteRecording(const testframes::TempDir& dir, int count)
{
    for (int number = 1; number <= count; ++number)
        dir.Write("kalun" + std::to_string(number) + ".bin", testframes::Bytes(MakeScene(3, number, Tuning).frame));
    return ListFrameSources({dir.Path().string()});
}

class NullSink : public ScanSink {
public:
    void Row(std::size_t, const ScanRow&) override {}
};

double ScanAgreement(const std::vector<FrameSource>& sources, const ColourRules& rules)
{
    NullSink sink;
    ScanOptions options;
    options.rules = rules;
    return ScanFrames(sources, options, sink).AgreementRate().value_or(-1);
}

class FitRulesOnRecording : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_dir = std::make_unique<testframes::TempDir>();
        s_sources = WriteRecording(*s_dir, RecordingFrames);
        s_report = FitRules(s_sources, FitOptions{});
    }
    static void TearDownTestSuite() { s_dir.reset(); }

    static inline std::unique_ptr<testframes::TempDir> s_dir;
    static inline std::vector<FrameSource> s_sources;
    static inline FitReport s_report;
};

// A recording whose scenes repeat with a period (synth's kinds every 5 frames)
// still has every kind of scene among the frames held out, exactly one frame in
// holdOutEvery of the whole runs.
TEST(HoldOut, TakesOneFrameOfEachRunAtNoFixedPlace)
{
    for (const int every : {2, 5, 7}) {
        SCOPED_TRACE(every);
        constexpr std::size_t Frames = 1003;
        std::vector<int> heldAtPlace(static_cast<std::size_t>(every), 0);
        std::size_t held = 0;
        for (std::size_t position = 0; position < Frames; ++position) {
            if (!IsHeldOut(position, Frames, every))
                continue;
            ++held;
            ++heldAtPlace[position % static_cast<std::size_t>(every)];
        }
        EXPECT_EQ(held, Frames / static_cast<std::size_t>(every));
        for (const int count : heldAtPlace)
            EXPECT_GT(count, static_cast<int>(held) / (2 * every));
    }
    EXPECT_FALSE(IsHeldOut(0, 10, 0));
    // A last run shorter than holdOutEvery keeps all its frames.
    EXPECT_FALSE(IsHeldOut(3, 4, 5));
}

TEST_F(FitRulesOnRecording, LearnsRulesTheScanAgreesWithOnFramesItNeverSaw)
{
    ASSERT_TRUE(s_report.Ok()) << s_report.error;
    EXPECT_EQ(RulesProblem(s_report.rules), "");
    EXPECT_LE(s_report.rules.Boxes.size(), 2U);
    EXPECT_EQ(s_report.learnt.frames, 240U);
    EXPECT_EQ(s_report.heldOut.frames, 60U);
    EXPECT_GE(s_report.heldOut.fitted, 0.9);
    EXPECT_GE(s_report.learnt.fitted, 0.9);
    // The device's rules never see the target: they agree on some of the
    // frames without a ball only.
    EXPECT_LE(s_report.heldOut.device, 0.4);

    // What the fit reports for the held-out frames is what a scan finds there.
    std::vector<FrameSource> heldOut;
    for (std::size_t position = 0; position < s_sources.size(); ++position)
        if (IsHeldOut(position, s_sources.size(), FitOptions{}.holdOutEvery))
            heldOut.push_back(s_sources[position]);
    EXPECT_DOUBLE_EQ(ScanAgreement(heldOut, s_report.rules), s_report.heldOut.fitted);
    EXPECT_DOUBLE_EQ(ScanAgreement(heldOut, DeviceColourRules()), s_report.heldOut.device);
}

TEST_F(FitRulesOnRecording, LeavesTheDecoysOut)
{
    ASSERT_TRUE(s_report.Ok()) << s_report.error;
    const int distance = DecoyChromaDistance;
    const int decoys[][2] = {{TargetU + distance, TargetV},
                             {TargetU - distance, TargetV},
                             {TargetU, TargetV + distance},
                             {TargetU, TargetV - distance}};
    for (const auto& [u, v] : decoys)
        for (int luma = 0; luma < 256; ++luma)
            ASSERT_EQ(HoldingBox(s_report.rules, static_cast<std::uint8_t>(luma), static_cast<std::uint8_t>(u),
                                 static_cast<std::uint8_t>(v)),
                      -1)
                << "luma " << luma << " U " << u << " V " << v;
    EXPECT_GE(HoldingBox(s_report.rules, 120, TargetU, TargetV), 0);
}

TEST_F(FitRulesOnRecording, GivesTheSameReportOnOneThreadAsOnTwo)
{
    FitOptions oneThread;
    oneThread.threads = 1;
    FitOptions twoThreads;
    twoThreads.threads = 2;
    const FitReport one = FitRules(s_sources, oneThread);
    const FitReport two = FitRules(s_sources, twoThreads);
    EXPECT_EQ(one.rules, two.rules);
    EXPECT_EQ(one.rules, s_report.rules);
    EXPECT_EQ(one.heldOut.fitted, two.heldOut.fitted);
    EXPECT_EQ(one.learnt.device, two.learnt.device);
}

// Progress runs through every stage, the first read, the search and the
// second read, with one total, never going back, and ends at that total.
TEST_F(FitRulesOnRecording, ReportsProgressThroughEveryStage)
{
    std::vector<std::size_t> reported;
    std::size_t reportedTotal = 0;
    FitRules(s_sources, FitOptions{}, [&](std::size_t done, std::size_t total) {
        if (reportedTotal == 0)
            reportedTotal = total;
        EXPECT_EQ(total, reportedTotal);
        reported.push_back(done);
    });
    ASSERT_FALSE(reported.empty());
    EXPECT_TRUE(std::is_sorted(reported.begin(), reported.end()));
    EXPECT_GT(reportedTotal, s_sources.size());
    EXPECT_EQ(reported.back(), reportedTotal);
    // The second read reports too: progress goes on past the first read.
    EXPECT_GT(std::count_if(reported.begin(), reported.end(), [](std::size_t done) { return done > RecordingFrames; }),
              3);
    // The search moves in many small steps, not a few jumps: by candidates
    // judged and boxes of refinement sweeps tried.
    std::set<std::size_t> searching;
    for (const std::size_t done : reported)
        if (done > RecordingFrames && done < RecordingFrames + 2400)
            searching.insert(done);
    EXPECT_GT(searching.size(), 50U);
}

TEST_F(FitRulesOnRecording, StopsWhenAskedTo)
{
    std::stop_source stop;
    stop.request_stop();
    const FitReport report = FitRules(s_sources, FitOptions{}, {}, stop.get_token());
    EXPECT_EQ(report.failure, FitFailure::Stopped);
}

TEST(FitRules, RefusesWhatItCannotLearnFrom)
{
    testframes::TempDir dir;
    FrameData empty{};
    FrameData withCircle{};
    SetStoredCircle(withCircle, Circle{40, 30, 8});
    dir.Write("kalun1.bin", testframes::Bytes(empty));
    dir.Write("kalun2.bin", testframes::Bytes(empty));
    const std::string noCircles = dir.Write("kalun3.bin", testframes::Bytes(empty)).string();
    const std::string circle = dir.Write("kalun4.bin", testframes::Bytes(withCircle)).string();
    std::filesystem::create_directory(dir.Path() / "kalun9.bin");
    const std::string folder = (dir.Path() / "kalun9.bin").string();
    const std::string first = (dir.Path() / "kalun1.bin").string();

    struct Case {
        const char* what;
        std::vector<FrameSource> sources;
        FitOptions options;
        FitFailure failure;
        std::string error;
    };
    const FitOptions defaults;
    FitOptions noBoxes;
    noBoxes.boxes = 0;
    FitOptions nineBoxes;
    nineBoxes.boxes = 9;
    FitOptions allHeldOut;
    allHeldOut.holdOutEvery = 1;
    FitOptions everySecond;
    everySecond.holdOutEvery = 2;
    const Case cases[] = {
        {"no frames", {}, defaults, FitFailure::NoFrames, "no frames to learn from"},
        {"a source without frames",
         {FrameSource{"empty", -1, "empty: no kalun<N>.bin frames in this folder"}},
         defaults,
         FitFailure::NoFrames,
         "empty: no kalun<N>.bin frames in this folder"},
        {"no circles", {{first, 1, {}}, {noCircles, 3, {}}}, defaults, FitFailure::NoCircles, ""},
        // The one circle is in the frame held out (every second one here).
        {"circles only held out", {{noCircles, 3, {}}, {circle, 4, {}}}, everySecond, FitFailure::NoCircles, ""},
        // The circle holds nothing but the colour all around it.
        {"no colour of its own", {{circle, 4, {}}}, defaults, FitFailure::NoTargetColour, ""},
        {"an unreadable frame",
         {{circle, 4, {}}, {folder, 9, {}}},
         defaults,
         FitFailure::Unreadable,
         "cannot read frame " + folder + ": Is a directory"},
        {"0 boxes", {{circle, 4, {}}}, noBoxes, FitFailure::BadOptions, ""},
        {"9 boxes", {{circle, 4, {}}}, nineBoxes, FitFailure::BadOptions, ""},
        {"every frame held out", {{circle, 4, {}}}, allHeldOut, FitFailure::BadOptions, ""},
    };
    for (const Case& c : cases) {
        const FitReport report = FitRules(c.sources, c.options);
        EXPECT_EQ(report.failure, c.failure) << c.what;
        EXPECT_FALSE(report.error.empty()) << c.what;
        if (!c.error.empty()) {
            EXPECT_EQ(report.error, c.error) << c.what;
        }
    }
}

}  // namespace
