/*
 * Runs the tool's "rules map" command on synthetic frames and checks its JSON, its terminal
 * tables, its SVG picture and its refusals. The suite writes one set of frames and two rules files
 * to a temporary folder, and each test runs the tool with that folder as its working directory, so
 * the relative names in arguments resolve there. Expected agreement is not hard-coded: the JSON
 * test recomputes it in-process by re-lighting and judging the same frames. Files a test adds stay
 * in the folder for later tests, so inputs are named explicitly and output names differ between
 * tests.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

#include "FrameJudge.h"
#include "FrameList.h"
#include "FrameLoad.h"
#include "LightChange.h"
#include "ReportChecks.h"
#include "RulesFile.h"
#include "SynthScene.h"
#include "TestFrames.h"
#include "ToolRunner.h"

namespace {

using reportchecks::TextBytes;
using testframes::TempDir;
using toolrunner::Lines;
using toolrunner::ReadText;
using toolrunner::RunKalunFrame;

// Also the divisor of each expected agreement. The totals 30, 31 and 60 in the pooling test are
// written out as text and must change with it.
constexpr int MapFrames = 30;

// A lit recording, a rules file fitted for a range and the narrow rules.
class RulesMapCommand : public testing::Test {
protected:
    // Runs once before the first test of the suite, so the frames are generated a single time and
    // the tests must leave them unchanged.
    static void SetUpTestSuite()
    {
        s_dir = std::make_unique<TempDir>();
        std::filesystem::create_directory(s_dir->Path() / "lit");
        SynthOptions options;
        options.lit = true;
        options.kinds = {SceneKind::Ball, SceneKind::NoBall};
        for (int number = 1; number <= MapFrames; ++number)
            s_dir->Write("lit/" + SynthFileName(number), testframes::Bytes(MakeScene(21, number, options).frame));
        s_dir->Write("narrow.json", TextBytes(reportchecks::NarrowRules));
        // Unlike narrow.json this one carries a fitted range, so the tests cover both table
        // titles: the one with a range and "no range recorded".
        s_dir->Write("ranged.json",
                     TextBytes(R"({"rules": [{"luma": [30, 255], "u": [60, 110], "v": [130, 200]}], )"
                               R"("fittedForLight": [0.5, 2, -0.1, 0.1]})"));
    }
    static void TearDownTestSuite() { s_dir.reset(); }
    static const std::filesystem::path& Dir() { return s_dir->Path(); }

    // How many of the recording's frames `rules` agree on, re-lit at `light`.
    static std::size_t AgreeingUnder(const std::string& rulesFile, const LightChange& light)
    {
        // The parsed rules are dereferenced without a check, so rulesFile must name a readable,
        // valid file in the shared folder.
        FrameJudge judge(*ReadRulesFile((Dir() / rulesFile).string()).Rules, DefaultTolerance);
        std::size_t agree = 0;
        for (const FrameSource& source : ListFrameSources({(Dir() / "lit").string()})) {
            // Each frame is loaded afresh and re-lit in memory only; the files keep their own
            // light for the next call.
            FrameData frame = LoadFrameFile(source.path).frame;
            RelightFrame(frame, light);
            agree += CountsAsAgreement(judge.Judge(frame).comparison.verdict) ? 1 : 0;
        }
        return agree;
    }

    static inline std::unique_ptr<TempDir> s_dir;
};

// Each cell is the scan's own judgement of the frames re-lit at its light:
// at the frames' own light exactly what a scan gets.
TEST_F(RulesMapCommand, JsonGivesEveryCellAndTheFramesUsed)
{
    const auto run = RunKalunFrame({"rules", "map", "lit", "--rules", "ranged.json", "--json"}, Dir());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const nlohmann::json map = nlohmann::json::parse(run.out);
    EXPECT_EQ(map["rules"][0]["name"], "ranged.json");
    EXPECT_EQ(map["rules"][0]["fittedForLight"], nlohmann::json::parse("[0.5, 2, -0.1, 0.1]"));
    ASSERT_EQ(map["frames"].size(), static_cast<std::size_t>(MapFrames));
    ASSERT_EQ(map["cells"].size(), 169U);
    EXPECT_EQ(map["cells"][0]["gain"], 0.25);
    EXPECT_EQ(map["cells"][0]["tint"], -0.3);
    // Index 6 * 13 + 6 = 84 is the middle of the 169 cells, 0 to 168, where gain 1 and tint 0
    // leave the light as it was.
    const nlohmann::json& own = map["cells"][6 * 13 + 6];
    EXPECT_EQ(own["gain"], 1.0);
    EXPECT_EQ(own["tint"], 0.0);
    EXPECT_EQ(own["agreement"], static_cast<double>(AgreeingUnder("ranged.json", {1, 0})) / MapFrames);
    // The light is read back from the cell itself, so this check holds whichever of gain and tint
    // varies fastest.
    const nlohmann::json& dim = map["cells"][2 * 13 + 3];
    EXPECT_EQ(dim["agreement"],
              static_cast<double>(AgreeingUnder("ranged.json", {dim["gain"].get<double>(), dim["tint"].get<double>()})) /
                  MapFrames);
}

// The terminal gets one table per set of rules and their difference; the
// picture has both, the difference, the own light and the range fitted for.
TEST_F(RulesMapCommand, TablesAndThePictureShowBothSets)
{
    const auto run = RunKalunFrame(
        {"rules", "map", "lit", "--rules", "ranged.json", "--against", "narrow.json", "--grid", "0.5,2,5,-0.2,0.2,3",
         "--svg", "map.svg"},
        Dir());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> lines = Lines(run.out);
    // One opening line, then three tables of a title, a header and three tint rows: 1 + 3 * 5 =
    // 16. The titles therefore stand at 1, 6 and 11.
    ASSERT_EQ(lines.size(), 1U + 3 * (2 + 3)) << run.out;
    EXPECT_EQ(lines[1], "ranged.json (fitted for gain 0.5 to 2, tint -0.1 to 0.1)");
    // Gains are spaced by equal ratios, not equal steps: from 0.5 to 2 in five values the factor
    // is the square root of 2, giving 0.707, 1 and 1.41 between.
    EXPECT_EQ(lines[2], "tint \\ gain   0.5 0.707     1  1.41     2");
    // Rows 3 to 5 hold the three tints, so row 4 is tint 0, the one that contains the frames' own
    // light.
    EXPECT_NE(lines[4].find("*"), std::string::npos) << lines[4];
    EXPECT_EQ(lines[6], "narrow.json (no range recorded)");
    EXPECT_EQ(lines[11], "difference in points, ranged.json minus narrow.json");
    const std::string svg = ReadText(Dir() / "map.svg");
    EXPECT_TRUE(svg.starts_with("<svg class=\"light-map\" xmlns=\"http://www.w3.org/2000/svg\"")) << svg.substr(0, 80);
    EXPECT_NE(svg.find("ranged.json minus narrow.json (points)"), std::string::npos);
    EXPECT_NE(svg.find("<title>the frames' own light</title>"), std::string::npos);
    EXPECT_NE(svg.find("<title>ranged.json fitted for gain 0.5 to 2, tint -0.1 to 0.1</title>"), std::string::npos);
}

// Frames of two recordings are each re-lit from their own light and pooled,
// and the first line says so; one recording's says nothing of it.
TEST_F(RulesMapCommand, SaysWhenItPoolsRecordings)
{
    const std::string first = "agreement (%) over light relative to the frames' own (* marks it), on ";
    // The second case names a frame already in "lit" again: it is counted twice, 31 in all, yet
    // does not make a second recording. The third uses a separate folder of copies, which does,
    // even though the contents are identical.
    const struct {
        std::vector<std::string> inputs;
        std::string line;
    } cases[] = {
        {{"lit"}, first + "30 of 30 frames evenly spread"},
        {{"lit", "lit/" + SynthFileName(1)}, first + "31 of 31 frames evenly spread"},
        {{"lit", "again"},
         first + "60 of 60 frames evenly spread over 2 recordings, each re-lit from its own light and pooled"},
    };
    std::filesystem::create_directory(Dir() / "again");
    for (int number = 1; number <= MapFrames; ++number)
        std::filesystem::copy_file(Dir() / "lit" / SynthFileName(number), Dir() / "again" / SynthFileName(number),
                                   std::filesystem::copy_options::overwrite_existing);
    for (const auto& map : cases) {
        std::vector<std::string> arguments{"rules", "map"};
        arguments.insert(arguments.end(), map.inputs.begin(), map.inputs.end());
        // A single cell at gain 1 and tint 0 is enough, as only the opening line is checked. Equal
        // ends are accepted here with a count of 1, while the test below expects "1,1,3" to be
        // refused.
        arguments.insert(arguments.end(), {"--rules", "narrow.json", "--grid", "1,1,1,0,0,1"});
        const auto run = RunKalunFrame(arguments, Dir());
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(Lines(run.out).at(0), map.line);
    }
}

TEST_F(RulesMapCommand, BadArgumentsAreOneLineAndWriteNothing)
{
    // In turn: five numbers instead of six, a count of 0, a count of 65, a fractional count, a
    // gain of 0.001, three gains between equal ends, a rules file that does not exist, and
    // --against without --rules. Only the first entry spells out its type, which lets the braced
    // list deduce the rest.
    for (const std::vector<std::string>& bad :
         {std::vector<std::string>{"--rules", "narrow.json", "--grid", "0.25,4,13,-0.3,0.3"},
          {"--rules", "narrow.json", "--grid", "0.25,4,0,-0.3,0.3,13"},
          {"--rules", "narrow.json", "--grid", "0.25,4,65,-0.3,0.3,13"},
          {"--rules", "narrow.json", "--grid", "0.25,4,2.5,-0.3,0.3,13"},
          {"--rules", "narrow.json", "--grid", "0.001,4,13,-0.3,0.3,13"},
          {"--rules", "narrow.json", "--grid", "1,1,3,-0.3,0.3,13"},
          {"--rules", "missing.json"},
          {"--against", "narrow.json"}}) {
        // The picture is requested in every case, so its absence afterwards shows that the refusal
        // came before any writing. The name is shared, so a file left by one case would fail the
        // later ones too.
        std::vector<std::string> arguments{"rules", "map", "lit", "--svg", "bad.svg"};
        arguments.insert(arguments.end(), bad.begin(), bad.end());
        const auto run = RunKalunFrame(arguments, Dir());
        EXPECT_EQ(run.exitCode, 2) << bad.back() << ": " << run.err;
        EXPECT_EQ(run.ErrorLines(), 1) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_FALSE(std::filesystem::exists(Dir() / "bad.svg")) << bad.back();
    }
}

}  // namespace
