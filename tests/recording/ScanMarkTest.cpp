#include "ScanMark.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Files people rely on (CSV, JSON, the report) read these words; a change here
// is a change of every output.
TEST(ScanMark, OneNameAndKeyPerMarkAndEachMarkOnceBySeriousness)
{
    const std::string_view names[] = {"agree", "differ", "missed", "spurious", "both empty", "error"};
    const std::string_view keys[] = {"agree", "differ", "missed", "spurious", "bothEmpty"};
    for (int mark = 0; mark < MarkCount; ++mark)
        EXPECT_EQ(MarkName(mark), names[mark]);
    for (int v = 0; v < VerdictCount; ++v) {
        EXPECT_EQ(VerdictName(static_cast<Verdict>(v)), names[v]);
        EXPECT_EQ(VerdictKey(static_cast<Verdict>(v)), keys[v]);
    }
    for (int mark = 0; mark < MarkCount; ++mark)
        EXPECT_EQ(std::count(MarksBySeriousness.begin(), MarksBySeriousness.end(), mark), 1) << mark;
    EXPECT_EQ(MarksBySeriousness.front(), ErrorMark);

    ScanRow row;
    row.comparison.verdict = Verdict::Missed;
    EXPECT_EQ(MarkOf(row), static_cast<int>(Verdict::Missed));
    row.error = "cannot read frame kalun1.bin: Is a directory";
    EXPECT_EQ(MarkOf(row), ErrorMark);
}

}  // namespace
