#include <QAbstractItemModel>
#include <QAction>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>

#include <filesystem>
#include <functional>
#include <vector>

#include "LiveFollow.h"
#include "RecordingModel.h"
#include "TuningWindowFixture.h"

namespace {

// "Inspect and tune" following the working folder while frames are written
// into it, the frames 1..4 of one verdict each there already.
class TuningWindowFollowTest : public TuningWindowTest {
protected:
    TuningWindowFollowTest()
    {
        WriteOneFramePerVerdict();
        Load(1);
        OpenTuning();
        m_list = Find<QTableView>("ListRecording");
        m_follow = Find<QCheckBox>("CheckFollow");
    }

    int Rows() const { return m_list->model()->rowCount(); }
    QString Verdict(int row) const
    {
        return m_list->model()->index(row, RecordingModel::VerdictColumn).data().toString();
    }
    QString MainShown() { return MainText("TextFileName")->text(); }
    // The frame the recording list has as the one shown.
    QVariant ListShown() const { return m_list->currentIndex().siblingAtColumn(RecordingModel::FrameColumn).data(); }

    bool WaitForRows(int rows)
    {
        return QTest::qWaitFor([&] { return Rows() == rows; }, BackgroundTimeoutMs);
    }
    bool WaitForShown(const QString& number)
    {
        return QTest::qWaitFor([&] { return MainShown() == number && ListShown().toString() == number; },
                               BackgroundTimeoutMs);
    }
    bool WaitForAgreement(const QString& rules)
    {
        return QTest::qWaitFor([&] { return Text("TextAgreement") == rules; }, BackgroundTimeoutMs);
    }

    QString LiveState() { return Find<QLabel>("LabelLive")->text(); }
    bool WaitForLiveState(const QString& state)
    {
        return QTest::qWaitFor([&] { return LiveState() == state; }, BackgroundTimeoutMs);
    }
    LiveFollow* Follower() { return m_form.findChild<LiveFollow*>(); }
    // Counts the rows the follower hands the window from now on.
    void CountRows()
    {
        QObject::connect(Follower(), &LiveFollow::RowsArrived,
                         [this](const std::vector<ScanRow>& rows) { m_rowsArrived += static_cast<int>(rows.size()); });
    }

    void ClickRow(int row)
    {
        const QRect place = m_list->visualRect(m_list->model()->index(row, 0));
        QTest::mouseClick(m_list->viewport(), Qt::LeftButton, Qt::NoModifier, place.center());
    }

