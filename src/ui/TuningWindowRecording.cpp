// The recording of the working folder: its frames, their verdicts under the
// rules being edited and under the device's, and the fit.

#include "TuningWindow.h"

#include <QDir>
#include <QLineEdit>
#include <QProgressBar>
#include <QRegularExpression>
#include <QSortFilterProxyModel>
#include <QTimer>

#include <algorithm>

#include "PlotTimeline.h"
#include "RecordingList.h"
#include "RecordingModel.h"
#include "RecordingScan.h"

namespace {

bool SameFrames(const std::vector<FrameSource>& a, const std::vector<FrameSource>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const FrameSource& x, const FrameSource& y) {
        return x.path == y.path && x.number == y.number;
    });
}

// The frames of `folder`; a folder without frames gives none.
std::vector<FrameSource> FolderFrames(const std::string& folder)
{
    std::vector<FrameSource> frames = ListFrameSources({folder});
    std::erase_if(frames, [](const FrameSource& frame) { return !frame.error.empty(); });
    return frames;
}

}  // namespace

// Lists the working folder in the background: a folder of thousands of
// frames takes a while, and a Load must not wait for it. One listing runs at
// a time; Loads meanwhile ask for one more when it ends.
void TuningWindow::RefreshFrames()
{
    if (m_listing) {
        m_listAgain = true;
        return;
    }
    m_listing = true;
    m_listedFolder = QDir::currentPath();
    m_listTask->Start(
        [this, folder = QDir::currentPath().toStdString()](std::stop_token, const BackgroundTask::Post& post) {
            std::vector<FrameSource> frames = FolderFrames(folder);
            post([this, frames = std::move(frames)] { ShowFrames(frames); });
        });
}

// A new list of frames rescans them under both sets of rules; the same list
// keeps its verdicts.
void TuningWindow::ShowFrames(std::vector<FrameSource> frames)
{
    m_listing = false;
    if (m_listAgain) {
        m_listAgain = false;
        RefreshFrames();
    }
    if (SameFrames(frames, m_recording->Frames()))
        return;
    m_recording->SetFrames(std::move(frames));
    m_textDeviceAgreement->clear();
    m_deviceScan->Stop();
    m_deviceAgreementDue = true;
    StartRulesScan();
    SelectListRow(m_typed);
}

void TuningWindow::StartDeviceScan()
{
    ScanOptions options;
    options.rules = DeviceColourRules();
    m_deviceScan->Start(m_recording->Frames(), options);
}

// While the rules being edited are the device's, their scan gives the device
// rules' agreement too; the device rules get a scan of their own only once
// the rules differ.
void TuningWindow::StartRulesScan()
{
    m_rescanDelay->stop();
    m_scannedRules = Rules();
    if (m_deviceAgreementDue && m_scannedRules != DeviceColourRules()) {
        m_deviceAgreementDue = false;
        StartDeviceScan();
    }
    m_recording->ClearRows();
    m_textAgreement->clear();
    // A range of 0..0 would show as busy for ever on an empty folder.
    m_progressRecording->setRange(0, std::max(1, static_cast<int>(m_recording->Frames().size())));
    m_progressRecording->setValue(0);
    ScanOptions options;
    options.rules = m_scannedRules;
    m_rulesScan->Start(m_recording->Frames(), options);
}

void TuningWindow::RulesScan_Rows(const std::vector<ScanRow>& rows, std::size_t done, std::size_t total)
{
    m_recording->SetRows(done - rows.size(), rows);
    m_progressRecording->setRange(0, static_cast<int>(total));
    m_progressRecording->setValue(static_cast<int>(done));
}

void TuningWindow::RulesScan_Finished(const ScanSummary& summary)
{
    m_progressRecording->setValue(m_progressRecording->maximum());
    m_textAgreement->setText(AgreementText(summary));
    if (m_deviceAgreementDue && m_scannedRules == DeviceColourRules()) {
        m_deviceAgreementDue = false;
        m_textDeviceAgreement->setText(AgreementText(summary));
    }
}

void TuningWindow::CheckDisagreements_Toggled(bool only)
{
    static const QRegularExpression disagreements(QStringLiteral("^(differ|missed|spurious|unreadable)$"));
    if (only)
        m_recordingFilter->setFilterRegularExpression(disagreements);
    else
        m_recordingFilter->setFilterRegularExpression(QString());
}

// The person choosing a frame loads it in the main window, which shows it
// here in turn; the list's current row moving for any other reason loads nothing.
void TuningWindow::ListRecording_RowChosen(const QModelIndex& current)
{
    PlotTimeline_RowChosen(m_recordingFilter->mapToSource(current).row());
}

// A frame chosen on the timeline is chosen as in the list: the main window
// loads it and this window follows.
void TuningWindow::PlotTimeline_RowChosen(int row)
{
    emit FrameChosen(m_recording->NumberText(row));
}

// Follows a Load made in the main window without loading the frame again.
void TuningWindow::SelectListRow(const QString& typed)
{
    const int row = m_recording->RowOfNumberText(typed);
    m_plotTimeline->SetCurrentRow(row);
    if (row < 0)
        return;
    const QModelIndex index = m_recordingFilter->mapFromSource(m_recording->index(row, 0));
    if (!index.isValid() || index.row() == m_listRecording->currentIndex().row())
        return;
    m_listRecording->setCurrentIndex(index);
    m_listRecording->scrollTo(index);
}
