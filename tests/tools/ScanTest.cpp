#include "ScanFrames.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ScanCommand.h"
#include "ScanReport.h"
#include "SynthScene.h"
#include "TestFrames.h"
#include "ToolError.h"
#include "ToolRunner.h"

namespace {

using testframes::Bytes;
using testframes::FrameWithGroups;
using testframes::TempDir;
using toolrunner::ReadText;
using toolrunner::RunKalunFrame;

struct CollectRows : ScanSink {
    std::vector<ScanRow> rows;
    void Row(const ScanRow& row) override { rows.push_back(row); }
};

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The detector's ball scene (it finds 25, 34, 5) with `stored` in the trailer.
FrameData BallWithTrailer(Circle stored)
{
    FrameData frame = FrameWithGroups(30, 39, 10, 15);
    testframes::SetCircle(frame, stored.X, stored.Y, stored.R);
    return frame;
}

TEST(ScanVerdict, ComparesStoredAndDetectedCircles)
{
    struct Case {
        Circle stored, cog;
        double tolerance;
        Verdict verdict;
        double distance;  // -1: none
        int radiusDifference;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}, 2, Verdict::BothEmpty, -1, 0},
        {{10, 10, 5}, {0, 0, 0}, 2, Verdict::Missed, -1, 0},
        {{0, 0, 0}, {10, 10, 5}, 2, Verdict::Spurious, -1, 0},
        {{5, 5, 0}, {5, 5, 4}, 2, Verdict::Spurious, -1, 0},  // R 0 is no circle, wherever X and Y point
        {{10, 10, 5}, {12, 10, 5}, 2, Verdict::Agree, 2, 0},  // bounds are inclusive
        {{10, 10, 5}, {10, 10, 3}, 2, Verdict::Agree, 0, -2},
        {{10, 10, 5}, {12, 11, 5}, 2, Verdict::Differ, std::sqrt(5.0), 0},
        {{10, 10, 5}, {10, 10, 8}, 2, Verdict::Differ, 0, 3},
        {{10, 10, 5}, {11, 10, 5}, 0, Verdict::Differ, 1, 0},
    };
    for (const Case& c : cases) {
        const Comparison comparison = Compare(c.stored, c.cog, c.tolerance);
        EXPECT_EQ(comparison.verdict, c.verdict) << VerdictName(c.verdict);
        EXPECT_EQ(comparison.centreDistance.has_value(), c.distance >= 0);
        if (c.distance >= 0) {
            EXPECT_DOUBLE_EQ(*comparison.centreDistance, c.distance);
            EXPECT_EQ(*comparison.radiusDifference, c.radiusDifference);
        }
    }
}

TEST(ScanVerdict, ExplainsEmptyResultsInTheDetectorsTerms)
{
    struct Case {
        FrameData frame;
        bool noBusyRun, shapeCheck, radiusTooSmall;
        std::string text;
    };
    const Case cases[] = {
        {FrameData{}, true, false, false,
         "no busy run: at most 0 matches in a column, 0 in a row (busy needs more than 3)"},
        {FrameWithGroups(30, 32, 10, 15), true, false, false,
         "no busy run: at most 3 matches in a column, 11 in a row (busy needs more than 3)"},
        {FrameWithGroups(20, 23, 5, 34), false, true, false,
         "shape check: SumY[22] = 59 > 3 × CogR = 48, SumX[39] = 4 < CogR / 2 = 8"},
        {FrameWithGroups(30, 34, 10, 12), false, false, true, "radius too small: CogR = 2"},
    };
    for (const Case& c : cases) {
        const DetectorRun run(c.frame);
        ASSERT_EQ(run.Result(), (Circle{0, 0, 0})) << c.text;
        const Rejection rejection = ExplainRejection(run.Detector());
        EXPECT_EQ(rejection.text, c.text);
        EXPECT_EQ(rejection.noBusyRun, c.noBusyRun) << c.text;
        EXPECT_EQ(rejection.shapeCheck, c.shapeCheck) << c.text;
        EXPECT_EQ(rejection.radiusTooSmall, c.radiusTooSmall) << c.text;
    }
}