    QTableView* m_list = nullptr;
    QCheckBox* m_follow = nullptr;
    int m_rowsArrived = 0;
};

TEST_F(TuningWindowFollowTest, NewFramesJoinTheListAndTheAgreementsAndShowInBothWindows)
{
    m_follow->setChecked(true);
    ASSERT_TRUE(WaitForRows(4));
    ASSERT_TRUE(WaitForAgreement(QStringLiteral("50.0% (2 of 4 frames)")));
    EXPECT_TRUE(WaitForShown(QStringLiteral("4")));

    WriteFrame(5, LitBlobFrame({25, 34, 6}));
    ASSERT_TRUE(WaitForRows(5));
    EXPECT_TRUE(WaitForAgreement(QStringLiteral("60.0% (3 of 5 frames)")));
    EXPECT_EQ(Text("TextDeviceAgreement"), Text("TextAgreement"));
    EXPECT_TRUE(WaitForShown(QStringLiteral("5")));
    EXPECT_EQ(MainText("TextR")->text(), QStringLiteral("6"));

    // Frame 3 written again with its blob where it is stored: its row takes
    // the new verdict and the frame counts once.
    WriteFrame(3, LitBlobFrame());
    EXPECT_TRUE(WaitForAgreement(QStringLiteral("80.0% (4 of 5 frames)")));
    EXPECT_EQ(Rows(), 5);
    EXPECT_EQ(Verdict(2), QStringLiteral("agree"));
    EXPECT_TRUE(WaitForShown(QStringLiteral("3")));
}

// The frame shown is the one its row judged, from the bytes the follower
// read: here each new frame is removed the moment its row arrives, so a
// second read could show nothing, or another version.
TEST_F(TuningWindowFollowTest, TheFrameShownIsTheBytesItsRowJudged)
{
    m_follow->setChecked(true);
    ASSERT_TRUE(WaitForRows(4));
    ASSERT_TRUE(WaitForShown(QStringLiteral("4")));
    QObject::connect(Follower(), &LiveFollow::RowsArrived, [](const std::vector<ScanRow>& rows) {
        for (const ScanRow& row : rows)
            std::filesystem::remove(row.file);
    });

    WriteFrame(5, LitBlobFrame({25, 34, 6}));
    ASSERT_TRUE(WaitForRows(5));
    EXPECT_TRUE(WaitForShown(QStringLiteral("5")));
    EXPECT_EQ(MainText("TextR")->text(), QStringLiteral("6"));
}

TEST_F(TuningWindowFollowTest, FrameChosenByThePersonStaysUntilTheNewestIsChosenAgain)
{
    m_follow->setChecked(true);
    ASSERT_TRUE(WaitForRows(4));
    ASSERT_TRUE(WaitForShown(QStringLiteral("4")));
    ClickRow(0);
    ASSERT_TRUE(WaitForShown(QStringLiteral("1")));

    WriteFrame(5, LitBlobFrame());
    ASSERT_TRUE(WaitForRows(5));
    QTest::qWait(200);
    EXPECT_EQ(MainShown(), QStringLiteral("1"));
    EXPECT_TRUE(m_follow->isChecked());

    ClickRow(4);
    ASSERT_TRUE(WaitForShown(QStringLiteral("5")));
    WriteFrame(6, LitBlobFrame());
    ASSERT_TRUE(WaitForShown(QStringLiteral("6")));

    // A number being typed is not overwritten by the next frame.
    QTest::keyClicks(MainText("TextFileName"), QStringLiteral("2"));
    WriteFrame(7, LitBlobFrame());
    ASSERT_TRUE(WaitForRows(7));
    QTest::qWait(200);
    EXPECT_EQ(MainShown(), QStringLiteral("62"));
}

// End, Ctrl+End, the Live button and the list's last row all go back to the
// newest frame, however far behind the frame held; the state says which.
TEST_F(TuningWindowFollowTest, EndAndLiveGoBackToTheNewestFrameAndTheStateSaysLiveOrHeld)
{
    EXPECT_FALSE(Find<QPushButton>("CommandLive")->isVisible());
    m_follow->setChecked(true);
    ASSERT_TRUE(WaitForRows(4));
    ASSERT_TRUE(WaitForShown(QStringLiteral("4")));
    EXPECT_TRUE(WaitForLiveState(QStringLiteral("live")));
    EXPECT_FALSE(Find<QPushButton>("CommandLive")->isEnabled());
    QWidget* panel = Find<QLabel>("LabelLive")->parentWidget();
    const int widthLive = panel->minimumSizeHint().width();

    ClickRow(0);
    ASSERT_TRUE(WaitForShown(QStringLiteral("1")));
    EXPECT_TRUE(WaitForLiveState(QStringLiteral("held at frame 1 (3 newer)")));
    // The longer state wraps in its room and never widens the panel.
    EXPECT_EQ(panel->minimumSizeHint().width(), widthLive);
    WriteFrame(5, LitBlobFrame());
    ASSERT_TRUE(WaitForRows(5));
    EXPECT_TRUE(WaitForLiveState(QStringLiteral("held at frame 1 (4 newer)")));
    EXPECT_EQ(MainShown(), QStringLiteral("1"));

    const struct {
        const char* how;
        std::function<void()> goLive;
    } ways[] = {
        {"End", [&] { QTest::keyClick(m_list, Qt::Key_End); }},
        {"Ctrl+End", [&] { QTest::keyClick(m_list, Qt::Key_End, Qt::ControlModifier); }},
        {"Live", [&] { Click("CommandLive"); }},
        {"the last row", [&] { ClickRow(4); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        ClickRow(1);
        ASSERT_TRUE(WaitForShown(QStringLiteral("2")));
        m_list->setFocus();
        way.goLive();
        EXPECT_TRUE(WaitForShown(QStringLiteral("5")));
        EXPECT_TRUE(WaitForLiveState(QStringLiteral("live")));
    }
    // Live again, each new frame shows as it comes.
    WriteFrame(6, LitBlobFrame());
    EXPECT_TRUE(WaitForShown(QStringLiteral("6")));
}

// New rules reach the running follower: the frames are judged again with
// them, each row in its place, without following anew.
TEST_F(TuningWindowFollowTest, ARulesChangeIsHandedToTheRunningFollower)
{
    m_follow->setChecked(true);
    ASSERT_TRUE(WaitForRows(4));
    const QString before = QStringLiteral("50.0% (2 of 4 frames)");
    ASSERT_TRUE(WaitForAgreement(before));
    const int starts = Follower()->FreshStarts();
    CountRows();

    Find<QSpinBox>("TextLumaLow")->setValue(255);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return m_rowsArrived >= 4 && !Text("TextAgreement").isEmpty() && Text("TextAgreement") != before; },
        BackgroundTimeoutMs));
    EXPECT_EQ(Rows(), 4);
    EXPECT_EQ(Follower()->FreshStarts(), starts);
    EXPECT_EQ(MainShown(), QStringLiteral("4"));
    WriteFrame(5, LitBlobFrame());
    EXPECT_TRUE(WaitForRows(5));
    EXPECT_EQ(Follower()->FreshStarts(), starts);
}

