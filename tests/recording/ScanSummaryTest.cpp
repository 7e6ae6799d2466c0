/*
 * Feeds a tally rows with known centre errors and checks the summary's counts, rate, median and
 * worst frames, then adds one more row to show that a summary can be taken midway.
 */
#include "ScanSummary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScanFrames.h"
#include "TestScanRows.h"

namespace {

using testframes::MeasuredRow;

TEST(ScanTally, MedianWorstFramesAndRate)
{
    ScanTally tally;
    const int shifts[] = {0, 3, 1, 4, 6, 2, 5};  // centre errors 0..6 px
    for (const int shift : shifts)
        tally.Add(MeasuredRow("f" + std::to_string(shift), shift, 0));
    ScanRow unreadable;
    unreadable.file = "bad";
    unreadable.error = "cannot read frame bad: No such file or directory";
    tally.Add(unreadable);
    ScanSummary summary = tally.Summary();
    EXPECT_EQ(summary.frames, 8);
    EXPECT_EQ(summary.errors, 1);
    EXPECT_EQ(summary.Count(Verdict::Agree), 3);
    EXPECT_EQ(summary.Count(Verdict::Differ), 4);
    // The unreadable frame counts among the 8 frames but not in the rate: 3 agreeing out of 7
    // compared.
    EXPECT_DOUBLE_EQ(*summary.AgreementRate(), 3.0 / 7);
    EXPECT_DOUBLE_EQ(*summary.medianCentreError, 3);
    EXPECT_DOUBLE_EQ(*summary.worstCentreError, 6);
    std::vector<std::string> worst;
    for (const WorstFrame& frame : summary.worstFrames)
        worst.push_back(frame.file);
    // Largest error first, five at most. The list goes by error and not by verdict.
    EXPECT_EQ(worst, (std::vector<std::string>{"f6", "f5", "f4", "f3", "f2"}));

    // The errors are now 0, 1, 2, 3, 3, 4, 5, 6, so the middle two are both 3.
    tally.Add(MeasuredRow("f3 again", 0, 3));  // even count: mean of the two middle errors
    summary = tally.Summary();
    EXPECT_DOUBLE_EQ(*summary.medianCentreError, 3);
    EXPECT_EQ(summary.worstFrames[3].file, "f3");  // a tie keeps the earlier frame

    // With nothing compared there is no rate, rather than a division by zero.
    EXPECT_FALSE(ScanTally().Summary().AgreementRate().has_value());
}

}  // namespace