TEST(FrameList, FoldersGiveTheirFramesByNumberAndArgumentsKeepTheirOrder)
{
    const TempDir dir;
    for (const char* name : {"kalun10.bin", "kalun2.bin", "kalun002.bin", "kalun1.bin", "kalun100000000000000000000.bin",
                             "kalun.bin", "kalunx.bin", "kalun3.bin.tmp", "Kalun4.bin", "notes.txt"})
        dir.Write(name, {});
    std::filesystem::create_directory(dir.Path() / "empty");
    const std::string folder = dir.Path().string();
    const auto sources = ListFrameSources({"b.bin", folder, "a.bin", folder + "/empty"});
    std::vector<std::string> paths;
    for (const FrameSource& source : sources)
        paths.push_back(source.error.empty() ? source.path : "error: " + source.error);
    const std::vector<std::string> expected{
        "b.bin",
        folder + "/kalun1.bin",
        folder + "/kalun002.bin",
        folder + "/kalun2.bin",
        folder + "/kalun10.bin",
        folder + "/kalun100000000000000000000.bin",
        "a.bin",
        "error: " + folder + "/empty: no kalun<N>.bin frames in this folder",
    };
    EXPECT_EQ(paths, expected);
}

ScanRow MeasuredRow(const std::string& file, int dx, int dy)
{
    ScanRow row;
    row.file = file;
    row.stored = Circle{40, 30, 8};
    row.cog = Circle{static_cast<std::uint8_t>(40 + dx), static_cast<std::uint8_t>(30 + dy), 8};
    row.comparison = Compare(row.stored, row.cog, DefaultTolerance);
    return row;
}

TEST(ScanTally, MedianWorstFramesAndRate)
{
    ScanTally tally;
    const int shifts[] = {0, 3, 1, 4, 6, 2, 5};  // centre errors 0..6 px
    for (const int shift : shifts)
        tally.Add(MeasuredRow("f" + std::to_string(shift), shift, 0));
    ScanRow unreadable;
    unreadable.file = "bad";
    unreadable.error = "cannot read frame bad: No such file or directory";
    tally.Add(unreadable);
    ScanSummary summary = tally.Summary();
    EXPECT_EQ(summary.frames, 8);
    EXPECT_EQ(summary.errors, 1);
    EXPECT_EQ(summary.Count(Verdict::Agree), 3);
    EXPECT_EQ(summary.Count(Verdict::Differ), 4);
    EXPECT_DOUBLE_EQ(*summary.AgreementRate(), 3.0 / 7);
    EXPECT_DOUBLE_EQ(*summary.medianCentreError, 3);
    EXPECT_DOUBLE_EQ(*summary.worstCentreError, 6);
    std::vector<std::string> worst;
    for (const WorstFrame& frame : summary.worstFrames)
        worst.push_back(frame.file);
    EXPECT_EQ(worst, (std::vector<std::string>{"f6", "f5", "f4", "f3", "f2"}));

    tally.Add(MeasuredRow("f3 again", 0, 3));  // even count: mean of the two middle errors
    summary = tally.Summary();
    EXPECT_DOUBLE_EQ(*summary.medianCentreError, 3);
    EXPECT_EQ(summary.worstFrames[3].file, "f3");  // a tie keeps the earlier frame

    EXPECT_FALSE(ScanTally().Summary().AgreementRate().has_value());
}

TEST(ScanReport, FileNamesAreQuotedForCsvAndDefusedForTheTerminal)
{
    ScanRow row = MeasuredRow("a,\"b\".bin", 0, 0);
    EXPECT_EQ(CsvLine(row), "\"a,\"\"b\"\".bin\",40,30,8,40,30,8,0.000,0,agree,,\n");
    EXPECT_EQ(ShownOnTerminal("x\x1b[31m\n\x7f"), "x\\x1B[31m\\x0A\\x7F");
    row.file = "frame\xff.bin";
    EXPECT_EQ(nlohmann::json::parse(JsonLine(row))["file"], "frame\xEF\xBF\xBD.bin");
}

