/*
 * Drives the tuning window's report from the save button to the written page, through a finished,
 * a cancelled and a failed run. The report is made in the background, so the tests wait on the
 * window's text, a message box or the task's unfinished count before they look at the disk. For a
 * finished page, PageFigure takes the raw value out of the HTML and RateOf brings the window's
 * agreement text into the same form, so the two are compared as strings.
 */
#include <QRegularExpression>

#include "BackgroundTask.h"
#include "TuningWindowFixture.h"

namespace {

// The exact value a summary figure of the page carries, e.g. "rules-agree".
std::string PageFigure(const std::string& page, const std::string& id)
{
    // For "rules-frames" this looks for id="rules-frames" data-value=" and the value runs from
    // there to the next quote. The two attributes must therefore stand side by side in this order
    // on the page. A missing id gives a readable text instead of a value, which then shows up in
    // the failed comparison.
    const std::string start = "id=\"" + id + "\" data-value=\"";
    const std::size_t at = page.find(start);
    if (at == std::string::npos)
        return "(no " + id + ")";
    const std::size_t from = at + start.size();
    return page.substr(from, page.find('"', from) - from);
}

// "50.0% (2 of 4 frames)" as 2 / 4, the way the page writes a rate.
std::string RateOf(const QString& agreement)
{
    static const QRegularExpression counts(QStringLiteral("\\((\\d+) of (\\d+) frames\\)"));
    const QRegularExpressionMatch match = counts.match(agreement);
    if (!match.hasMatch())
        return "(no counts in " + agreement.toStdString() + ")";
    // The rate is worked out again from the counts because the percentage in the text is rounded.
    // "2 of 4" gives "0.5", while "2 of 3" gives 17 significant digits, enough to tell any two
    // doubles apart.
    const double rate = match.captured(1).toDouble() / match.captured(2).toDouble();
    return QString::number(rate, 'g', 17).toStdString();
}

class TuningWindowReportTest : public TuningWindowTest {
protected:
    // The panel's background work, to see when a cancelled report has ended.
    BackgroundTask* ReportTask()
    {
        // The task is looked up from the save button's parent, so that a BackgroundTask elsewhere
        // in the window is not taken for the report's.
        return Find<QPushButton>("CommandSaveReport")->parentWidget()->findChild<BackgroundTask*>();
    }

    // Returns null when no box turns up within the timeout, so callers assert on it before use.
    // The waiting keeps the event loop running, which lets the background result arrive.
    QMessageBox* WaitForMessage()
    {
        QMessageBox* box = nullptr;
        const bool shown = QTest::qWaitFor(
            [&] { return (box = m_tuning->findChild<QMessageBox*>(QStringLiteral("ReportMessage"))) != nullptr; },
            BackgroundTimeoutMs);
        return shown ? box : nullptr;
    }

