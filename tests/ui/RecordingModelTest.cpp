#include "RecordingModel.h"

#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <string>
#include <vector>

#include "FrameName.h"

namespace {

FrameSource Listed(const std::string& typed)
{
    const std::string name = FrameFileName(typed);
    return {"/cam/" + name, FrameNumber(name), {}};
}

ScanRow Judged(const std::string& typed, Verdict verdict)
{
    const FrameSource source = Listed(typed);
    ScanRow row;
    row.file = source.path;
    row.number = source.number;
    row.comparison.verdict = verdict;
    return row;
}

// A frame is found by its number as typed, leading zeros and all, among
// names that share a number or whose number fits no int; new frames found
// as soon as they are added, and a frame judged again keeps its one row.
TEST(RecordingModel, FindsEachFrameByItsNumberAsTyped)
{
    RecordingModel model;
    model.SetFrames({Listed("7"), Listed("07"), Listed("10"), Listed("100000000000000000000")});
    model.AddRows({Judged("8", Verdict::Agree), Judged("07", Verdict::Missed), Judged("8", Verdict::Differ)});
    const struct {
        const char* typed;
        int row;
    } cases[] = {
        {"7", 0},  {"07", 1}, {"10", 2}, {"100000000000000000000", 3}, {"8", 4}, {"007", -1},
        {"9", -1}, {"x", -1}, {"", -1},
    };
    for (const auto& [typed, row] : cases)
        EXPECT_EQ(model.RowOfNumberText(QString::fromLatin1(typed)), row) << typed;
    EXPECT_EQ(model.rowCount(), 5);
    EXPECT_EQ(model.NumberText(1), QStringLiteral("07"));
    EXPECT_EQ(model.MarkOf(1), RowMark::Missed);
    EXPECT_EQ(model.MarkOf(4), RowMark::Differ);
    EXPECT_EQ(model.RulesAgreement().frames, 2);
}

// Each verdict's swatch is one icon, the same at every paint of every row,
// so scrolling a long list adds no picture to Qt's cache.
TEST(RecordingModel, RowsOfOneVerdictShareOneSwatch)
{
    RecordingModel model;
    model.SetFrames({Listed("1"), Listed("2"), Listed("3")});
    model.AddRows({Judged("1", Verdict::Agree), Judged("2", Verdict::Agree), Judged("3", Verdict::Missed)});
    const auto swatch = [&](int row) {
        return model.data(model.index(row, RecordingModel::VerdictColumn), Qt::DecorationRole).value<QIcon>();
    };
    EXPECT_EQ(swatch(0).cacheKey(), swatch(1).cacheKey());
    EXPECT_EQ(swatch(0).cacheKey(), swatch(0).cacheKey());
    EXPECT_NE(swatch(0).cacheKey(), swatch(2).cacheKey());
    EXPECT_EQ(swatch(2).pixmap(4, 4).toImage().pixelColor(1, 1), RowMarkColour(RowMark::Missed));
}

}  // namespace
