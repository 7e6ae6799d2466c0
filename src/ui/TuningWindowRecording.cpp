// The recording of the working folder: its frames, their verdicts under the
// rules being edited and under the device's, and the fit.

#include "TuningWindow.h"

#include <QDir>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTimer>

#include <algorithm>

#include "FitRules.h"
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

QString Percent(double rate)
{
    return QStringLiteral("%1 %").arg(rate * 100, 0, 'f', 1);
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
    m_scannedRules = m_rules;
    if (m_deviceAgreementDue && m_rules != DeviceColourRules()) {
        m_deviceAgreementDue = false;
        StartDeviceScan();
    }
    m_recording->ClearRows();
    m_textAgreement->clear();
    // A range of 0..0 would show as busy for ever on an empty folder.
    m_progressRecording->setRange(0, std::max(1, static_cast<int>(m_recording->Frames().size())));
    m_progressRecording->setValue(0);
    ScanOptions options;
    options.rules = m_rules;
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

// Choosing a frame loads it in the main window, which shows it here in turn.
void TuningWindow::ListRecording_CurrentChanged(const QModelIndex& current)
{
    if (m_followingLoad || !current.isValid())
        return;
    const QModelIndex frame = m_recordingFilter->mapToSource(current);
    emit FrameChosen(m_recording->NumberText(frame.row()));
}

// Follows a Load made in the main window without loading the frame again.
void TuningWindow::SelectListRow(const QString& typed)
{
    const int row = m_recording->RowOfNumberText(typed);
    if (row < 0)
        return;
    const QModelIndex index = m_recordingFilter->mapFromSource(m_recording->index(row, 0));
    if (!index.isValid() || index.row() == m_listRecording->currentIndex().row())
        return;
    m_followingLoad = true;
    m_listRecording->setCurrentIndex(index);
    m_listRecording->scrollTo(index);
    m_followingLoad = false;
}

// Fits rules to the frames of the list in the background and puts them on
// the plot; the fit's agreement is shown beside the device rules'.
void TuningWindow::CommandFit_Click()
{
    std::vector<FrameSource> frames = m_recording->Frames();
    if (frames.empty()) {
        ShowProblem(tr("No rules were fitted."), tr("The working folder holds no frames."));
        return;
    }
    m_fitHadFocus = m_commandFit->hasFocus();
    m_commandFit->setEnabled(false);
    m_progressFit->setRange(0, static_cast<int>(frames.size()));
    m_progressFit->setValue(0);
    m_textFit->setText(tr("Fitting…"));
    m_fitTask->Start([this, frames = std::move(frames)](std::stop_token stop, const BackgroundTask::Post& post) {
        auto progress = [&post, this](std::size_t done, std::size_t) {
            post([this, done] { m_progressFit->setValue(static_cast<int>(done)); });
        };
        FitReport report = FitRules(frames, FitOptions{}, progress, stop);
        post([this, report = std::move(report)] { ShowFit(report); });
    });
}

void TuningWindow::ShowFit(const FitReport& report)
{
    // Disabling the button passed its focus on; it gets it back.
    m_commandFit->setEnabled(true);
    if (m_fitHadFocus)
        m_commandFit->setFocus();
    m_progressFit->setValue(m_progressFit->maximum());
    if (!report.Ok()) {
        m_textFit->setText(QString::fromStdString(report.error));
        ShowProblem(tr("No rules were fitted."), QString::fromStdString(report.error));
        return;
    }
    m_textFit->setText(tr("Fitted: %1 on the frames learnt from, %2 on those kept out (device rules: %3, %4)")
                           .arg(Percent(report.learnt.fitted), Percent(report.heldOut.fitted),
                                Percent(report.learnt.device), Percent(report.heldOut.device)));
    m_selectedBox = 0;
    SetRules(report.rules);
}
