#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlotTimeline.h"
#include "RecordingModel.h"

namespace {

inline constexpr int FrameCount = 1000;
inline constexpr int StripWidth = 100;  // ten frames to a pixel column

// A recording of FrameCount frames, all agreeing once scanned except `odd`.
class PlotTimelineTest : public testing::Test {
protected:
    PlotTimelineTest() : m_timeline(m_recording)
    {
        std::vector<FrameSource> frames;
        for (int number = 0; number < FrameCount; ++number)
            frames.push_back({"kalun" + std::to_string(number) + ".bin", number, {}});
        m_recording.SetFrames(std::move(frames));
        m_timeline.resize(StripWidth, m_timeline.sizeHint().height());
    }

    static ScanRow RowOf(Verdict verdict)
    {
        ScanRow row;
        row.comparison.verdict = verdict;
        return row;
    }

    QColor Column(int x) { return m_timeline.grab().toImage().pixelColor(x, m_timeline.height() - 1); }

    RecordingModel m_recording;
    PlotTimeline m_timeline;
};

// Where frames outnumber pixels, one miss among agreeing frames still shows,
// and the pending frames stay pending.
TEST_F(PlotTimelineTest, ColumnShowsTheMostSeriousVerdictOfItsFrames)
{
    EXPECT_EQ(Column(53), RowMarkColour(RowMark::Pending));
    std::vector<ScanRow> rows(FrameCount, RowOf(Verdict::Agree));
    rows[104].error = "unreadable";
    rows[537] = RowOf(Verdict::Differ);
    rows[538] = RowOf(Verdict::Missed);
    std::vector<ListedRow> listed;
    for (const ScanRow& row : rows)
        listed.push_back(ListedRowOf(row));
    const auto half = listed.begin() + FrameCount / 2;
    m_recording.SetRows(0, std::vector<ListedRow>(listed.begin(), half));
    EXPECT_EQ(Column(10), RowMarkColour(RowMark::Unreadable));
    EXPECT_EQ(Column(53), RowMarkColour(RowMark::Pending));

    m_recording.SetRows(FrameCount / 2, std::vector<ListedRow>(half, listed.end()));
    EXPECT_EQ(Column(0), RowMarkColour(RowMark::Agree));
    EXPECT_EQ(Column(53), RowMarkColour(RowMark::Missed));
    EXPECT_EQ(Column(54), RowMarkColour(RowMark::Agree));
    EXPECT_EQ(Column(99), RowMarkColour(RowMark::Agree));

    m_recording.ClearRows();
    EXPECT_EQ(Column(53), RowMarkColour(RowMark::Pending));
}

// Each frame a drag passes is chosen once, and the ends of the strip and
// beyond choose the first and the last frame.
TEST_F(PlotTimelineTest, DragChoosesEachFrameItCrossesOnce)
{
    QSignalSpy chosen(&m_timeline, &PlotTimeline::RowChosen);
    const int y = m_timeline.height() / 2;
    QTest::mousePress(&m_timeline, Qt::LeftButton, Qt::NoModifier, QPoint(-5, y));
    QTest::mouseMove(&m_timeline, QPoint(0, y));
    QTest::mouseMove(&m_timeline, QPoint(50, y));
    QTest::mouseMove(&m_timeline, QPoint(StripWidth + 20, y));
    QTest::mouseRelease(&m_timeline, Qt::LeftButton, Qt::NoModifier, QPoint(StripWidth + 20, y));
    ASSERT_EQ(chosen.size(), 3);
    EXPECT_EQ(chosen[0][0].toInt(), 0);
    EXPECT_EQ(chosen[1][0].toInt(), 500);
    EXPECT_EQ(chosen[2][0].toInt(), FrameCount - 10);

    QTest::mouseClick(&m_timeline, Qt::RightButton, Qt::NoModifier, QPoint(50, y));
    EXPECT_EQ(chosen.size(), 3);
}

}  // namespace