    std::filesystem::path m_page = m_folder.Path() / "report.html";
};

// Box 1's right edge pulled to U 75 loses the blob, so the edited rules
// differ from the device's.
TEST_F(TuningWindowReportTest, SavedPageHoldsTheRecordingsFiguresForBothRuleSets)
{
    WriteOneFramePerVerdict();
    Load(1);
    OpenTuning();
    ASSERT_TRUE(WaitForText("TextAgreement"));
    auto* plot = Find<PlotUV>("PlotUV");
    // A point on the right edge only: x is the boundary after U 103, and y is at V 110, away from
    // the box's corners, where a drag would move both ranges.
    const QPoint edge(plot->HighCorner(103, 0).x(), plot->HighCorner(0, 110).y());
    Drag(plot, edge, QPoint(plot->HighCorner(75, 0).x(), edge.y()));
    // The agreement follows the edit in the background. Saving before the two texts differ could
    // leave the figures read below out of step with the edited rules.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return WaitForText("TextAgreement") && Text("TextAgreement") != Text("TextDeviceAgreement"); },
        BackgroundTimeoutMs));

    Click("CommandSaveReport");
    auto* dialog = m_tuning->findChild<QFileDialog*>(QStringLiteral("DialogSaveReport"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text(), QStringLiteral("report.html"));
    ChooseFile(m_tuning, "DialogSaveReport", m_page);
    ASSERT_TRUE(WaitForText("TextReport"));
    // TextReport can hold other text first, so having some text is not enough; the page is read
    // only after the final message.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Text("TextReport").startsWith(QStringLiteral("Report written")); },
                                BackgroundTimeoutMs))
        << Text("TextReport").toStdString();
    EXPECT_TRUE(Text("TextReport").contains(QString::fromStdString(m_page.string())));
    EXPECT_EQ(Find<QProgressBar>("ProgressReport")->value(), 4);

    const std::string page = ReadText(m_page);
    EXPECT_EQ(PageFigure(page, "rules-frames"), "4");
    EXPECT_EQ(PageFigure(page, "against-frames"), "4");
    EXPECT_EQ(PageFigure(page, "rules-agreementRate"), RateOf(Text("TextAgreement")));
    EXPECT_EQ(PageFigure(page, "against-agreementRate"), RateOf(Text("TextDeviceAgreement")));
    EXPECT_NE(page.find("edited rules"), std::string::npos);
    EXPECT_NE(page.find("device rules"), std::string::npos);
    EXPECT_NE(page.find(m_folder.Path().filename().string()), std::string::npos);
    EXPECT_EQ(m_tuning->findChild<QMessageBox*>(QStringLiteral("ReportMessage")), nullptr);
}

// Enough frames that the report is still scanning when Cancel comes.
TEST_F(TuningWindowReportTest, CancelledReportWritesNothingAndSaysSo)
{
    constexpr int Frames = 3000;
    const FrameData blob = LitBlobFrame();
    for (int number = 1; number <= Frames; ++number)
        WriteFrame(number, blob);
    Load(1);
    OpenTuning();
    // Waits until the recording's progress bar counts all 3000 frames, so the report has the full
    // number to scan.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Find<QProgressBar>("ProgressRecording")->maximum() == Frames; },
                                BackgroundTimeoutMs));
    EXPECT_FALSE(Find<QPushButton>("CommandCancelReport")->isEnabled());

    Click("CommandSaveReport");
    ChooseFile(m_tuning, "DialogSaveReport", m_page);
    EXPECT_FALSE(Find<QPushButton>("CommandSaveReport")->isEnabled());
    // No wait for the report stands before this click, as it would give the scan time to finish.
    Click("CommandCancelReport");
    EXPECT_TRUE(Find<QPushButton>("CommandSaveReport")->isEnabled());
    EXPECT_EQ(Text("TextReport"), QStringLiteral("Report cancelled"));
    QMessageBox* box = WaitForMessage();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("The report was cancelled."));

    // The window says "cancelled" at once, while the task may still be running. Only when nothing
    // is unfinished does a missing page prove that none will be written, and that no late result
    // replaces the text.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ReportTask()->Unfinished() == 0; }, BackgroundTimeoutMs));
    EXPECT_FALSE(std::filesystem::exists(m_page));
    EXPECT_EQ(Text("TextReport"), QStringLiteral("Report cancelled"));
}

// A page that cannot be put in place is reported, naming the file and why:
// here the name is a link to nothing, which the output refuses to replace.
TEST_F(TuningWindowReportTest, WriteFailureIsReportedInAMessage)
{
    WriteFrame(1, LitBlobFrame());
    Load(1);
    OpenTuning();
    ASSERT_TRUE(WaitForText("TextAgreement"));
    // The link's target is never created. Writing through the link would create "gone", which the
    // last check of this test rules out.
    std::filesystem::create_symlink(m_folder.Path() / "gone", m_page);

    Click("CommandSaveReport");
    ChooseFile(m_tuning, "DialogSaveReport", m_page);
    QMessageBox* box = WaitForMessage();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("No report was written."));
    EXPECT_TRUE(box->informativeText().contains(QStringLiteral("report.html"))) << box->informativeText().toStdString();
    EXPECT_EQ(Text("TextReport"), QStringLiteral("No report was written"));
    EXPECT_FALSE(std::filesystem::exists(m_folder.Path() / "gone"));
}

}  // namespace
