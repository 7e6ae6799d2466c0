#include <QAbstractItemModel>
#include <QDoubleSpinBox>
#include <QMessageBox>
#include <QProgressBar>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTableView>

#include "CountCog.h"
#include "ListThenScanFeed.h"
#include "PlotTimeline.h"
#include "RecordingModel.h"
#include "TuningWindowFixture.h"

namespace {

class TuningWindowRecordingTest : public TuningWindowTest {
protected:
    TuningWindowRecordingTest()
    {
        WriteOneFramePerVerdict();
        Load(1);
        OpenTuning();
        m_list = Find<QTableView>("ListRecording");
        m_timeline = Find<PlotTimeline>("PlotTimeline");
    }

    QString Verdict(int row) { return m_list->model()->index(row, 1).data().toString(); }

    bool WaitForScans() { return WaitForText("TextAgreement") && WaitForText("TextDeviceAgreement"); }

    void ClickRow(int row)
    {
        const QRect place = m_list->visualRect(m_list->model()->index(row, 0));
        QTest::mouseClick(m_list->viewport(), Qt::LeftButton, Qt::NoModifier, place.center());
        WaitForMainLoad();
    }

    // The middle of the timeline's columns for frame `row` of four.
    QPoint TimelinePlace(int row) const
    {
        return {(2 * row + 1) * m_timeline->width() / 8, m_timeline->height() - 2};
    }

    // The verdict colours along the timeline as it is drawn now.
    std::vector<QColor> TimelineColours() const
    {
        const QImage drawn = m_timeline->grab().toImage();
        std::vector<QColor> colours;
        for (int row = 0; row < 4; ++row)
            colours.push_back(drawn.pixelColor(TimelinePlace(row)));
        return colours;
    }

    QTableView* m_list = nullptr;
    PlotTimeline* m_timeline = nullptr;
};

const std::vector<QColor> DeviceVerdictColours{RowMarkColour(RowMark::Agree), RowMarkColour(RowMark::BothEmpty),
                                               RowMarkColour(RowMark::Differ), RowMarkColour(RowMark::Missed)};

TEST_F(TuningWindowRecordingTest, ListsEveryFrameWithItsVerdictAndTheAgreement)
{
    ASSERT_TRUE(WaitForScans());
    ASSERT_EQ(m_list->model()->rowCount(), 4);
    EXPECT_EQ(Verdict(0), QStringLiteral("agree"));
    EXPECT_EQ(Verdict(1), QStringLiteral("both empty"));
    EXPECT_EQ(Verdict(2), QStringLiteral("differ"));
    EXPECT_EQ(Verdict(3), QStringLiteral("missed"));
    EXPECT_EQ(Text("TextAgreement"), QStringLiteral("50.0% (2 of 4 frames)"));
    EXPECT_EQ(Text("TextDeviceAgreement"), Text("TextAgreement"));
    EXPECT_EQ(Find<QProgressBar>("ProgressRecording")->value(), 4);

    Find<QCheckBox>("CheckDisagreements")->setChecked(true);
    ASSERT_EQ(m_list->model()->rowCount(), 2);
    EXPECT_EQ(Verdict(0), QStringLiteral("differ"));
    EXPECT_EQ(Verdict(1), QStringLiteral("missed"));
}

// A listing that finds the frames already listed gives the bar back to the
// verdicts' progress, not to its count of the entries read.
TEST_F(TuningWindowRecordingTest, ListingTheSameFramesAgainLeavesTheBarAsItWas)
{
    ASSERT_TRUE(WaitForScans());
    auto* feed = m_tuning->findChild<ListThenScanFeed*>();
    ASSERT_NE(feed, nullptr);
    QSignalSpy listing(feed, &RecordingFeed::Listing);
    QSignalSpy progress(feed, &RecordingFeed::Progress);
    // A frame the list lacks: the folder is listed again, and gives the same frames.
    m_tuning->ShowFrame(FrameData{}, QStringLiteral("9"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !listing.isEmpty() && !progress.isEmpty(); }, BackgroundTimeoutMs));
    const auto* bar = Find<QProgressBar>("ProgressRecording");
    EXPECT_EQ(bar->value(), 4);
    EXPECT_EQ(bar->text(), QStringLiteral("100%"));
}

