/*
 * Checks that a rules file reaches the commands that take one: rules show, rules export, cog and
 * evidence. The frame's ball lies outside the device's rules but inside the file's, so a detection
 * proves that the file was used. Rules that cannot be read or are refused must end each command
 * tried here with exit code 2 and no output.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <filesystem>
#include <string>
#include <vector>

#include "ColourRules.h"
#include "EvidenceImage.h"
#include "RulesExport.h"
#include "RulesTable.h"
#include "Rgb.h"
#include "TestFrames.h"
#include "ToolRunner.h"

namespace {

using testframes::Bytes;
using testframes::FrameWithGroups;
using testframes::TempDir;
using toolrunner::ReadText;
using toolrunner::RunKalunFrame;

// A ball whose U of 150 lies outside both device rules, and rules that hold it.
constexpr testframes::Group BlueGroup{150, 100, 110};
constexpr const char* BlueRules = R"({"rules": [{"luma": [50, 255], "u": [140, 160], "v": [100, 120]}]})";
// Refused: rule 1's U range is upside down.
constexpr const char* BadRules = R"({"rules": [{"luma": [50, 255], "u": [120, 100], "v": [100, 120]}]})";

// Gives the characters as bytes for TempDir's Write, with no terminating zero.
std::vector<std::uint8_t> Text(const std::string& text)
{
    return {text.begin(), text.end()};
}

TEST(RulesCommand, ShowPrintsTheTableAndExportWritesTheHeader)
{
    const TempDir dir;
    dir.Write("blue.json", Text(BlueRules));
    // The same box as BlueRules, built by hand in the order luma, U, V, so the expected table and
    // header do not depend on the JSON parser.
    ColourRules blue;
    blue.Boxes = {{{50, 255}, {140, 160}, {100, 120}}};

    const auto show = RunKalunFrame({"rules", "show", "blue.json"}, dir.Path());
    EXPECT_EQ(show.exitCode, 0) << show.err;
    EXPECT_EQ(show.out, RulesTable(blue));

    const auto exported = RunKalunFrame({"rules", "export", "blue.json", "--c", "blue.h"}, dir.Path());
    EXPECT_EQ(exported.exitCode, 0) << exported.err;
    // The header goes to the named file alone; standard output stays empty.
    EXPECT_EQ(exported.out, "");
    EXPECT_EQ(ReadText(dir.Path() / "blue.h"), RulesCHeader(blue, "blue.json"));
}

TEST(RulesCommand, RulesOptionChangesWhatCogAndEvidenceDetect)
{
    const TempDir dir;
    dir.Write("blue.bin", Bytes(FrameWithGroups(30, 39, 10, 15, BlueGroup)));
    dir.Write("blue.json", Text(BlueRules));
    const auto device = RunKalunFrame({"cog", "blue.bin"}, dir.Path());
    EXPECT_EQ(device.out, "blue.bin: circle X 0 Y 0 R 0, cog X 0 Y 0 R 0\n") << device.err;
    const auto tuned = RunKalunFrame({"cog", "blue.bin", "--rules", "blue.json"}, dir.Path());
    // Rows 30 to 39 centre on 34.5, and groups 10 to 15, two pixels each, cover columns 20 to 31
    // and centre on 25.5; the expected 34 and 25 are these without the fraction. The circle stays
    // 0 in both runs, as the rules change only the cog.
    EXPECT_EQ(tuned.out, "blue.bin: circle X 0 Y 0 R 0, cog X 25 Y 34 R 5\n") << tuned.err;

    // The empty string stands for a run without --rules. Each run writes the same evidence.png,
    // which is read back before the next one.
    for (const char* rules : {"", "blue.json"}) {
        std::vector<std::string> arguments{"evidence", "blue.bin", "evidence.png", "--scale", "1"};
        if (*rules != '\0')
            arguments.insert(arguments.end(), {"--rules", rules});
        ASSERT_EQ(RunKalunFrame(arguments, dir.Path()).exitCode, 0);
        // The mark on the ball's centre shows which rules ran.
        const QImage evidence(QString::fromStdString((dir.Path() / "evidence.png").string()));
        // At scale 1 a frame pixel is one image pixel, so the cog found above can be added
        // directly to the corner of the frame area.
        const QColor centre = evidence.pixelColor(EvidenceFrameArea.topLeft() + QPoint(25, 34));
        // Checks both ways at once: the mark must be there with the file's rules and absent with
        // the device's.
        EXPECT_EQ(centre == QColor(MarkColour.Red, MarkColour.Green, MarkColour.Blue), *rules != '\0') << rules;
    }
}

TEST(RulesCommand, BadRulesFileStopsEveryCommandBeforeAnyOutput)
{
    const TempDir dir;
    dir.Write("ball.bin", Bytes(FrameWithGroups(30, 39, 10, 15)));
    dir.Write("bad.json", Text(BadRules));
    const std::vector<std::vector<std::string>> commands = {
        {"cog", "ball.bin", "--rules", "bad.json"},
        {"evidence", "ball.bin", "out.png", "--rules", "bad.json"},
        {"rules", "show", "bad.json"},
        {"rules", "export", "bad.json", "--c", "out.h"},
    };
    for (const auto& command : commands) {
        const auto run = RunKalunFrame(command, dir.Path());
        EXPECT_EQ(run.exitCode, 2) << command[0];
        // The whole message is compared: file, rule counted from 1, the key and both limits.
        EXPECT_EQ(run.err, "kalun-frame: bad.json: rule 1: \"u\" low 120 is above high 100\n") << command[0];
        EXPECT_EQ(run.out, "") << command[0];
    }
    const auto missing = RunKalunFrame({"rules", "show", "missing.json"}, dir.Path());
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_EQ(missing.err, "kalun-frame: missing.json: No such file or directory\n");
    // Checked after the loop, so a file written by any of the commands would be found here.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "out.png"));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "out.h"));
}

}  // namespace
