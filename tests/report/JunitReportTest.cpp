/*
 * Feeds hand-made scan rows to a JunitReport and looks for exact pieces of the XML it returns.
 * Each test follows the same path: a row is built, handed over with its index, and the whole text
 * is taken once at the end. The pieces searched for pin down how rows are grouped into suites, how
 * verdicts become failures or errors, and how names are escaped.
 */
#include "JunitReport.h"

#include <gtest/gtest.h>

#include <string>

#include "TestText.h"

namespace {

// The comparison is worked out from the two circles, so a test picks a verdict by picking circles:
// equal ones agree, an empty `cog` is a miss, an empty `stored` is spurious.
ScanRow Row(const std::string& file, Circle stored, Circle cog)
{
    ScanRow row;
    row.file = file;
    row.stored = stored;
    row.cog = cog;
    row.comparison = Compare(stored, cog, DefaultTolerance);
    return row;
}

TEST(JunitReport, OneSuitePerFolderWithCountsInAttributes)
{
    JunitReport junit;
    junit.Row(0, Row("a/kalun1.bin", Circle{40, 30, 8}, Circle{40, 30, 8}));  // agree
    junit.Row(1, Row("b/kalun1.bin", Circle{40, 30, 8}, Circle{}));           // missed
    junit.Row(2, Row("a/kalun2.bin", Circle{}, Circle{20, 20, 5}));           // spurious
    // A set `error` is what marks the row as unreadable; its circles and comparison are left at
    // their defaults.
    ScanRow unreadable;
    unreadable.file = "b/kalun2.bin";
    unreadable.error = "cannot read frame b/kalun2.bin: Is a directory";
    junit.Row(3, unreadable);
    const std::string xml = junit.Text();
    EXPECT_TRUE(xml.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuites"));
    // Two failures are the missed and the spurious row; the unreadable one counts as an error and
    // not as a failure as well.
    EXPECT_NE(xml.find("tests=\"4\" failures=\"2\" errors=\"1\" skipped=\"0\">"), std::string::npos);
    EXPECT_NE(xml.find("<testsuite name=\"a\" tests=\"2\" failures=\"1\" errors=\"0\""), std::string::npos);
    EXPECT_NE(xml.find("<testsuite name=\"b\" tests=\"2\" failures=\"1\" errors=\"1\""), std::string::npos);
    EXPECT_EQ(testtext::Occurrences(xml, "<testcase "), 4U);
    EXPECT_NE(xml.find("<failure type=\"missed\" message=\"stored X 40 Y 30 R 8; CogX 0 CogY 0 CogR 0; missed\"/>"),
              std::string::npos);
    EXPECT_NE(xml.find("<error type=\"unreadable\" message=\"cannot read frame b/kalun2.bin: Is a directory\"/>"),
              std::string::npos);
}

// Following judges a rewritten frame again: its case is replaced in place
// and the counts are of frames; a scan keeps every row it was given.
TEST(JunitReport, AFrameJudgedAgainReplacesItsCaseWhenFramesCountOnce)
{
    for (const bool framesOnce : {true, false}) {
        SCOPED_TRACE(framesOnce);
        JunitReport junit(framesOnce);
        // Rows 0 and 2 carry the same file under different indexes, so it is the file that
        // identifies a frame.
        junit.Row(0, Row("a/kalun1.bin", Circle{40, 30, 8}, Circle{}));           // missed
        junit.Row(1, Row("a/kalun2.bin", Circle{40, 30, 8}, Circle{40, 30, 8}));  // agree
        junit.Row(2, Row("a/kalun1.bin", Circle{40, 30, 8}, Circle{40, 30, 8}));  // agree now
        const std::string xml = junit.Text();
        if (framesOnce) {
            EXPECT_NE(xml.find("tests=\"2\" failures=\"0\" errors=\"0\""), std::string::npos) << xml;
            EXPECT_EQ(testtext::Occurrences(xml, "<testcase "), 2U);
            // The new verdict takes the old case's position: appended at the end, kalun1 would
            // come after kalun2.
            EXPECT_LT(xml.find("kalun1.bin"), xml.find("kalun2.bin"));
        } else {
            EXPECT_NE(xml.find("tests=\"3\" failures=\"1\" errors=\"0\""), std::string::npos) << xml;
            EXPECT_EQ(testtext::Occurrences(xml, "<testcase "), 3U);
        }
    }
}

TEST(JunitReport, EscapesAnyFileName)
{
    JunitReport junit;
    // The slash splits the name into suite and case, so both attributes get characters to escape.
    junit.Row(0, Row("d<&\"'>/k\x01\xFF<é>.bin", Circle{40, 30, 8}, Circle{}));
    const std::string xml = junit.Text();
    EXPECT_NE(xml.find("<testsuite name=\"d&lt;&amp;&quot;&#39;&gt;\""), std::string::npos);
    EXPECT_NE(xml.find("<testcase name=\"k\\x01\xEF\xBF\xBD&lt;é&gt;.bin\""), std::string::npos);
    EXPECT_EQ(xml.find('\x01'), std::string::npos);
    EXPECT_EQ(xml.find('\xFF'), std::string::npos);
}

}  // namespace