TEST_F(TuningWindowRecordingTest, RulesChangeRescansBesideTheDeviceAgreement)
{
    ASSERT_TRUE(WaitForScans());
    auto* plot = Find<PlotUV>("PlotUV");
    const QPoint edge(plot->HighCorner(103, 0).x(), plot->HighCorner(0, 110).y());
    Drag(plot, edge, QPoint(plot->HighCorner(75, 0).x(), edge.y()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Text("TextAgreement") == QStringLiteral("25.0% (1 of 4 frames)"); },
                                BackgroundTimeoutMs))
        << Text("TextAgreement").toStdString();
    EXPECT_EQ(Verdict(0), QStringLiteral("missed"));
    EXPECT_EQ(Text("TextDeviceAgreement"), QStringLiteral("50.0% (2 of 4 frames)"));
    EXPECT_EQ(TimelineColours().front(), RowMarkColour(RowMark::Missed));
}

// One mark per frame in its verdict's colour, drawn as the scan delivers
// them; the frame shown has its tab above.
TEST_F(TuningWindowRecordingTest, TimelineShowsEveryVerdictAndTheFrameShown)
{
    ASSERT_TRUE(WaitForScans());
    EXPECT_EQ(TimelineColours(), DeviceVerdictColours);
    EXPECT_EQ(m_timeline->CurrentRow(), 0);
    const QImage drawn = m_timeline->grab().toImage();
    EXPECT_NE(drawn.pixelColor(TimelinePlace(0).x(), 1), drawn.pixelColor(TimelinePlace(2).x(), 1));

    Load(3);
    EXPECT_EQ(m_timeline->CurrentRow(), 2);
}

// A press on the timeline chooses a frame as a row of the list does; a drag
// walks the frames and the list follows.
TEST_F(TuningWindowRecordingTest, TimelinePressAndDragLoadFrames)
{
    ASSERT_TRUE(WaitForScans());
    QTest::mouseClick(m_timeline, Qt::LeftButton, Qt::NoModifier, TimelinePlace(2));
    WaitForMainLoad();
    EXPECT_EQ(MainText("TextFileName")->text(), QStringLiteral("3"));
    EXPECT_EQ(Text("TextCircleX"), QStringLiteral("60"));
    EXPECT_EQ(m_list->currentIndex().row(), 2);
    EXPECT_EQ(m_timeline->CurrentRow(), 2);

    Drag(m_timeline, TimelinePlace(0), TimelinePlace(3));
    WaitForMainLoad();
    EXPECT_EQ(MainText("TextFileName")->text(), QStringLiteral("4"));
    EXPECT_EQ(Text("TextCircleX"), QStringLiteral("40"));
    EXPECT_EQ(m_list->currentIndex().row(), 3);
    EXPECT_EQ(m_timeline->CurrentRow(), 3);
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
    WaitForMainLoad();
    EXPECT_EQ(MainText("TextFileName")->text(), QStringLiteral("4"));
    EXPECT_EQ(Text("TextCircleX"), QStringLiteral("40"));
    QTest::keyClick(m_list, Qt::Key_Up);
    QTest::keyClick(m_list, Qt::Key_Up);
    WaitForMainLoad();
    EXPECT_EQ(MainText("TextFileName")->text(), QStringLiteral("2"));

    // A Load in the main window moves the list's selection along.
    Load(4);
    EXPECT_EQ(m_list->currentIndex().row(), 3);
}

// Hiding the current row moves the list's current row elsewhere: only the
// person's choice loads a frame, so the frame shown stays.
TEST_F(TuningWindowRecordingTest, DisagreementsOnlyLoadsNoFrame)
{
    ASSERT_TRUE(WaitForScans());
    ASSERT_EQ(m_list->currentIndex().row(), 0);
    Find<QCheckBox>("CheckDisagreements")->setChecked(true);
    EXPECT_EQ(MainText("TextFileName")->text(), QStringLiteral("1"));
    EXPECT_EQ(Text("TextCircleX"), QStringLiteral("25"));
    // The timeline shows every frame whatever the list hides.
    EXPECT_EQ(m_timeline->CurrentRow(), 0);
    EXPECT_EQ(TimelineColours(), DeviceVerdictColours);
    ClickRow(1);
    EXPECT_EQ(MainText("TextFileName")->text(), QStringLiteral("4"));
    Find<QCheckBox>("CheckDisagreements")->setChecked(false);
    WaitForMainLoad();
    EXPECT_EQ(MainText("TextFileName")->text(), QStringLiteral("4"));
    EXPECT_EQ(Text("TextCircleX"), QStringLiteral("40"));
}

