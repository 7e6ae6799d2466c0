/*
 * Checks the colour boxes, the lookup tables built from them, and the texts that explain a failed
 * bound or unusable rules. The tables keep one bit per box for each sample value, so a triple
 * matches when the same bit is set for its luma, U and V. HoldingBox answers from the boxes
 * themselves and has to agree with the tables on every triple.
 */
#include "ColourRules.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// Runs `check(luma, u, v)` on every triple; stops at the first it rejects.
template <typename Check>
void ForEveryTriple(Check check)
{
    // An int can reach 256 and end the loop, where a std::uint8_t would wrap from 255 to 0.
    for (int luma = 0; luma < 256; ++luma)
        for (int u = 0; u < 256; ++u)
            for (int v = 0; v < 256; ++v)
                if (!check(static_cast<std::uint8_t>(luma), static_cast<std::uint8_t>(u),
                           static_cast<std::uint8_t>(v))) {
                    ADD_FAILURE() << "luma " << luma << ", U " << u << ", V " << v;
                    // ADD_FAILURE lets the test go on, so this return is what limits a wrong rule
                    // to one report.
                    return;
                }
}

ColourRules EightBoxes()
{
    // Eight is the largest number of boxes accepted. Full ranges and single values are among them,
    // and the boxes at index 1 and 2 overlap, so (17, 37, 57) lies in both.
    ColourRules rules;
    rules.Boxes = {{{0, 255}, {0, 0}, {255, 255}},    {{10, 20}, {30, 40}, {50, 60}},
                   {{15, 25}, {35, 45}, {55, 65}},    {{200, 255}, {100, 140}, {0, 90}},
                   {{128, 128}, {128, 128}, {128, 128}}, {{0, 9}, {250, 255}, {0, 255}},
                   {{60, 70}, {0, 255}, {120, 121}},  {{255, 255}, {255, 255}, {0, 0}}};
    return rules;
}

TEST(ColourRules, DeviceRulesAreTheTwoRulesAsWrittenForEveryTriple)
{
    const ColourRules rules = DeviceColourRules();
    const ColourTables tables(rules);
    ASSERT_EQ(rules.Boxes.size(), 2u);
    EXPECT_EQ(rules.BusyAbove, 3);
    EXPECT_EQ(rules.SmallestRejectedRadius, 2);
    ForEveryTriple([&](std::uint8_t luma, std::uint8_t u, std::uint8_t v) {
        const bool lit = luma >= 50 && u >= 69 && u <= 103 && v >= 97 && v <= 129;
        const bool highlight = luma >= 140 && u >= 85 && u <= 115 && v >= 70 && v <= 100;
        return tables.Matches(luma, u, v) == (lit || highlight) &&
               (HoldingBox(rules, luma, u, v) >= 0) == (lit || highlight);
    });
}

// All three samples must fit the same box: at (12, 44, 58) luma fits the box at index 1 but not 2,
// U fits 2 but not 1, and V fits both, so no bit is common to all three.
TEST(ColourRules, EightBoxesEachKeepTheirOwnBit)
{
    const ColourRules rules = EightBoxes();
    const ColourTables tables(rules);
    for (std::size_t box = 0; box < rules.Boxes.size(); ++box)
        for (int value = 0; value < 256; ++value) {
            const auto byte = static_cast<std::uint8_t>(value);
            // A box's index is its bit number, so indexes 0 to 7 just fill a byte.
            const auto bit = static_cast<std::uint8_t>(1u << box);
            ASSERT_EQ((tables.Luma()[byte] & bit) != 0, rules.Boxes[box].Luma.Holds(byte)) << box << " " << value;
            ASSERT_EQ((tables.U()[byte] & bit) != 0, rules.Boxes[box].U.Holds(byte)) << box << " " << value;
            ASSERT_EQ((tables.V()[byte] & bit) != 0, rules.Boxes[box].V.Holds(byte)) << box << " " << value;
        }
    // Boxes 2 and 3 overlap in part: samples of one box and another must not mix.
    EXPECT_FALSE(tables.Matches(12, 44, 58));
    ForEveryTriple([&](std::uint8_t luma, std::uint8_t u, std::uint8_t v) {
        int holding = 0;
        for (const ColourBox& box : rules.Boxes)
            holding += box.Luma.Holds(luma) && box.U.Holds(u) && box.V.Holds(v) ? 1 : 0;
        return tables.Matches(luma, u, v) == (HoldingBox(rules, luma, u, v) >= 0) &&
               tables.BoxesHolding(luma, u, v) == holding;
    });
}

