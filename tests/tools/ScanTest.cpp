/*
 * Tests the scan command from both ends. The report tests call the formatting functions on
 * hand-made rows, while the command tests run the built program in a temporary folder and judge
 * its exit code, standard output, standard error and the files left behind. Frames come either
 * from a synth run, where the number in a file name leads back to the kind of scene drawn, or from
 * a ball picture whose stored circle is chosen so that the verdict is known beforehand. Rows come
 * out before the summary, so the tests read the summary from the last line.
 */
#include "ScanFrames.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "ScanCommand.h"
#include "ScanReport.h"
#include "SynthScene.h"
#include "TestFrames.h"
#include "TestScanRows.h"
#include "ToolError.h"
#include "ToolRunner.h"

namespace {

using testframes::BallWithStoredCircle;
using testframes::Bytes;
using testframes::MeasuredRow;
using testframes::TempDir;
using toolrunner::Lines;
using toolrunner::ReadText;
using toolrunner::RunKalunFrame;

TEST(ScanReport, FileNamesAreQuotedForCsvAndDefusedForTheTerminal)
{
    // The two zeros leave the measured circle equal to the stored one, 40,30,8, so the distance
    // prints as 0.000 and the radius difference as 0.
    ScanRow row = MeasuredRow("a,\"b\".bin", 0, 0);
    // A comma or a quote in the name would split the field, so the whole name is quoted and its
    // inner quotes are doubled.
    EXPECT_EQ(CsvLine(row), "\"a,\"\"b\"\".bin\",40,30,8,40,30,8,0.000,0,agree,,\n");
    // Control bytes come out as a backslash, an x and two upper-case hex digits, so a file name
    // cannot colour the terminal or break the table's lines. Printable characters such as [31m
    // stay as they are.
    EXPECT_EQ(ShownOnTerminal("x\x1b[31m\n\x7f"), "x\\x1B[31m\\x0A\\x7F");
    // The byte FF cannot occur in UTF-8, which JSON text requires, yet a file name may hold it. It
    // is replaced by U+FFFD, whose UTF-8 bytes are EF BF BD, and the line still parses.
    row.file = "frame\xff.bin";
    EXPECT_EQ(nlohmann::json::parse(JsonLine(row))["file"], "frame\xEF\xBF\xBD.bin");
}

// Rows and summary use cog --json's keys and order, camelCase throughout.
TEST(ScanReport, JsonKeepsTheKeysOfCogJsonInOrder)
{
    // Needs ordered_json: plain nlohmann::json sorts its keys, and the order under test would be
    // lost in parsing.
    const auto keys = [](const nlohmann::ordered_json& object) {
        std::vector<std::string> names;
        for (const auto& item : object.items())
            names.push_back(item.key());
        return names;
    };
    // The 1 moves the measured centre one pixel along x, from 40 to 41, which gives a centre
    // distance of exactly 1.0 below.
    ScanRow row = MeasuredRow("kalun007.bin", 1, 0);
    row.number = 7;
    const auto measured = nlohmann::ordered_json::parse(JsonLine(row));
    EXPECT_EQ(keys(measured), (std::vector<std::string>{"file", "number", "circle", "cog", "verdict", "centreDistance",
                                                        "radiusDifference", "reason", "note"}));
    EXPECT_EQ(measured["cog"], nlohmann::ordered_json::parse(R"({"x": 41, "y": 30, "r": 8})"));
    EXPECT_EQ(measured["centreDistance"], 1.0);

    // A row with an error has nothing measured, so both circles and the differences are left out
    // rather than written as zeros.
    ScanRow unreadable;
    unreadable.file = "gone.bin";
    unreadable.error = "No such file or directory";
    EXPECT_EQ(keys(nlohmann::ordered_json::parse(JsonLine(unreadable))),
              (std::vector<std::string>{"file", "number", "verdict", "error"}));

    // A summary with nothing counted still has its full set of keys, so a reader of the JSON need
    // not test for missing ones.
    const auto summary = nlohmann::ordered_json::parse(JsonSummary(ScanSummary{}, DefaultTolerance))["summary"];
    EXPECT_EQ(keys(summary), (std::vector<std::string>{"frames", "read", "errors", "verdicts", "agreementRate",
                                                       "tolerance", "rejections", "medianCentreError",
                                                       "worstCentreError", "worstFrames"}));
    // The key is bothEmpty, although a row's verdict reads "both empty" with a space.
    EXPECT_TRUE(summary["verdicts"].contains("bothEmpty"));
    EXPECT_EQ(keys(summary["rejections"]), (std::vector<std::string>{"noBusyRun", "shapeCheck", "radiusTooSmall"}));
}

// The frame number in a synthetic file's name.
int NumberOf(const std::string& path)
{
    // Skips the five letters of "kalun"; stoi then reads the digits up to the dot, in base ten
    // despite leading zeros: "kalun007.bin" gives "007.bin" and then 7. A name without digits
    // there makes stoi throw, which fails the test.
    const std::string name = std::filesystem::path(path).filename().string();
    return std::stoi(name.substr(5));
}

// Runs synth and scan one after the other on the same folder and checks the verdicts by kind of
// scene, then checks the summary against counts made from the rows.
TEST(ScanCommand, SynthThenScanGivesTheVerdictsOfTheScenesDrawn)
{
    const TempDir dir;
    ASSERT_EQ(RunKalunFrame({"synth", "frames", "--count", "1000", "--seed", "11"}, dir.Path()).exitCode, 0);
    const auto run = RunKalunFrame({"scan", "frames", "--json"}, dir.Path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto lines = Lines(run.out);
    // 1000 rows and one summary line.
    ASSERT_EQ(lines.size(), 1001U);
    std::map<std::string, std::map<std::string, int>> byKind;  // kind -> verdict -> frames
    std::map<std::string, int> verdicts;
    int previous = 0;
    // Stops one short of the end, since the last line is the summary and has no file to read a
    // number from.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        const auto row = nlohmann::json::parse(lines[i]);
        const int number = NumberOf(row["file"]);
        // Rows must follow the frame numbers. Sorted as text, kalun1000.bin would come before
        // kalun999.bin.
        EXPECT_EQ(number, previous + 1);  // kalun999.bin, then kalun1000.bin
        previous = number;
        const std::string kind(KindName(KindOfFrame(number)));
        std::string verdict = row["verdict"];
        // A flat bar must be turned down by the shape check in particular, so the reason becomes
        // part of the counted key. A bar rejected for another reason lands under a second key and
        // breaks the exact map comparison below.
        if (kind == "flat bar" && verdict == "both empty")
            verdict += std::string(row["reason"]).starts_with("shape check") ? ", shape check" : ", other reason";
        ++byKind[kind][verdict];
        // Counts the verdict as the row has it, without the added reason, because these totals are
        // compared with the summary.
        ++verdicts[row["verdict"]];
    }
    // The kinds add up to the 1000 frames: 500 balls and 100 of each of the other five. Up to five
    // balls may differ from their stored circle.
    EXPECT_GE(byKind["ball"]["agree"], 495) << "of 500 clean balls";
    EXPECT_EQ(byKind["edge ball"]["missed"], 0);
    // Comparing the whole map also rules out a stray frame with some other verdict.
    EXPECT_EQ(byKind["no ball"], (std::map<std::string, int>{{"both empty", 100}}));
    EXPECT_EQ(byKind["flat bar"], (std::map<std::string, int>{{"both empty, shape check", 100}}));
    EXPECT_EQ(byKind["tiny ball"], (std::map<std::string, int>{{"missed", 100}}));
    // Two blobs may be rejected or taken for a ball, and both verdicts pass; the sum of 100 leaves
    // no room for a third.
    EXPECT_EQ(byKind["two blobs"]["both empty"] + byKind["two blobs"]["spurious"], 100);

    const auto summary = nlohmann::json::parse(lines.back())["summary"];
    EXPECT_EQ(summary["frames"], 1000);
    EXPECT_EQ(summary["errors"], 0);
    for (const auto& [verdict, count] : verdicts)
        EXPECT_EQ(summary["verdicts"][verdict == "both empty" ? "bothEmpty" : verdict], count) << verdict;
    // Finding no ball where none is stored counts as agreement too: 500 agreeing and 200 both
    // empty would give 0.7.
    EXPECT_DOUBLE_EQ(summary["agreementRate"], (verdicts["agree"] + verdicts["both empty"]) / 1000.0);
}

// Compares whole outputs byte for byte, so rows that came out in the order the threads finished
// would fail here.
TEST(ScanCommand, ReportsOnAllCoresAreTheBytesOfAOneThreadRun)
{
    const TempDir dir;
    ASSERT_EQ(RunKalunFrame({"synth", "frames", "--count", "300", "--seed", "4", "--decoys"}, dir.Path()).exitCode, 0);
    dir.Write("frames/kalun301.bin", {1, 2, 3});  // a short file's note
    // The three report forms: JSON, CSV on standard output and, with no option, the table.
    for (const std::vector<std::string>& form : {std::vector<std::string>{"--json"}, {"--csv", "-"}, {}}) {
        std::vector<std::string> oneThread{"scan", "frames", "missing", "--threads", "1"};
        oneThread.insert(oneThread.end(), form.begin(), form.end());
        std::vector<std::string> allCores = oneThread;
        // Index 4 is the value after --threads; a new argument placed before it would shift this
        // index.
        allCores[4] = "0";
        std::vector<std::string> fourThreads = oneThread;
        fourThreads[4] = "4";
        const auto expected = RunKalunFrame(oneThread, dir.Path());
        ASSERT_EQ(expected.exitCode, 1) << expected.err;  // "missing" is an error row
        // More than 12000 bytes must come out, so that two nearly empty outputs cannot pass as
        // equal.
        EXPECT_GT(expected.out.size(), 300U * 40);
        for (const auto& arguments : {allCores, fourThreads}) {
            const auto run = RunKalunFrame(arguments, dir.Path());
            EXPECT_EQ(run.exitCode, expected.exitCode);
            EXPECT_EQ(run.out, expected.out) << arguments[4] << " threads";
            EXPECT_EQ(run.err, expected.err);
        }
    }
}

// Draws balls in a colour of its own and scans them with and without a matching rules file, then
// checks that unusable rules are refused early.
TEST(ScanCommand, RulesFileDecidesWhatMatchesAndABadOneStopsTheRunBeforeAnyOutput)
{
    const TempDir dir;
    ASSERT_EQ(RunKalunFrame({"synth", "frames", "--count", "60", "--seed", "2", "--target-u", "200", "--target-v", "200",
                             "--decoys", "--kinds", "ball,no-ball"},
                            dir.Path())
                  .exitCode,
              0);
    // The box spans 8 either side of the 200 given to synth for u and v, and takes every luma.
    const std::string box = R"({"rules": [{"luma": [0, 255], "u": [192, 208], "v": [192, 208]}]})";
    dir.Write("target.json", std::vector<std::uint8_t>(box.begin(), box.end()));
    // Runs one scan and returns the agreement rate from its last line, or -1.0, which no rate can
    // be, when nothing was printed.
    const auto agreement = [&dir](std::vector<std::string> arguments) {
        const auto run = RunKalunFrame(arguments, dir.Path());
        EXPECT_EQ(run.exitCode, 0) << run.err;
        const auto lines = Lines(run.out);
        return lines.empty() ? -1.0 : nlohmann::json::parse(lines.back())["summary"]["agreementRate"].get<double>();
    };
    EXPECT_LT(agreement({"scan", "frames", "--json"}), 0.2);  // only the frames without a ball
    EXPECT_GE(agreement({"scan", "frames", "--json", "--rules", "target.json"}), 0.95);

    // Well-formed JSON, but with no rule in it; it has to be refused just like a file that does
    // not exist.
    const std::string empty = R"({"rules": []})";
    dir.Write("empty.json", std::vector<std::uint8_t>(empty.begin(), empty.end()));
    for (const char* rules : {"empty.json", "missing.json"}) {
        const auto run = RunKalunFrame({"scan", "frames", "--rules", rules, "--csv", "report.csv"}, dir.Path());
        EXPECT_EQ(run.exitCode, ExitBadArguments) << rules;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.ErrorLines(), 1) << run.err;
        EXPECT_NE(run.err.find(rules), std::string::npos) << run.err;
        // The rules must be read before the report is opened, or a refused run would leave an
        // empty report.csv.
        EXPECT_FALSE(std::filesystem::exists(dir.Path() / "report.csv"));
    }
}