// The number typed but not loaded is not the frame shown.
TEST_F(TuningWindowTest, ListHighlightsTheFrameShown)
{
    for (int number = 1; number <= 3; ++number)
        WriteFrame(number, LitBlobFrame());
    Load(2);
    MainText("TextFileName")->setText(QStringLiteral("3"));
    ASSERT_TRUE(OpenTuning());
    auto* list = Find<QTableView>("ListRecording");
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->model()->rowCount() == 3; }, BackgroundTimeoutMs));
    EXPECT_EQ(list->currentIndex().row(), 1);
    EXPECT_EQ(MainText("TextFileName")->text(), QStringLiteral("3"));
}

// A target of a colour neither device rule holds: the fit learns it, and
// proposes it beside the rules being edited, which stay until it is applied.
class TuningWindowFitTest : public TuningWindowTest {
protected:
    TuningWindowFitTest()
    {
        constexpr testframes::Group Target{150, 120, 150};
        const ColourRules truth{{ColourBox{{100, 255}, {140, 160}, {140, 160}}}};
        for (int number = 1; number <= 10; ++number) {
            const int top = 5 + 5 * (number % 6);
            const int group = 4 + 3 * number;
            FrameData frame = testframes::FrameWithGroups(top, top + 9, group, group + 5, Target);
            const CogResult found = CountCog(frame, FrameWidth, FrameHeight, truth);
            EXPECT_TRUE(found.Found());
            SetStoredCircle(frame, {found.CogX, found.CogY, found.CogR});
            WriteFrame(number, frame);
        }
        Load(1);
        OpenTuning();
        // The fit learns from the frames listed: the listing comes first.
        auto* list = Find<QTableView>("ListRecording");
        EXPECT_TRUE(QTest::qWaitFor([&] { return list->model()->rowCount() == 10; }, BackgroundTimeoutMs));
    }

    bool Fit()
    {
        Click("CommandFit");
        return QTest::qWaitFor([&] { return Find<QPushButton>("CommandFit")->isEnabled(); }, BackgroundTimeoutMs);
    }
};

