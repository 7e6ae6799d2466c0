/*
 * Checks the search that turns a colour histogram into boxes, and the sums over blocks of cells. A
 * painted frame with a target inside the circle and a similar decoy outside it becomes a
 * histogram, which GrowBoxes and CandidateRules turn into boxes or whole rules. The tests judge
 * the results by the colours they hold, after ToColourBox has turned cell indices into colour
 * levels. CellSums is compared with a plain loop over the cells.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>

#include "BoxSearch.h"
#include "CellSums.h"
#include "TestFrames.h"

namespace {

// The fields run U, luma, V, so the target has U 60, luma 120 and V 60.
constexpr testframes::Group Background{150, 100, 140};
constexpr testframes::Group Target{60, 120, 60};
constexpr testframes::Group Decoy{78, 120, 60};  // the target's U moved by 18

// A square of target colour (columns 20..39, rows 20..39) inside the stored
// circle, and a decoy square of a nearby colour outside it.
ColourHistogram TargetAndDecoy()
{
    FrameData frame{};
    testframes::FillGroups(frame, 0, FrameHeight - 1, 0, FrameWidth / 2 - 1, Background);
    testframes::FillGroups(frame, 20, 39, 10, 19, Target);
    testframes::FillGroups(frame, 50, 65, 30, 40, Decoy);
    ColourHistogram histogram;
    // The radius of 15 takes in the whole square, whose farthest corner is about 14.1 from the
    // centre. It also takes in some 300 pixels of background, so the search has to cope with
    // target counts that are not all target colour.
    histogram.AddFrame(frame, Circle{30, 30, 15});
    return histogram;
}

bool AnyHolds(const std::vector<CellBox>& boxes, testframes::Group colour)
{
    return std::any_of(boxes.begin(), boxes.end(),
                       [&](const CellBox& box) { return ToColourBox(box).Holds(colour.luma, colour.u, colour.v); });
}

TEST(GrowBoxes, TakesTheTargetAndLeavesTheDecoyWithAMargin)
{
    const ColourHistogram histogram = TargetAndDecoy();
    for (const double weight : {1.0, 4.0, 64.0}) {
        const std::vector<CellBox> boxes = GrowBoxes(histogram, 2, weight);
        ASSERT_FALSE(boxes.empty());
        EXPECT_TRUE(ToColourBox(boxes.front()).Holds(Target.luma, Target.u, Target.v)) << weight;
        EXPECT_FALSE(AnyHolds(boxes, Decoy)) << weight;
        EXPECT_FALSE(AnyHolds(boxes, Background)) << weight;
        // The gap between target and decoy is split, not hugged on one side.
        const ColourRange u = ToColourBox(boxes.front()).U;
        // Chroma cells are 4 levels wide, so High ends on 63, 67, 71 and so on. Between U 60 and
        // 78 these limits admit 67 and 71; 63 would hug the target and 75 the decoy.
        EXPECT_GE(u.High, 66) << weight;
        EXPECT_LE(u.High, 73) << weight;
    }
}

TEST(GrowBoxes, FindsNothingWithoutTarget)
{
    ColourHistogram histogram;
    // A circle of radius 0 holds no pixels, so the whole frame counts as background.
    histogram.AddFrame(testframes::CountingFrame(), Circle{});
    EXPECT_TRUE(GrowBoxes(histogram, 3, 1).empty());
    EXPECT_TRUE(CandidateRules(histogram, 3).empty());
}

TEST(CandidateRules, AreValidDistinctAndWithinTheBoxLimit)
{
    const ColourHistogram histogram = TargetAndDecoy();
    for (const std::size_t maxBoxes : {std::size_t{1}, std::size_t{3}, MaxColourBoxes}) {
        const std::vector<ColourRules> candidates = CandidateRules(histogram, maxBoxes);
        ASSERT_FALSE(candidates.empty());
        for (std::size_t i = 0; i < candidates.size(); ++i) {
            EXPECT_EQ(RulesProblem(candidates[i]), "");
            EXPECT_LE(candidates[i].Boxes.size(), maxBoxes);
            // The search chooses boxes only; these two settings must come out at their defaults.
            EXPECT_EQ(candidates[i].BusyAbove, DefaultBusyAbove);
            EXPECT_EQ(candidates[i].SmallestRejectedRadius, DefaultSmallestRejectedRadius);
            for (std::size_t j = 0; j < i; ++j)
                EXPECT_NE(candidates[i], candidates[j]);
        }
    }
}

TEST(CellSums, SumsEveryBoxExactly)
{
    std::mt19937_64 random(7);
    std::vector<std::uint64_t> counts(CellCount);
    for (std::uint64_t& count : counts)
        count = random() % 1000;
    const CellSums sums(counts);
    // The extremes come first: the whole space, a single cell, and a line along V at the top luma
    // and U. Bounds are inclusive.
    std::vector<CellBox> boxes = {CellBox{{0, 0, 0}, {LumaCells - 1, ChromaCells - 1, ChromaCells - 1}},
                                  CellBox{{5, 6, 7}, {5, 6, 7}}, CellBox{{31, 63, 0}, {31, 63, 63}}};
    for (int i = 0; i < 20; ++i) {
        CellBox box;
        for (int axis = 0; axis < CellAxes; ++axis) {
            const int a = static_cast<int>(random() % CellsOnAxis[axis]);
            const int b = static_cast<int>(random() % CellsOnAxis[axis]);
            // Ordering the two draws keeps low from passing high; equal draws give a box one cell
            // thick.
            box.low[axis] = std::min(a, b);
            box.high[axis] = std::max(a, b);
        }
        boxes.push_back(box);
    }
    for (const CellBox& box : boxes) {
        std::uint64_t expected = 0;
        for (int l = box.low[LumaAxis]; l <= box.high[LumaAxis]; ++l)
            for (int u = box.low[UAxis]; u <= box.high[UAxis]; ++u)
                for (int v = box.low[VAxis]; v <= box.high[VAxis]; ++v)
                    expected += counts[CellAt(l, u, v)];
        EXPECT_EQ(sums.Sum(box), expected);
    }
}

}  // namespace
