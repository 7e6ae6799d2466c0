#include <QSpinBox>
#include <QTableView>

#include <optional>

#include "TuningWindowFixture.h"
#include "WorkerAllocationFailure.h"

namespace {

// The recording of four frames scanned, and the rules edited (one box more)
// but not saved: work whose thread runs out of memory is reported in the
// panel's message box, its controls are ready again, and the edits stay.
class TuningWindowFailureTest : public TuningWindowTest {
protected:
    TuningWindowFailureTest()
    {
        WriteOneFramePerVerdict();
        Load(1);
        OpenTuning();
        EXPECT_TRUE(WaitForText("TextDeviceAgreement"));
        Click("CommandAddBox");
        m_edited = m_tuning->Rules();
        // The rescan of the edited rules ends before a failure is armed.
        EXPECT_TRUE(WaitForText("TextAgreement"));
    }

    // Waits for the message box `name` and closes it; true when it came.
    bool MessageShown(const char* name)
    {
        QMessageBox* box = nullptr;
        const bool shown = QTest::qWaitFor(
            [&] { return (box = m_tuning->findChild<QMessageBox*>(QString::fromLatin1(name))) != nullptr; },
            BackgroundTimeoutMs);
        if (shown) {
            EXPECT_EQ(box->informativeText(), QStringLiteral("out of memory"));
            box->close();
        }
        return shown;
    }

    void ExpectEditsKept()
    {
        EXPECT_EQ(m_tuning->Rules(), m_edited);
        EXPECT_TRUE(m_tuning->isWindowModified());
    }

    ColourRules m_edited;
};

TEST_F(TuningWindowFailureTest, FitThatRunsOutOfMemory)
{
    {
        const WorkerAllocationFailure failure;
        Click("CommandFit");
        ASSERT_TRUE(MessageShown("FitProblem"));
        EXPECT_TRUE(failure.Struck());
    }
    EXPECT_TRUE(Find<QPushButton>("CommandFit")->isEnabled());
    EXPECT_FALSE(Find<QPushButton>("CommandCancelFit")->isEnabled());
    EXPECT_FALSE(Find<QPushButton>("CommandApplyFit")->isEnabled());
    ExpectEditsKept();
}

TEST_F(TuningWindowFailureTest, ScanThatRunsOutOfMemory)
{
    {
        const WorkerAllocationFailure failure;
        Find<QSpinBox>("TextLumaLow")->setValue(10);
        ASSERT_TRUE(MessageShown("RecordingProblem"));
        EXPECT_TRUE(failure.Struck());
    }
    EXPECT_EQ(Find<QProgressBar>("ProgressRecording")->value(), 0);
    EXPECT_TRUE(Text("TextAgreement").isEmpty());
    EXPECT_EQ(m_tuning->Rules().Boxes.back().Luma.Low, 10);
    // The next change scans again.
    Find<QSpinBox>("TextLumaLow")->setValue(0);
    EXPECT_TRUE(WaitForText("TextAgreement"));
    ExpectEditsKept();
}

// A frame recorded since the listing lists the folder again.
TEST_F(TuningWindowFailureTest, ListingThatRunsOutOfMemory)
{
    WriteFrame(5, LitBlobFrame());
    {
        // Armed once the frame is read and shown, so that the Load's own
        // read is spared and the listing it starts runs out.
        std::optional<WorkerAllocationFailure> failure;
        MainText("TextCircleX")->clear();
        const QMetaObject::Connection arm = QObject::connect(
            MainText("TextCircleX"), &QLineEdit::textChanged, [&failure] {
                if (!failure)
                    failure.emplace();
            });
        Load(5);
        QObject::disconnect(arm);
        ASSERT_TRUE(MessageShown("RecordingProblem"));
        ASSERT_TRUE(failure.has_value());
        EXPECT_TRUE(failure->Struck());
    }
    EXPECT_EQ(Text("TextCircleX"), QStringLiteral("25"));
    ExpectEditsKept();
    // A later Load lists the folder again.
    Load(5);
    auto* list = Find<QTableView>("ListRecording");
    EXPECT_TRUE(QTest::qWaitFor([&] { return list->model()->rowCount() == 5; }, BackgroundTimeoutMs));
}

TEST_F(TuningWindowFailureTest, ReportThatRunsOutOfMemory)
{
    const std::filesystem::path page = m_folder.Path() / "report.html";
    Click("CommandSaveReport");
    {
        const WorkerAllocationFailure failure;
        ChooseFile(m_tuning, "DialogSaveReport", page);
        ASSERT_TRUE(MessageShown("ReportMessage"));
        EXPECT_TRUE(failure.Struck());
    }
    EXPECT_EQ(Text("TextReport"), QStringLiteral("No report was written"));
    EXPECT_TRUE(Find<QPushButton>("CommandSaveReport")->isEnabled());
    EXPECT_FALSE(Find<QPushButton>("CommandCancelReport")->isEnabled());
    EXPECT_FALSE(std::filesystem::exists(page));
    ExpectEditsKept();
}

// A folder that gives no frames says why in the window, not as an empty list.
TEST_F(TuningWindowTest, ListingProblemShowsInTheWindow)
{
    ASSERT_TRUE(OpenTuning());
    auto* listing = Find<QLineEdit>("TextListing");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !listing->text().isEmpty(); }, BackgroundTimeoutMs));
    EXPECT_TRUE(listing->isVisible());
    EXPECT_TRUE(listing->text().contains(QStringLiteral("no kalun<N>.bin frames"))) << listing->text().toStdString();

    WriteFrame(1, LitBlobFrame());
    Load(1);
    ASSERT_TRUE(WaitForText("TextAgreement"));
    EXPECT_FALSE(listing->isVisible());
}

// The window made but not shown lists and scans nothing; once shown it does.
// Closed with its edits discarded, it scans nothing again.
TEST_F(TuningWindowTest, HiddenWindowStartsNoWork)
{
    WriteOneFramePerVerdict();
    TuningWindow hidden;
    hidden.ShowFrame(LitBlobFrame(), QStringLiteral("1"));
    auto* list = hidden.findChild<QTableView*>(QStringLiteral("ListRecording"));
    auto* agreement = hidden.findChild<QLineEdit*>(QStringLiteral("TextAgreement"));
    QTest::qWait(300);
    EXPECT_EQ(list->model()->rowCount(), 0);

    hidden.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !agreement->text().isEmpty(); }, BackgroundTimeoutMs));
    hidden.findChild<QPushButton*>(QStringLiteral("CommandAddBox"))->click();
    AnswerUnsavedRules(&hidden, QMessageBox::Discard);
    ASSERT_TRUE(hidden.close());
    EXPECT_EQ(hidden.Rules(), DeviceColourRules());
    QTest::qWait(300);
    EXPECT_TRUE(agreement->text().isEmpty());
}

}  // namespace
