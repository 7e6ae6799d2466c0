#include "FrameTally.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScanFrames.h"
#include "TestScanRows.h"

namespace {

using testframes::MeasuredRow;

void ExpectSameSummary(const ScanSummary& a, const ScanSummary& b)
{
    EXPECT_EQ(a.frames, b.frames);
    EXPECT_EQ(a.errors, b.errors);
    EXPECT_EQ(a.verdicts, b.verdicts);
    EXPECT_EQ(a.noBusyRun, b.noBusyRun);
    EXPECT_EQ(a.medianCentreError, b.medianCentreError);
    EXPECT_EQ(a.worstCentreError, b.worstCentreError);
    ASSERT_EQ(a.worstFrames.size(), b.worstFrames.size());
    for (std::size_t at = 0; at < a.worstFrames.size(); ++at) {
        EXPECT_EQ(a.worstFrames[at].file, b.worstFrames[at].file);
        EXPECT_EQ(a.worstFrames[at].centreDistance, b.worstFrames[at].centreDistance);
    }
}

// A frame judged again counts once, with its last row: the summary is the
// one a tally of the frames' last rows gives, whatever was replaced (here
// the worst frame, a readable frame that became unreadable, and back).
TEST(FrameTally, AFrameJudgedAgainCountsOnceWithItsLastRow)
{
    ScanRow unreadable;
    unreadable.file = "f2";
    unreadable.error = "cannot read frame f2: short";
    const std::vector<ScanRow> rows = {
        MeasuredRow("f1", 1, 0), MeasuredRow("f2", 2, 0), MeasuredRow("f3", 6, 0),
        MeasuredRow("f4", 3, 0), MeasuredRow("f5", 0, 0), MeasuredRow("f6", 4, 0),
        MeasuredRow("f7", 5, 0), MeasuredRow("f3", 0, 1), unreadable,
        MeasuredRow("f8", 2, 2), MeasuredRow("f1", 0, 9),
    };
    FrameTally tally;
    std::vector<bool> replaced;
    for (const ScanRow& row : rows)
        replaced.push_back(tally.Add(row));
    EXPECT_EQ(replaced, (std::vector<bool>{false, false, false, false, false, false, false, true, true, false, true}));
    EXPECT_EQ(tally.Frames(), 8U);

    ScanTally lastRows;
    for (const ScanRow& row : {rows[10], unreadable, rows[7], rows[3], rows[4], rows[5], rows[6], rows[9]})
        lastRows.Add(row);
    const ScanSummary summary = tally.Summary();
    EXPECT_EQ(summary.frames, 8);
    EXPECT_EQ(summary.errors, 1);
    ExpectSameSummary(summary, lastRows.Summary());
}

}  // namespace