TEST(ColourRules, HoldingBoxNamesTheFirstBoxAndFailingBoundTheFirstBound)
{
    const ColourRules rules = DeviceColourRules();
    // Indexes count from 0, and -1 means that no box holds the triple.
    EXPECT_EQ(HoldingBox(rules, 150, 90, 98), 0);  // both rules hold it
    EXPECT_EQ(HoldingBox(rules, 150, 110, 80), 1);
    EXPECT_EQ(HoldingBox(rules, 49, 80, 110), -1);

    struct Case {
        std::uint8_t luma, u, v;
        std::string expected;
    };
    // Bounds are tried in the order luma, U, V: (30, 200, 0) fails all three but reports luma, and
    // (100, 141, 0) reports U although V fails too.
    const Case cases[] = {
        {50, 69, 97, ""},
        {30, 200, 0, "luma 30 < 50"},
        {100, 141, 0, "U 141 > 103"},
        {100, 68, 110, "U 68 < 69"},
        {255, 103, 130, "V 130 > 129"},
        {255, 103, 96, "V 96 < 97"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FirstFailingBound(rules.Boxes[0], c.luma, c.u, c.v), c.expected) << c.expected;
    // The first device box takes luma up to 255, which no byte exceeds, so the upper luma bound
    // needs a narrower box.
    const ColourBox narrow{{10, 20}, {0, 255}, {0, 255}};
    EXPECT_EQ(FirstFailingBound(narrow, 21, 0, 0), "luma 21 > 20");
}

TEST(ColourRules, ProblemsAreNamed)
{
    // Each change is made to a new copy of the device rules, so the cases cannot affect one
    // another.
    const auto with = [](auto change) {
        ColourRules rules = DeviceColourRules();
        change(rules);
        return RulesProblem(rules);
    };
    EXPECT_EQ(RulesProblem(DeviceColourRules()), "");
    EXPECT_EQ(RulesProblem(EightBoxes()), "");
    EXPECT_EQ(with([](ColourRules& r) { r.Boxes.clear(); }), "no rules");
    EXPECT_EQ(with([](ColourRules& r) { r.Boxes.resize(9); }), "more than 8 rules");
    // Problem texts number the rules from 1, so the box at index 1 is rule 2.
    EXPECT_EQ(with([](ColourRules& r) { r.Boxes[1].Luma = {200, 100}; }), "rule 2: luma 200 > 100 (low above high)");
    EXPECT_EQ(with([](ColourRules& r) { r.Boxes[0].V = {1, 0}; }), "rule 1: V 1 > 0 (low above high)");
    EXPECT_EQ(with([](ColourRules& r) { r.BusyAbove = -1; }), "busyAbove -1 is outside 0..255");
    EXPECT_EQ(with([](ColourRules& r) { r.BusyAbove = 256; }), "busyAbove 256 is outside 0..255");
    EXPECT_EQ(with([](ColourRules& r) { r.SmallestRejectedRadius = 256; }),
              "smallestRejectedRadius 256 is outside 0..255");
    EXPECT_EQ(with([](ColourRules& r) {
                  // Both ends of the range 0..255 are accepted.
                  r.BusyAbove = 0;
                  r.SmallestRejectedRadius = 255;
              }),
              "");
}

}  // namespace
