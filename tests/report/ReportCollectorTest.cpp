/*
 * Drives a ReportCollector with made-up rows and checks what it keeps for a report: columns along
 * the scan, the worst frames of each kind, the disagreements between two rule sets, and
 * histograms. The collector is told the number of frames up front and then gets each row with its
 * index. The summaries of both rule sets and the lists are read after the last row.
 */
#include "ReportCollector.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>

namespace {

// A readable row: `stored` in the trailer, the detector's `cog`, and under
// the other rules `againstCog`.
ScanRow Row(int index, Circle stored, Circle cog, Circle againstCog)
{
    ScanRow row;
    row.file = "kalun" + std::to_string(index) + ".bin";
    row.number = index;
    row.stored = stored;
    row.cog = cog;
    row.comparison = Compare(stored, cog, DefaultTolerance);
    // Both outcomes are compared with the same stored circle, so the two verdicts of a row differ
    // only through `cog` and `againstCog`.
    row.against = RulesOutcome{againstCog, Compare(stored, againstCog, DefaultTolerance), {}, {}};
    return row;
}

// Neither `number` nor `against` is set, as no frame was read to judge.
ScanRow Unreadable(int index)
{
    ScanRow row;
    row.file = "kalun" + std::to_string(index) + ".bin";
    row.error = "cannot read frame " + row.file + ": No such file or directory";
    return row;
}

constexpr Circle Ball{40, 30, 8};
constexpr Circle Empty{};

TEST(ReportCollector, ColumnsStayBoundedAndCoverEachFrameOnce)
{
    // The sizes lie at the small end, at the column limit and at a prime: 10'007 frames cannot be
    // split into several equal columns of more than one frame, so uneven widths are covered too.
    for (const std::size_t frames : {std::size_t{1}, std::size_t{7}, MaxFrameColumns, std::size_t{10'007}}) {
        ReportCollector collected(frames);
        for (std::size_t i = 0; i < frames; ++i)
            collected.Row(i,
                          i % 3 == 0 ? Unreadable(static_cast<int>(i)) : Row(static_cast<int>(i), Ball, Ball, Empty));
        const auto& columns = collected.Columns();
        ASSERT_EQ(columns.size(), std::min(frames, MaxFrameColumns));
        int counted = 0;
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const int inColumn = std::accumulate(columns[c].rules.begin(), columns[c].rules.end(), 0);
            // A column runs from its own first index up to that of the next one; the last ends at
            // the number of frames.
            const std::size_t end = c + 1 < columns.size() ? columns[c + 1].firstIndex : frames;
            // The counts of a column add up to its width only because unreadable frames have a
            // count of their own beside the verdicts. The same must hold for the other rule set,
            // or the two could not be drawn over the same frames.
            EXPECT_EQ(inColumn, static_cast<int>(end - columns[c].firstIndex)) << frames << " frames, column " << c;
            EXPECT_EQ(std::accumulate(columns[c].against.begin(), columns[c].against.end(), 0), inColumn);
            counted += inColumn;
        }
        EXPECT_EQ(counted, static_cast<int>(frames));
        EXPECT_EQ(collected.RulesSummary().frames, static_cast<int>(frames));
        // Every third frame is unreadable, 3336 of the 10'007, yet the list of them stays within
        // its limit.
        EXPECT_LE(collected.Unreadable().size(), MaxListedFrames);
    }
}

TEST(ReportCollector, KeepsTheWorstOfEachKindWorstFirstTiesInScanOrder)
{
    const int frames = 100;
    ReportCollector collected(frames);
    for (int i = 0; i < frames; ++i) {
        // Missed balls of radius 1 + i % 10: ten frames of each radius.
        const Circle stored{40, 30, static_cast<std::uint8_t>(1 + i % 10)};
        collected.Row(static_cast<std::size_t>(i), Row(i, stored, Empty, Empty));
    }
    const std::vector<ThumbnailCandidate> worst = collected.Worst(ThumbnailKind::Missed);
    ASSERT_EQ(worst.size(), ThumbnailsPerKind);
    // Ties keep scan order. For k = 10 the formula gives frame 8 and for k = 11 frame 18, both of
    // radius 1 + 8 = 9.
    for (std::size_t k = 0; k < worst.size(); ++k) {
        // Ten of radius 10 (frames 9, 19, ..., 99), then the first two of radius 9.
        const int expected = k < 10 ? static_cast<int>(9 + 10 * k) : static_cast<int>(8 + 10 * (k - 10));
        EXPECT_EQ(worst[k].row.number, expected) << k;
    }
    // Both rule sets miss every ball alike, so nothing differs and nothing disagrees.
    EXPECT_TRUE(collected.Worst(ThumbnailKind::Differ).empty());
    EXPECT_EQ(collected.DisagreementCount(), 0);
}

TEST(ReportCollector, ListsWhereTheRuleSetsDifferRegressionsFirst)
{
    ReportCollector collected(4);
    collected.Row(0, Row(0, Ball, Ball, Ball));    // both agree
    collected.Row(1, Row(1, Ball, Ball, Empty));   // these rules agree, the others miss
    collected.Row(2, Row(2, Ball, Empty, Ball));   // these rules miss, the others agree
    collected.Row(3, Row(3, Empty, Ball, Empty));  // spurious against both empty
    EXPECT_EQ(collected.DisagreementCount(), 3);
    ASSERT_EQ(collected.Disagreements().size(), 3U);
    // The plain list keeps scan order, so it starts with frame 1; only the pictures below are
    // ranked.
    EXPECT_EQ(collected.Disagreements()[0].number, 1);
    const std::vector<ThumbnailCandidate> worst = collected.Worst(ThumbnailKind::RuleSetsDisagree);
    ASSERT_EQ(worst.size(), 3U);
    // Frame 2, missed by these rules alone, comes first, then the spurious frame 3. Frame 1, where
    // these rules do better, comes last.
    EXPECT_EQ(worst[0].row.number, 2);
    EXPECT_EQ(worst[1].row.number, 3);
    EXPECT_EQ(worst[2].row.number, 1);
    EXPECT_EQ(collected.AgainstSummary().Count(Verdict::Missed), 1);
    EXPECT_EQ(collected.RulesSummary().Count(Verdict::Missed), 1);
    EXPECT_EQ(collected.AgainstSummary().Count(Verdict::BothEmpty), 1);
}

TEST(ReportCollector, HistogramsPutOutliersInTheOuterBins)
{
    ReportCollector collected(3);
    collected.Row(0, Row(0, Ball, Circle{40, 30, 9}, Ball));       // distance 0, CogR - R 1
    collected.Row(1, Row(1, Ball, Circle{60, 30, 8}, Ball));       // distance 20: beyond the last bin
    collected.Row(2, Row(2, Circle{40, 30, 30}, Circle{40, 30, 3}, Ball));  // CogR - R -27
    const auto& errors = collected.CentreErrors();
    // Frames 0 and 2 have their centres on the stored one, despite their radii; frame 1 fills the
    // last bin alone.
    EXPECT_EQ(errors.front(), 2);
    EXPECT_EQ(errors.back(), 1);
    const auto& radii = collected.RadiusDifferences();
    // The bin is the difference plus RadiusDifferenceReach, so 0 falls in the middle and +1 just
    // after it. The -27 of frame 2 is held at the first bin instead of indexing before the array.
    EXPECT_EQ(radii.front(), 1);
    EXPECT_EQ(radii[RadiusDifferenceReach + 1], 1);
    EXPECT_EQ(radii[RadiusDifferenceReach], 1);
}

}  // namespace
