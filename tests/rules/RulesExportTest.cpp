/*
 * Checks the C header made from colour rules, first by behaviour and then by wording. The
 * behaviour test writes the header and a small C program to a folder, compiles them with gcc, runs
 * the result and compares its answer for each colour triple with HoldingBox. The wording test
 * looks for the comments, guards, thresholds and table starts that a reader of the header relies
 * on.
 */
#include "RulesExport.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// 16,777,216, one byte for each triple in the dump, and small enough for a 32-bit int to hold the
// product.
constexpr std::size_t Triples = 256 * 256 * 256;

// Several boxes, overlapping in part, so that a sample's bits of one box
// mixing with another's would show.
ColourRules SeveralBoxes()
{
    ColourRules rules;
    rules.Boxes = {{{50, 255}, {69, 103}, {97, 129}},
                   {{140, 255}, {85, 115}, {70, 100}},
                   {{0, 40}, {200, 255}, {0, 30}},
                   {{30, 60}, {180, 220}, {20, 50}},
                   {{255, 255}, {0, 0}, {128, 128}}};
    rules.BusyAbove = 5;
    rules.SmallestRejectedRadius = 3;
    return rules;
}

// Dumps KALUN_MATCHES over every triple, luma slowest, V fastest, one byte each.
constexpr const char* DumpProgram = R"(#include <stdio.h>
#include "rules.h"

int main(int argc, char **argv)
{
    static unsigned char row[256];
    FILE *out;
    int l, u, v;
    if (argc != 2)
        return 2;
    out = fopen(argv[1], "wb");
    if (out == NULL)
        return 3;
    for (l = 0; l < 256; ++l)
        for (u = 0; u < 256; ++u) {
            for (v = 0; v < 256; ++v)
                row[v] = (unsigned char)(KALUN_MATCHES(l, u, v) ? 1 : 0);
            if (fwrite(row, 1, sizeof row, out) != sizeof row)
                return 4;
        }
    return fclose(out) == 0 ? 0 : 5;
}
)";

class RulesExportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test runs at the same time out of each other's folders.
        m_folder = std::filesystem::temp_directory_path() / ("kalun-export-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    std::filesystem::path m_folder;
};

TEST_F(RulesExportTest, HeaderCompilesAsC89AndMatchesTheRulesOnEveryTriple)
{
    const ColourRules rules = SeveralBoxes();
    // A name that would end the comment, start a trigraph or continue the line if copied as it is.
    std::ofstream(m_folder / "rules.h") << RulesCHeader(rules, "tuned */ ?\?/\nrules.json\\");
    std::ofstream(m_folder / "dump.c") << DumpProgram;
    const std::string folder = m_folder.string();
    // With -Werror and -pedantic, even a warning about the header fails the test. The messages go
    // to a file so that the assertion can show them.
    const std::string compile = "gcc -std=c89 -pedantic -Wall -Wextra -Werror -o '" + folder + "/dump' '" + folder +
                                "/dump.c' 2> '" + folder + "/gcc.log'";
    ASSERT_EQ(std::system(compile.c_str()), 0) << std::ifstream(m_folder / "gcc.log").rdbuf();
    const std::string run = "'" + folder + "/dump' '" + folder + "/matches'";
    // Each failing step of the dump program has its own exit status, and any of them ends the test
    // before the file is read.
    ASSERT_EQ(std::system(run.c_str()), 0);

    std::ifstream dumped(m_folder / "matches", std::ios::binary);
    const std::vector<char> matches{std::istreambuf_iterator<char>(dumped), std::istreambuf_iterator<char>()};
    // The loops below index without a check, so a short dump has to end the test here.
    ASSERT_EQ(matches.size(), Triples);
    // `at` follows the order of the dump and equals luma * 65536 + U * 256 + V: the triple (1, 2,
    // 3) is byte 66051.
    std::size_t at = 0;
    for (int luma = 0; luma < 256; ++luma)
        for (int u = 0; u < 256; ++u)
            for (int v = 0; v < 256; ++v, ++at) {
                // HoldingBox gives a negative number when no box holds the triple. Only whether
                // one holds is compared, as the macro does not tell which.
                const bool held = HoldingBox(rules, static_cast<std::uint8_t>(luma), static_cast<std::uint8_t>(u),
                                             static_cast<std::uint8_t>(v)) >= 0;
                ASSERT_EQ(matches[at] != 0, held) << "luma " << luma << ", U " << u << ", V " << v;
            }
}

TEST(RulesExport, HeaderNamesTheFileAndItsBoxes)
{
    const std::string header = RulesCHeader(SeveralBoxes(), "tuned.json");
    // The luma table starts with 0x04 because luma 0 and 1 lie in the third box alone, 0-40, and
    // the third box is bit 2.
    for (const char* expected :
         {"exported from tuned.json.\n", " * Box 1 (bit 0): luma 50-255, U 69-103, V 97-129\n",
          " * Box 5 (bit 4): luma 255-255, U 0-0, V 128-128\n", "#ifndef KALUN_RULES_H\n#define KALUN_RULES_H\n",
          "#define KALUN_BUSY_ABOVE 5\n", "#define KALUN_SMALLEST_REJECTED_RADIUS 3\n",
          "static const unsigned char KalunLumaRules[256] = {\n    0x04, 0x04,",
          "static const unsigned char KalunURules[256] = {\n", "static const unsigned char KalunVRules[256] = {\n",
          "#endif /* KALUN_RULES_H */\n"})
        EXPECT_NE(header.find(expected), std::string::npos) << expected;
    // Star, question mark, backslash and newline each become one underscore. The slash may stay,
    // since without the star it cannot end the comment.
    EXPECT_NE(RulesCHeader(SeveralBoxes(), "a*/b?\\c\n").find("exported from a_/b__c_.\n"), std::string::npos);
}

}  // namespace