// Mixes a good frame, a folder named like a frame, a short file and a missing path, and expects a
// row for each of them.
TEST(ScanCommand, UnreadableFramesAreCountedAndTheRunGoesOn)
{
    const TempDir dir;
    dir.Write("kalun1.bin", Bytes(BallWithStoredCircle({25, 34, 5})));
    std::filesystem::create_directory(dir.Path() / "kalun2.bin");
    // Cut after the image bytes, the file loses its stored circle. That reads as zeros, meaning no
    // ball, while the ball in the picture is still found: hence the spurious verdict.
    dir.Write("kalun3.bin", Bytes(BallWithStoredCircle({25, 34, 5}), ImageBytes));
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
    dir.Write("kalun1.bin", Bytes(BallWithStoredCircle({25, 34, 5})));
    // Off by one in y and in the radius, which the default tolerance still accepts as agreement.
    dir.Write("kalun2.bin", Bytes(BallWithStoredCircle({25, 35, 6})));
    dir.Write("kalun3.bin", Bytes(BallWithStoredCircle({60, 20, 5})));
    dir.Write("kalun4.bin", Bytes(BallWithStoredCircle({0, 0, 0})));  // 2 of 4 agree
    // The rate equals the limit here, and that passes: the run fails when the rate is below it.
    EXPECT_EQ(RunKalunFrame({"scan", ".", "--fail-over", "0.5"}, dir.Path()).exitCode, ExitSuccess);
    // The same option takes a fraction or a percentage, and the message repeats it as typed.
    const auto below = RunKalunFrame({"scan", ".", "--fail-over", "60%"}, dir.Path());
    EXPECT_EQ(below.exitCode, ExitBelowAgreement);
    EXPECT_EQ(below.err, "kalun-frame: agreement 50.0% is below --fail-over 60%\n");
    // Includes values just past a limit, such as 257 threads, and --json with --csv -, which both
    // claim standard output.
    const std::vector<std::vector<std::string>> badOptions{
        {"--fail-over", "abc"}, {"--fail-over", "1.5"},   {"--fail-over", "-0.1"},   {"--fail-over", "nan"},
        {"--fail-over", ""},    {"--tolerance", "-1"},    {"--tolerance", "nan"},    {"--json", "--csv", "-"},
        {"--threads", "-1"},    {"--threads", "257"},     {"--threads", "x"},
    };
    for (const auto& options : badOptions) {
        std::vector<std::string> arguments{"scan", "."};
        arguments.insert(arguments.end(), options.begin(), options.end());
        const auto run = RunKalunFrame(arguments, dir.Path());
        EXPECT_EQ(run.exitCode, ExitBadArguments) << options.front() << " " << options.back();
        EXPECT_EQ(run.ErrorLines(), 1) << run.err;
        EXPECT_EQ(run.out, "") << options.front() << " " << options.back();
    }
    // Nothing read leaves no rate to judge: one line says so, with --fail-over too.
    std::filesystem::create_directory(dir.Path() / "empty");
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"scan", "empty"}, {"scan", "empty", "--fail-over", "90%"}}) {
        const auto run = RunKalunFrame(arguments, dir.Path());
        EXPECT_EQ(run.exitCode, ExitFailure);
        EXPECT_EQ(run.err, "kalun-frame: no frame read (see the error rows)\n");
    }
    // Both ends of the range, 0 and 1, are accepted, but a space before the percent sign is not.
    EXPECT_EQ(ParseRate("95%"), 0.95);
    EXPECT_EQ(ParseRate("0"), 0.0);
    EXPECT_EQ(ParseRate("1"), 1.0);
    EXPECT_FALSE(ParseRate("95 %"));
}

