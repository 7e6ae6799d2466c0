#include <QAbstractItemModel>
#include <QTableView>

#include "CogResult.h"
#include "TuningWindowFixture.h"

namespace {

// Frames 1..4: agree, both empty, differ (stored elsewhere), missed (nothing to find).
class TuningWindowRecordingTest : public TuningWindowTest {
protected:
    TuningWindowRecordingTest()
    {
        WriteFrame(1, LitBlobFrame());
        WriteFrame(2, FrameData{});
        WriteFrame(3, LitBlobFrame({60, 20, 5}));
        FrameData missed{};
        SetStoredCircle(missed, {40, 40, 6});
        WriteFrame(4, missed);
        Load(1);
        OpenInspect();
        m_list = Find<QTableView>("ListRecording");
    }

    QString Verdict(int row) { return m_list->model()->index(row, 1).data().toString(); }

    bool WaitForScans() { return WaitForText("TextAgreement") && WaitForText("TextDeviceAgreement"); }

    void ClickRow(int row)
    {
        const QRect place = m_list->visualRect(m_list->model()->index(row, 0));
        QTest::mouseClick(m_list->viewport(), Qt::LeftButton, Qt::NoModifier, place.center());
    }

    QTableView* m_list = nullptr;
};

TEST_F(TuningWindowRecordingTest, ListsEveryFrameWithItsVerdictAndTheAgreement)
{
    ASSERT_TRUE(WaitForScans());
    ASSERT_EQ(m_list->model()->rowCount(), 4);
    EXPECT_EQ(Verdict(0), QStringLiteral("agree"));
    EXPECT_EQ(Verdict(1), QStringLiteral("both empty"));
    EXPECT_EQ(Verdict(2), QStringLiteral("differ"));
    EXPECT_EQ(Verdict(3), QStringLiteral("missed"));
    EXPECT_EQ(Text("TextAgreement"), QStringLiteral("50.0 % (2 of 4 frames)"));
    EXPECT_EQ(Text("TextDeviceAgreement"), Text("TextAgreement"));
    EXPECT_EQ(Find<QProgressBar>("ProgressRecording")->value(), 4);

    Find<QCheckBox>("CheckDisagreements")->setChecked(true);
    ASSERT_EQ(m_list->model()->rowCount(), 2);
    EXPECT_EQ(Verdict(0), QStringLiteral("differ"));
    EXPECT_EQ(Verdict(1), QStringLiteral("missed"));
}

TEST_F(TuningWindowRecordingTest, RulesChangeRescansBesideTheDeviceAgreement)
{
    ASSERT_TRUE(WaitForScans());
    auto* plot = Find<PlotUV>("PlotUV");
    const QPoint edge(PlotUV::HighCorner(103, 0).x(), PlotUV::HighCorner(0, 110).y());
    Drag(plot, edge, QPoint(PlotUV::HighCorner(75, 0).x(), edge.y()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Text("TextAgreement") == QStringLiteral("25.0 % (1 of 4 frames)"); },
                                BackgroundTimeoutMs))
        << Text("TextAgreement").toStdString();
    EXPECT_EQ(Verdict(0), QStringLiteral("missed"));
    EXPECT_EQ(Text("TextDeviceAgreement"), QStringLiteral("50.0 % (2 of 4 frames)"));
}

// Choosing a frame loads it in both windows; Up and Down walk the list.
TEST_F(TuningWindowRecordingTest, SelectingAFrameLoadsItInBothWindows)
{
    ASSERT_TRUE(WaitForScans());
    ClickRow(2);
    EXPECT_EQ(MainText("TextFileName")->text(), QStringLiteral("3"));
    EXPECT_EQ(MainText("TextCircleX")->text(), QStringLiteral("60"));
    EXPECT_EQ(Text("TextCircleX"), QStringLiteral("60"));

    QTest::keyClick(m_list, Qt::Key_Down);
    EXPECT_EQ(MainText("TextFileName")->text(), QStringLiteral("4"));
    EXPECT_EQ(Text("TextCircleX"), QStringLiteral("40"));
    QTest::keyClick(m_list, Qt::Key_Up);
    QTest::keyClick(m_list, Qt::Key_Up);
    EXPECT_EQ(MainText("TextFileName")->text(), QStringLiteral("2"));

    // A Load in the main window moves the list's selection along.
    Load(4);
    EXPECT_EQ(m_list->currentIndex().row(), 3);
}

// A target of a colour neither device rule holds: the fit learns it.
TEST_F(TuningWindowTest, FitPutsRulesThatFindTheTargetOnThePlot)
{
    constexpr testframes::Group Target{150, 120, 150};
    const ColourRules truth{{ColourBox{{100, 255}, {140, 160}, {140, 160}}}};
    for (int number = 1; number <= 10; ++number) {
        const int top = 5 + 5 * (number % 6);
        const int group = 4 + 3 * number;
        FrameData frame = testframes::FrameWithGroups(top, top + 9, group, group + 5, Target);
        const CogResult found = CountCog(frame, FrameWidth, FrameHeight, truth);
        ASSERT_TRUE(found.Found());
        SetStoredCircle(frame, {found.CogX, found.CogY, found.CogR});
        WriteFrame(number, frame);
    }
    Load(1);
    ASSERT_TRUE(OpenInspect());
    ASSERT_EQ(Text("TextDeviceCogR"), QStringLiteral("0"));
    ASSERT_TRUE(WaitForText("TextDeviceAgreement"));
    EXPECT_TRUE(Text("TextDeviceAgreement").startsWith(QStringLiteral("0.0 %")));

    Click("CommandFit");
    ASSERT_TRUE(QTest::qWaitFor([&] { return Find<QPushButton>("CommandFit")->isEnabled(); }, BackgroundTimeoutMs));
    EXPECT_TRUE(Text("TextFit").startsWith(QStringLiteral("Fitted"))) << Text("TextFit").toStdString();
    EXPECT_NE(Text("TextCogR"), QStringLiteral("0"));
    EXPECT_EQ(Text("TextCogX"), Text("TextCircleX"));
    ASSERT_TRUE(WaitForText("TextAgreement"));
    EXPECT_TRUE(Text("TextAgreement").startsWith(QStringLiteral("100.0 %"))) << Text("TextAgreement").toStdString();
}

}  // namespace