TEST_F(TuningWindowFitTest, FitIsAProposalAppliedAsOneStep)
{
    ASSERT_EQ(Text("TextDeviceCogR"), QStringLiteral("0"));
    ASSERT_TRUE(WaitForText("TextDeviceAgreement"));
    EXPECT_TRUE(Text("TextDeviceAgreement").startsWith(QStringLiteral("0.0%")));
    auto* plot = Find<PlotUV>("PlotUV");

    ASSERT_TRUE(Fit());
    EXPECT_TRUE(Text("TextFit").startsWith(QStringLiteral("Fitted"))) << Text("TextFit").toStdString();
    EXPECT_EQ(m_tuning->Rules(), DeviceColourRules());
    EXPECT_EQ(Text("TextCogR"), QStringLiteral("0"));
    ASSERT_TRUE(plot->Proposal().has_value());
    EXPECT_TRUE(Text("TextProposalAgreement").startsWith(QStringLiteral("100.0% (10 of 10 frames)")))
        << Text("TextProposalAgreement").toStdString();
    EXPECT_FALSE(m_tuning->isWindowModified());

    Click("CommandApplyFit");
    EXPECT_FALSE(plot->Proposal().has_value());
    EXPECT_FALSE(Find<QPushButton>("CommandApplyFit")->isEnabled());
    EXPECT_NE(m_tuning->Rules(), DeviceColourRules());
    EXPECT_NE(Text("TextCogR"), QStringLiteral("0"));
    EXPECT_EQ(Text("TextCogX"), Text("TextCircleX"));
    ASSERT_TRUE(WaitForText("TextAgreement"));
    EXPECT_TRUE(Text("TextAgreement").startsWith(QStringLiteral("100.0%"))) << Text("TextAgreement").toStdString();

    QTest::keyClick(m_tuning, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(m_tuning->Rules(), DeviceColourRules());
}

TEST_F(TuningWindowFitTest, DiscardedProposalLeavesTheEditsAsTheyWere)
{
    Click("CommandAddBox");
    const ColourRules edited = m_tuning->Rules();
    ASSERT_TRUE(Fit());
    ASSERT_TRUE(Find<PlotUV>("PlotUV")->Proposal().has_value());
    Click("CommandDiscardFit");
    EXPECT_FALSE(Find<PlotUV>("PlotUV")->Proposal().has_value());
    EXPECT_TRUE(Text("TextProposalAgreement").isEmpty());
    EXPECT_EQ(m_tuning->Rules(), edited);
}

// Cancel ends the fit at once; what the stopped fit would have found never arrives.
TEST_F(TuningWindowFitTest, CancelledFitProposesNothing)
{
    EXPECT_FALSE(Find<QPushButton>("CommandCancelFit")->isEnabled());
    Click("CommandFit");
    EXPECT_TRUE(Find<QPushButton>("CommandCancelFit")->isEnabled());
    Click("CommandCancelFit");
    EXPECT_TRUE(Find<QPushButton>("CommandFit")->isEnabled());
    EXPECT_FALSE(Find<QPushButton>("CommandCancelFit")->isEnabled());
    EXPECT_EQ(Text("TextFit"), QStringLiteral("Fit cancelled"));
    QTest::qWait(500);
    EXPECT_FALSE(Find<PlotUV>("PlotUV")->Proposal().has_value());
    EXPECT_EQ(Text("TextFit"), QStringLiteral("Fit cancelled"));
}

// Unchecked, the fit is for the frames' own light and says so; checked, it is
// for the range set, which the proposal names. Either way the estimate goes
// with the proposal, first under the reference range, the same for every fit
// so that two compare, then under the range fitted for.
TEST_F(TuningWindowFitTest, FitHoldsForTheLightRangeWhenChecked)
{
    const QString figures = QStringLiteral("\\d+\\.\\d% expected, worst \\d+\\.\\d%");
    const QString reference =
        QStringLiteral("^%1 under changing light \\(gain 0\\.4 to 2\\.5, tint -0\\.2 to 0\\.2\\); fitted for ").arg(figures);
    const struct {
        bool checked;
        QString light;
    } cases[] = {
        {false, reference + QStringLiteral("this light only$")},
        {true, reference + QStringLiteral("gain 0\\.35 to 1\\.5, tint -0\\.25 to 0\\.1: %1$").arg(figures)},
    };
    for (const auto& fit : cases) {
        Find<QCheckBox>("CheckLightRange")->setChecked(fit.checked);
        for (const char* spin : {"SpinGainLow", "SpinGainHigh", "SpinTintLow", "SpinTintHigh"})
            EXPECT_EQ(Find<QDoubleSpinBox>(spin)->isEnabled(), fit.checked) << spin;
        Find<QDoubleSpinBox>("SpinGainHigh")->setValue(1.5);
        ASSERT_TRUE(Fit());
        const QString light = Text("TextProposalLight");
        EXPECT_TRUE(light.contains(QRegularExpression(fit.light))) << light.toStdString();
        const QString note = Find<QLabel>("TextProposalLight")->toolTip();
        const QString oneRecording = QStringLiteral("Every frame from one recording: the figures hold for its light only.");
        EXPECT_TRUE(note.endsWith(oneRecording)) << note.toStdString();
        Click("CommandDiscardFit");
        EXPECT_TRUE(Text("TextProposalLight").isEmpty());
    }
}

// A range whose low gain is above its high one is refused before any fit starts.
TEST_F(TuningWindowFitTest, BadLightRangeIsAProblemAndStartsNoFit)
{
    Find<QCheckBox>("CheckLightRange")->setChecked(true);
    Find<QDoubleSpinBox>("SpinGainLow")->setValue(2);
    Click("CommandFit");
    auto* box = m_tuning->findChild<QMessageBox*>(QStringLiteral("FitProblem"));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_TRUE(box->informativeText().startsWith(QStringLiteral("The light range cannot be used")))
        << box->informativeText().toStdString();
    box->close();
    EXPECT_TRUE(Find<QPushButton>("CommandFit")->isEnabled());
    EXPECT_FALSE(Find<QPushButton>("CommandCancelFit")->isEnabled());
    EXPECT_TRUE(Text("TextFit").isEmpty());
    QTest::qWait(100);
    EXPECT_FALSE(Find<PlotUV>("PlotUV")->Proposal().has_value());
}

// A folder without frames: the fit's own problem box, not the rules file's.
TEST_F(TuningWindowTest, FitWithoutFramesIsReportedAsAFitProblem)
{
    ASSERT_TRUE(OpenTuning());
    Click("CommandFit");
    auto* box = m_tuning->findChild<QMessageBox*>(QStringLiteral("FitProblem"));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(m_tuning->findChild<QMessageBox*>(QStringLiteral("RulesProblem")), nullptr);
    box->close();
}

}  // namespace