TEST(ScanCommand, CsvGoesToItsFileAndNeverOverAFrame)
{
    const TempDir dir;
    // Kept in memory to prove at the end that the frame on disk is unchanged.
    const auto frame = Bytes(BallWithStoredCircle({25, 34, 5}));
    dir.Write("kalun1.bin", frame);
    const auto run = RunKalunFrame({"scan", "kalun1.bin", "--csv", "report.csv"}, dir.Path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ReadText(dir.Path() / "report.csv"), CsvHeader() + "kalun1.bin,25,34,5,25,34,5,0.000,0,agree,,\n");
    EXPECT_EQ(Lines(run.out).at(1).substr(0, 10), "kalun1.bin");  // the table still goes to stdout

    // The scan reaches the frame through the folder while --csv names it directly, so the clash
    // must be found although the two are given differently. Opening the report before that check
    // would already have emptied the frame.
    const auto over = RunKalunFrame({"scan", ".", "--csv", "kalun1.bin"}, dir.Path());
    EXPECT_EQ(over.exitCode, ExitBadArguments);
    EXPECT_EQ(over.ErrorLines(), 1) << over.err;
    EXPECT_EQ(ReadText(dir.Path() / "kalun1.bin"), std::string(frame.begin(), frame.end()));
}

}  // namespace
