/*
 * Checks the cog command at two levels: direct calls to MakeCogReport, CogLine and CogJsonLine,
 * and whole runs of kalun-frame whose exit code, output and error text are compared. The scenes
 * come from BallWithStoredCircle, written to a temporary folder that also serves as the working
 * folder of the runs, so that short file names appear in the expected lines. The stored circle
 * differs from the detected one in X, Y and R, which lets a swap of the two show up as a failure.
 */
#include "CogCommand.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "Circle.h"
#include "TestFrames.h"
#include "ToolError.h"
#include "ToolRunner.h"

namespace {

using testframes::BallWithStoredCircle;
using testframes::Bytes;
using testframes::TempDir;
using toolrunner::Lines;
using toolrunner::RunKalunFrame;

TEST(CogCommand, ReportsStoredCircleAndDetectorResultOfAFrameFile)
{
    const TempDir dir;
    // The ball covers columns 20 to 30 and rows 30 to 39, so its middle is (20 + 30) / 2 = 25 and
    // (30 + 39) / 2 = 34 in whole numbers, one off the stored 24 and 35 in each direction.
    const auto path = dir.Write("scene.bin", Bytes(BallWithStoredCircle(Circle{24, 35, 6})));
    const CogReport report = MakeCogReport(path.string());
    EXPECT_EQ(report.circle, (Circle{24, 35, 6}));
    EXPECT_EQ(report.cog, (Circle{25, 34, 5}));
    EXPECT_EQ(report.size, FrameBytes);
    EXPECT_EQ(CogLine(report), path.string() + ": circle X 24 Y 35 R 6, cog X 25 Y 34 R 5");
}

TEST(CogCommand, JsonLineHoldsNumbersAndBothCountArrays)
{
    const TempDir dir;
    dir.Write("scene.bin", Bytes(BallWithStoredCircle(Circle{24, 35, 6})));
    const auto run = RunKalunFrame({"cog", "--json", "scene.bin"}, dir.Path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 1U);
    const auto json = nlohmann::json::parse(lines[0]);
    EXPECT_EQ(json["file"], "scene.bin");
    EXPECT_EQ(json["size"], 13827);
    EXPECT_EQ(json["circle"], (nlohmann::json{{"x", 24}, {"y", 35}, {"r", 6}}));
    EXPECT_EQ(json["cog"], (nlohmann::json{{"x", 25}, {"y", 34}, {"r", 5}}));
    // The sizes are asserted before the loops because indexing a const json array past its end is
    // undefined. A column of the ball counts its 10 rows, and a row counts its 11 columns.
    ASSERT_EQ(json["sumX"].size(), std::size_t{FrameWidth});
    ASSERT_EQ(json["sumY"].size(), std::size_t{FrameHeight});
    for (int x = 0; x < FrameWidth; ++x)
        EXPECT_EQ(json["sumX"][x], x >= 20 && x <= 30 ? 10 : 0) << "column " << x;
    for (int y = 0; y < FrameHeight; ++y)
        EXPECT_EQ(json["sumY"][y], y >= 30 && y <= 39 ? 11 : 0) << "row " << y;
}

TEST(CogCommand, FileNameThatIsNotUtf8StillGivesValidJson)
{
    CogReport report;
    report.file = "frame\xff.bin";
    // The parser itself rejects bytes that are not UTF-8, so a raw 0xFF would throw here. The
    // expected bytes EF BF BD are U+FFFD, the replacement character.
    const auto json = nlohmann::json::parse(CogJsonLine(report));
    EXPECT_EQ(json["file"], "frame\xEF\xBF\xBD.bin");
}

TEST(CogCommand, AFailingFileIsReportedAndTheOthersStillPrint)
{
    const TempDir dir;
    dir.Write("a.bin", Bytes(BallWithStoredCircle(Circle{24, 35, 6})));
    dir.Write("b.bin", {});
    // The missing file stands between two readable ones, so the line for b.bin proves that the run
    // went on after the error. An empty file counts as readable and reports zeros.
    const auto run = RunKalunFrame({"cog", "a.bin", "missing.bin", "b.bin"}, dir.Path());
    EXPECT_EQ(run.exitCode, ExitFailure);
    EXPECT_EQ(Lines(run.out), (std::vector<std::string>{"a.bin: circle X 24 Y 35 R 6, cog X 25 Y 34 R 5",
                                                         "b.bin: circle X 0 Y 0 R 0, cog X 0 Y 0 R 0"}));
    EXPECT_EQ(run.err, "kalun-frame: cannot read frame missing.bin: No such file or directory\n");
}

// A name holding ESC or a line break cannot move the cursor or split a line:
// cog's one line per file, info's lines and error lines show it escaped.
TEST(CogCommand, ControlCharactersInNamesAreShownEscaped)
{
    const TempDir dir;
    const std::string name = "a\x1b[31mb\nc.bin";
    dir.Write(name, Bytes(BallWithStoredCircle(Circle{24, 35, 6})));
    const std::string shown = "a\\x1B[31mb\\x0Ac.bin";
    const auto cog = RunKalunFrame({"cog", name, "missing\n.bin"}, dir.Path());
    EXPECT_EQ(cog.out, shown + ": circle X 24 Y 35 R 6, cog X 25 Y 34 R 5\n");
    EXPECT_EQ(cog.err, "kalun-frame: cannot read frame missing\\x0A.bin: No such file or directory\n");
    const auto info = RunKalunFrame({"info", name}, dir.Path());
    EXPECT_EQ(Lines(info.out).front(), "file    " + shown);
}

}  // namespace