// Following stopped and started again keeps the rows it had and judges only
// the frames written meanwhile.
TEST_F(TuningWindowFollowTest, UntickingAndTickingKeepsTheRowsAndJudgesOnlyNewFrames)
{
    m_follow->setChecked(true);
    ASSERT_TRUE(WaitForRows(4));
    ASSERT_TRUE(WaitForAgreement(QStringLiteral("50.0% (2 of 4 frames)")));
    const int starts = Follower()->FreshStarts();
    m_follow->setChecked(false);
    Load(2);
    WriteFrame(5, LitBlobFrame({25, 34, 6}));
    CountRows();

    m_follow->setChecked(true);
    ASSERT_TRUE(WaitForRows(5));
    EXPECT_TRUE(WaitForAgreement(QStringLiteral("60.0% (3 of 5 frames)")));
    EXPECT_TRUE(WaitForShown(QStringLiteral("5")));
    QTest::qWait(200);
    EXPECT_EQ(m_rowsArrived, 1);
    EXPECT_EQ(Follower()->FreshStarts(), starts);
    EXPECT_EQ(Verdict(0), QStringLiteral("agree"));
}

TEST_F(TuningWindowFollowTest, F5InTheMainWindowTogglesTheSameFollowingAndUncheckingStops)
{
    auto* action = m_form.findChild<QAction*>(QStringLiteral("ActionFollow"));
    ASSERT_NE(action, nullptr);
    m_form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_form));
    QTest::keyClick(&m_form, Qt::Key_F5);
    EXPECT_TRUE(m_follow->isChecked());
    EXPECT_TRUE(action->isChecked());
    ASSERT_TRUE(WaitForShown(QStringLiteral("4")));

    QTest::keyClick(&m_form, Qt::Key_F5);
    EXPECT_FALSE(m_follow->isChecked());
    EXPECT_FALSE(action->isChecked());
    WriteFrame(5, LitBlobFrame());
    QTest::qWait(1000);
    EXPECT_EQ(Rows(), 4);
    EXPECT_EQ(MainShown(), QStringLiteral("4"));
}

TEST_F(TuningWindowFollowTest, RemovedFolderEndsFollowingWithAMessage)
{
    const std::filesystem::path live = m_folder.Path() / "live";
    std::filesystem::create_directory(live);
    QDir::setCurrent(QString::fromStdString(live.string()));
    m_follow->setChecked(true);
    // The system reports a folder's removal once no process works in it.
    QDir::setCurrent(QString::fromStdString(m_folder.Path().string()));
    QTest::qWait(200);
    std::filesystem::remove_all(live);

    QMessageBox* box = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (box = m_tuning->findChild<QMessageBox*>(QStringLiteral("FollowProblem"))) != nullptr; },
        BackgroundTimeoutMs));
    EXPECT_TRUE(box->informativeText().contains(QStringLiteral("live was removed")))
        << box->informativeText().toStdString();
    EXPECT_FALSE(m_follow->isChecked());
    box->close();
}

}  // namespace