TEST(ScanFrames, ResultsAreThoseOfTheViewersCog)
{
    const TempDir dir;
    std::vector<FrameSource> sources;
    for (int number = 1; number <= 40; ++number) {
        const auto path = dir.Write(SynthFileName(number), Bytes(MakeScene(9, number).frame));
        sources.push_back({path.string(), {}});
    }
    CollectRows rows;
    ScanFrames(sources, ScanOptions{}, rows);
    ASSERT_EQ(rows.rows.size(), sources.size());
    for (int number = 1; number <= 40; ++number) {
        const DetectorRun run(MakeScene(9, number).frame);
        EXPECT_EQ(rows.rows[static_cast<std::size_t>(number - 1)].cog, run.Result()) << number;
        EXPECT_EQ(rows.rows[static_cast<std::size_t>(number - 1)].stored, run.Stored()) << number;
    }
}

// The frame number in a synthetic file's name.
int NumberOf(const std::string& path)
{
    const std::string name = std::filesystem::path(path).filename().string();
    return std::stoi(name.substr(5));
}

TEST(ScanCommand, SynthThenScanGivesTheVerdictsOfTheScenesDrawn)
{
    const TempDir dir;
    ASSERT_EQ(RunKalunFrame({"synth", "frames", "--count", "1000", "--seed", "11"}, dir.Path()).exitCode, 0);
    const auto run = RunKalunFrame({"scan", "frames", "--json"}, dir.Path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 1001U);
    std::map<std::string, std::map<std::string, int>> byKind;  // kind -> verdict -> frames
    std::map<std::string, int> verdicts;
    int previous = 0;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        const auto row = nlohmann::json::parse(lines[i]);
        const int number = NumberOf(row["file"]);
        EXPECT_EQ(number, previous + 1);  // kalun999.bin, then kalun1000.bin
        previous = number;
        const std::string kind(KindName(KindOfFrame(number)));
        std::string verdict = row["verdict"];
        if (kind == "flat bar" && verdict == "both empty")
            verdict += std::string(row["reason"]).starts_with("shape check") ? ", shape check" : ", other reason";
        ++byKind[kind][verdict];
        ++verdicts[row["verdict"]];
    }
    EXPECT_GE(byKind["ball"]["agree"], 495) << "of 500 clean balls";
    EXPECT_EQ(byKind["edge ball"]["missed"], 0);
    EXPECT_EQ(byKind["no ball"], (std::map<std::string, int>{{"both empty", 100}}));
    EXPECT_EQ(byKind["flat bar"], (std::map<std::string, int>{{"both empty, shape check", 100}}));
    EXPECT_EQ(byKind["tiny ball"], (std::map<std::string, int>{{"missed", 100}}));
    EXPECT_EQ(byKind["two blobs"]["both empty"] + byKind["two blobs"]["spurious"], 100);

    const auto summary = nlohmann::json::parse(lines.back())["summary"];
    EXPECT_EQ(summary["frames"], 1000);
    EXPECT_EQ(summary["errors"], 0);
    for (const auto& [verdict, count] : verdicts)
        EXPECT_EQ(summary["verdicts"][verdict], count) << verdict;
    EXPECT_DOUBLE_EQ(summary["agreement_rate"], (verdicts["agree"] + verdicts["both empty"]) / 1000.0);
}

