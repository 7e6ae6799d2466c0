/*
 * Checks how colour rules are read from JSON, written back and shown as a table. Most cases go
 * straight to ParseRules with a text and a name that starts each error message; those about the
 * file itself go through ReadRulesFile and real paths in a temporary folder. Writing is checked by
 * exact text and by reading the result again. A refusal must give both no rules and one precise
 * message, so the wording here is part of what is tested.
 */
#include "RulesFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "RulesTable.h"

namespace {

// Has to describe the same boxes and thresholds as DeviceColourRules, with which two tests compare
// it.
constexpr const char* DeviceRulesText =
    R"({"rules": [{"luma": [50, 255], "u": [69, 103], "v": [97, 129]},
                  {"luma": [140, 255], "u": [85, 115], "v": [70, 100]}],
        "busyAbove": 3, "smallestRejectedRadius": 2})";

// Only tests that need real files use this fixture; those that parse text alone do without a
// folder.
class RulesFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test's name together keep tests apart, even when several run at
        // once in one folder for temporary files.
        m_folder = std::filesystem::temp_directory_path() /
                   ("kalun-rules-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    // Returns the full path, which is also what the error messages begin with. The stream is a
    // temporary, so the text is on disk before the path is handed back.
    std::string Write(const std::string& name, const std::string& text) const
    {
        const std::string path = (m_folder / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    std::filesystem::path m_folder;
};

TEST(RulesFile, ReadsTheDeviceRulesAndDefaultsTheThresholds)
{
    const RulesFileResult read = ParseRules(DeviceRulesText, "device.json");
    // Stops the test before the rules are dereferenced, and shows the reason they were refused.
    ASSERT_TRUE(read.Rules) << read.Error;
    EXPECT_EQ(*read.Rules, DeviceColourRules());

    // The keys are given backwards to show that they are matched by name: the box still comes out
    // as luma, U, V. With no thresholds in the text, both take their defaults.
    const RulesFileResult bare = ParseRules(R"({"rules": [{"v": [1, 2], "u": [3, 4], "luma": [5, 6]}]})", "bare");
    ASSERT_TRUE(bare.Rules) << bare.Error;
    EXPECT_EQ(bare.Rules->Boxes, (std::vector<ColourBox>{{{5, 6}, {3, 4}, {1, 2}}}));
    EXPECT_EQ(bare.Rules->BusyAbove, DefaultBusyAbove);
    EXPECT_EQ(bare.Rules->SmallestRejectedRadius, DefaultSmallestRejectedRadius);
}

TEST(RulesFile, WrittenTextReadsBackAsTheSameRules)
{
    EXPECT_EQ(RulesJson(DeviceColourRules()),
              "{\n"
              "  \"rules\": [\n"
              "    {\"luma\": [50, 255], \"u\": [69, 103], \"v\": [97, 129]},\n"
              "    {\"luma\": [140, 255], \"u\": [85, 115], \"v\": [70, 100]}\n"
              "  ],\n"
              "  \"busyAbove\": 3,\n"
              "  \"smallestRejectedRadius\": 2\n"
              "}\n");
    ColourRules rules;
    // Eight boxes are the most a file may hold. The lower bounds run from 0 to 7 * 30 = 210, and
    // each V range is a single value, so ranges with equal ends are covered.
    for (int i = 0; i < 8; ++i) {
        const auto low = static_cast<std::uint8_t>(i * 30);
        rules.Boxes.push_back({{low, 255}, {0, low}, {low, low}});
    }
    // Together with the 255 below, this takes both ends of the range a threshold may have.
    rules.BusyAbove = 0;
    rules.SmallestRejectedRadius = 255;
    const RulesFileResult read = ParseRules(RulesJson(rules), "eight");
    ASSERT_TRUE(read.Rules) << read.Error;
    EXPECT_EQ(*read.Rules, rules);
    // No light range was given to RulesJson, so none may appear on reading.
    EXPECT_FALSE(read.FittedForLight);
}

// The light range the rules were fitted for is kept after the thresholds,
// its numbers as given; files without one read as before.
TEST(RulesFile, KeepsTheLightRangeFittedFor)
{
    // Holds fractions and a negative number, which the whole-number rules for boxes would refuse.
    const LightRange range{0.35, 1.2, -0.25, 0.1};
    const std::string text = RulesJson(DeviceColourRules(), range);
    EXPECT_TRUE(text.ends_with("  \"smallestRejectedRadius\": 2,\n  \"fittedForLight\": [0.35, 1.2, -0.25, 0.1]\n}\n"))
        << text;
    const RulesFileResult read = ParseRules(text, "ranged");
    ASSERT_TRUE(read.Rules) << read.Error;
    EXPECT_EQ(*read.Rules, DeviceColourRules());
    EXPECT_EQ(read.FittedForLight, range);
}

TEST(RulesFile, BadRulesAreRefusedAsAWholeWithTheirProblem)
{
    // A valid rule to build on, so that a case fails for the problem it adds and not for its rule.
    const std::string box = R"({"luma": [50, 255], "u": [69, 103], "v": [97, 129]})";
    std::string nine;
    // One rule over the limit of eight; the comma goes before each rule but the first.
    for (int i = 0; i < 9; ++i)
        nine += (i == 0 ? "" : ",") + box;
    struct Case {
        std::string text;
        std::string error;
    };
    // Each text is paired with its full message. Some pairs guard against quiet acceptance: a key
    // given twice must not let one value win, true must not pass as 1, and 18446744073709551615,
    // the largest unsigned 64-bit number, must be reported as given and not wrap to -1.
    const Case cases[] = {
        {"", "r.json: not JSON: "},
        {"{\"rules\": [", "r.json: not JSON: "},
        {"[" + box + "]", "r.json: the file must hold one JSON object, {\"rules\": [...]}"},
        {"{}", "r.json: no rules: the key \"rules\" is missing"},
        {R"({"rules": []})", "r.json: no rules: \"rules\" is empty"},
        {R"({"rules": {}})", "r.json: \"rules\" must be a list of rules"},
        {R"({"rules": [)" + nine + "]}", "r.json: more than 8 rules (9)"},
        {R"({"rules": [)" + box + R"(], "busy": 3})", "r.json: unknown key \"busy\""},
        {R"({"rules": [{"luma": [0, 1], "u": [0, 1], "v": [0, 1], "y": [0, 1]}]})", "r.json: rule 1: unknown key \"y\""},
        {R"({"rules": [)" + box + R"(, {"luma": [0, 1], "u": [0, 1]}]})", "r.json: rule 2: \"v\" is missing"},
        {R"({"rules": [)" + box + R"(, 7]})",
         R"(r.json: rule 2: must be an object like {"luma": [50, 255], "u": [69, 103], "v": [97, 129]})"},
        {R"({"rules": [{"luma": [50, 256], "u": [0, 1], "v": [0, 1]}]})", "r.json: rule 1: \"luma\" high 256 is outside 0..255"},
        {R"({"rules": [{"luma": [-1, 2], "u": [0, 1], "v": [0, 1]}]})", "r.json: rule 1: \"luma\" low -1 is outside 0..255"},
        {R"({"rules": [{"luma": [0, 1], "u": [2.5, 9], "v": [0, 1]}]})", "r.json: rule 1: \"u\" low must be a whole number, not 2.5"},
        {R"({"rules": [{"luma": [0, 1], "u": [0, 1], "v": [9, 1e30]}]})", "r.json: rule 1: \"v\" high must be a whole number, not 1e+30"},
        {R"({"rules": [{"luma": [0, 1], "u": ["0", 1], "v": [0, 1]}]})", "r.json: rule 1: \"u\" must be two numbers [low, high], not [\"0\",1]"},
        {R"({"rules": [{"luma": [0, 1, 2], "u": [0, 1], "v": [0, 1]}]})", "r.json: rule 1: \"luma\" must be two numbers [low, high], not [0,1,2]"},
        {R"({"rules": [{"luma": 5, "u": [0, 1], "v": [0, 1]}]})", "r.json: rule 1: \"luma\" must be two numbers [low, high], not 5"},
        {R"({"rules": [{"luma": [0, 1], "u": [120, 100], "v": [0, 1]}]})", "r.json: rule 1: \"u\" low 120 is above high 100"},
        {R"({"rules": [)" + box + R"(], "busyAbove": 256})", "r.json: \"busyAbove\" 256 is outside 0..255"},
        {R"({"rules": [)" + box + R"(], "busyAbove": true})", "r.json: \"busyAbove\" must be a whole number, not true"},
        {R"({"rules": [)" + box + R"(], "smallestRejectedRadius": -3})", "r.json: \"smallestRejectedRadius\" -3 is outside 0..255"},
        {R"({"rules": [)" + box + R"(], "busyAbove": 18446744073709551615})", "r.json: \"busyAbove\" 18446744073709551615 is outside 0..255"},
        {R"({"rules": [{"luma": [0, 1], "u": [0, 1], "v": [0, 1], "u": [5, 6]}]})", "r.json: the key \"u\" appears twice in one object"},
        {R"({"rules": [)" + box + R"(], "fittedForLight": [0.5, 2, 0]})", "r.json: \"fittedForLight\" must be four numbers [gainLow, gainHigh, tintLow, tintHigh], not [0.5,2,0]"},
        {R"({"rules": [)" + box + R"(], "fittedForLight": [0.001, 2, 0, 0]})", "r.json: \"fittedForLight\": gains must lie from 0.01 to 100, the low one at most the high one"},
    };
    for (const Case& c : cases) {
        const RulesFileResult read = ParseRules(c.text, "r.json");
        // Nothing is kept from a file with one bad rule, even when the rules before it are good.
        EXPECT_FALSE(read.Rules) << c.text;
        // After this prefix comes the JSON parser's own wording, so only the prefix and the
        // presence of some detail are checked.
        if (c.error.ends_with("not JSON: "))
            EXPECT_TRUE(read.Error.starts_with(c.error) && read.Error.size() > c.error.size()) << read.Error;
        else
            EXPECT_EQ(read.Error, c.error) << c.text;
    }
}

TEST_F(RulesFileTest, ReadsAFileAndRefusesWhatIsNoRulesFile)
{
    const RulesFileResult good = ReadRulesFile(Write("device.json", DeviceRulesText));
    ASSERT_TRUE(good.Rules) << good.Error;
    EXPECT_EQ(*good.Rules, DeviceColourRules());

    // The file has two problems, an empty list and an unknown key. The message names the key, so
    // keys are checked before the list.
    const std::string bad = Write("bad.json", R"({"rules": [], "extra": 1})");
    EXPECT_EQ(ReadRulesFile(bad).Error, bad + ": unknown key \"extra\"");

    const std::string missing = (m_folder / "missing.json").string();
    // The reason is the system's own text for a file that does not exist.
    EXPECT_EQ(ReadRulesFile(missing).Error, missing + ": No such file or directory");
    EXPECT_EQ(ReadRulesFile(m_folder.string()).Error, m_folder.string() + ": it is a folder");

    // A pipe without a writer would wait for ever if it were read.
    const std::string pipe = (m_folder / "pipe").string();
    // Mode 0600 lets the test open the pipe, so a refusal cannot come from missing permission.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_EQ(ReadRulesFile(pipe).Error, pipe + ": it is a pipe");

    // Spaces before an object are valid JSON, so this file of exactly MaxRulesFileBytes is read
    // and parsed, and fails only for its missing key. The next one is a byte longer and is refused
    // for its size.
    const std::string large = Write("large.json", std::string(MaxRulesFileBytes - 2, ' ') + "{}");
    EXPECT_EQ(ReadRulesFile(large).Error, large + ": no rules: the key \"rules\" is missing");
    const std::string tooLarge = Write("too-large.json", std::string(MaxRulesFileBytes - 1, ' ') + "{}");
    EXPECT_EQ(ReadRulesFile(tooLarge).Error, tooLarge + ": larger than 1048576 bytes, too large for a rules file");

    // The length is given because a plain literal would end at the NUL and leave the name "a". The
    // message shows the character as \0 so that the name stays readable.
    EXPECT_EQ(ReadRulesFile(std::string("a\0b", 3)).Error, "a\\0b: the name holds a NUL character");
}

TEST(RulesTable, ShowsEachBoxAndTheThresholds)
{
    ColourRules rules = DeviceColourRules();
    // Ranges from three to seven characters long show that the columns stay aligned whatever the
    // width of their numbers.
    rules.Boxes.push_back({{0, 9}, {128, 128}, {0, 255}});
    rules.BusyAbove = 12;
    EXPECT_EQ(RulesTable(rules),
              "box   luma      U         V\n"
              "1     50-255    69-103    97-129\n"
              "2     140-255   85-115    70-100\n"
              "3     0-9       128-128   0-255\n"
              "busy above: 12 matches in a column or row\n"
              "smallest rejected radius: 2\n");
}

}  // namespace