TEST(ScanCommand, UnreadableFramesAreCountedAndTheRunGoesOn)
{
    const TempDir dir;
    dir.Write("kalun1.bin", Bytes(BallWithTrailer({25, 34, 5})));
    std::filesystem::create_directory(dir.Path() / "kalun2.bin");
    dir.Write("kalun3.bin", Bytes(BallWithTrailer({25, 34, 5}), ImageBytes));
    const auto run = RunKalunFrame({"scan", ".", "missing.bin"}, dir.Path());
    EXPECT_EQ(run.exitCode, ExitFailure);
    EXPECT_EQ(run.err, "kalun-frame: 2 of 4 frames could not be read (see the error rows)\n");
    const auto lines = Lines(run.out);
    ASSERT_GE(lines.size(), 6U) << run.out;
    EXPECT_NE(lines[1].find("agree"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("error       cannot read frame ./kalun2.bin: Is a directory"), std::string::npos)
        << lines[2];
    EXPECT_NE(lines[3].find("spurious    short file (13824 bytes): the missing bytes read as 0"), std::string::npos)
        << lines[3];
    EXPECT_NE(lines[4].find("error       cannot read frame missing.bin: No such file or directory"),
              std::string::npos)
        << lines[4];
    EXPECT_EQ(lines[5], "frames 4: 2 read, 2 unreadable");
}

TEST(ScanCommand, FailOverGatesOnTheAgreementRateAndBadOptionsAreRefused)
{
    const TempDir dir;
    dir.Write("kalun1.bin", Bytes(BallWithTrailer({25, 34, 5})));
    dir.Write("kalun2.bin", Bytes(BallWithTrailer({25, 35, 6})));
    dir.Write("kalun3.bin", Bytes(BallWithTrailer({60, 20, 5})));
    dir.Write("kalun4.bin", Bytes(BallWithTrailer({0, 0, 0})));  // 2 of 4 agree
    EXPECT_EQ(RunKalunFrame({"scan", ".", "--fail-over", "0.5"}, dir.Path()).exitCode, ExitSuccess);
    const auto below = RunKalunFrame({"scan", ".", "--fail-over", "60%"}, dir.Path());
    EXPECT_EQ(below.exitCode, ExitBelowAgreement);
    EXPECT_EQ(below.err, "kalun-frame: agreement 50.0% is below --fail-over 60%\n");
    const std::vector<std::vector<std::string>> badOptions{
        {"--fail-over", "abc"}, {"--fail-over", "1.5"},   {"--fail-over", "-0.1"},   {"--fail-over", "nan"},
        {"--fail-over", ""},    {"--tolerance", "-1"},    {"--tolerance", "nan"},    {"--json", "--csv", "-"},
    };
    for (const auto& options : badOptions) {
        std::vector<std::string> arguments{"scan", "."};
        arguments.insert(arguments.end(), options.begin(), options.end());
        const auto run = RunKalunFrame(arguments, dir.Path());
        EXPECT_EQ(run.exitCode, ExitBadArguments) << options.front() << " " << options.back();
        EXPECT_EQ(run.ErrorLines(), 1) << run.err;
        EXPECT_EQ(run.out, "") << options.front() << " " << options.back();
    }
    EXPECT_EQ(ParseRate("95%"), 0.95);
    EXPECT_EQ(ParseRate("0"), 0.0);
    EXPECT_EQ(ParseRate("1"), 1.0);
    EXPECT_FALSE(ParseRate("95 %"));
}

TEST(ScanCommand, CsvGoesToItsFileAndNeverOverAFrame)
{
    const TempDir dir;
    const auto frame = Bytes(BallWithTrailer({25, 34, 5}));
    dir.Write("kalun1.bin", frame);
    const auto run = RunKalunFrame({"scan", "kalun1.bin", "--csv", "report.csv"}, dir.Path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ReadText(dir.Path() / "report.csv"), CsvHeader() + "kalun1.bin,25,34,5,25,34,5,0.000,0,agree,,\n");
    EXPECT_EQ(Lines(run.out).at(1).substr(0, 10), "kalun1.bin");  // the table still goes to stdout

    const auto over = RunKalunFrame({"scan", ".", "--csv", "kalun1.bin"}, dir.Path());
    EXPECT_EQ(over.exitCode, ExitBadArguments);
    EXPECT_EQ(over.ErrorLines(), 1) << over.err;
    EXPECT_EQ(ReadText(dir.Path() / "kalun1.bin"), std::string(frame.begin(), frame.end()));
}

}  // namespace
