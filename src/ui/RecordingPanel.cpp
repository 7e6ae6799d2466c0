#include "RecordingPanel.h"

#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QSortFilterProxyModel>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include "FitPanel.h"
#include "FolderListing.h"
#include "FrameShown.h"
#include "LiveFollow.h"
#include "PlotTimeline.h"
#include "RecordingList.h"
#include "RecordingModel.h"
#include "RecordingScan.h"
#include "ReportPanel.h"
#include "RulesEditing.h"
#include "ShowMessage.h"
#include "TuningControls.h"

namespace {

// A rules change restarts the recording's scan once the person pauses, not at
// every step of a drag.
constexpr int RescanDelayMs = 150;
constexpr int FrameColumnWidth = 60;
constexpr int VerdictColumnWidth = 110;
constexpr int CircleColumnWidth = 80;

// The rows of the recording, or with "Disagreements only" those whose verdict
// is a disagreement; rows are filtered again as their verdicts arrive.
class DisagreementFilter : public QSortFilterProxyModel {
public:
    DisagreementFilter(const RecordingModel& recording, QObject* parent)
        : QSortFilterProxyModel(parent), m_recording(recording)
    {
    }

    void SetOnlyDisagreements(bool only)
    {
        m_only = only;
        invalidateFilter();
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex&) const override
    {
        return !m_only || IsDisagreement(m_recording.MarkOf(row));
    }

private:
    const RecordingModel& m_recording;
    bool m_only = false;
};

bool SameFrames(const std::vector<FrameSource>& a, const std::vector<FrameSource>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const FrameSource& x, const FrameSource& y) {
        return x.path == y.path && x.number == y.number;
    });
}

}  // namespace

RecordingPanel::RecordingPanel(RecordingModel& recording, const RulesEditing& editing, const FrameShown& frame,
                               LiveFollow& follow, QWidget* parent)
    : QWidget(parent), m_recording(recording), m_editing(editing), m_frame(frame), m_follow(follow)
{
    m_listing = new FolderListing(this);
    m_scan = new RecordingScan(this);
    m_rescanDelay = new QTimer(this);
    m_rescanDelay->setSingleShot(true);
    m_rescanDelay->setInterval(RescanDelayMs);
    CreateList();
    CreateFitAndReport();
    ConnectWork();
    ConnectFollow();
}

// The work posts only through its tasks, which drop what it posts from now on.
RecordingPanel::~RecordingPanel() = default;

void RecordingPanel::CreateList()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_plotTimeline = Named(new PlotTimeline(m_recording), "PlotTimeline");
    layout->addWidget(m_plotTimeline);
    auto* filter = new DisagreementFilter(m_recording, this);
    filter->setSourceModel(&m_recording);
    m_filter = filter;
    m_listRecording = Named(new RecordingList, "ListRecording");
    m_listRecording->setModel(m_filter);
    m_listRecording->setColumnWidth(RecordingModel::FrameColumn, FrameColumnWidth);
    m_listRecording->setColumnWidth(RecordingModel::VerdictColumn, VerdictColumnWidth);
    m_listRecording->setColumnWidth(RecordingModel::StoredColumn, CircleColumnWidth);
    layout->addWidget(m_listRecording, 1);
    layout->addLayout(CreateListOptions());
    connect(m_checkDisagreements, &QCheckBox::toggled, filter, &DisagreementFilter::SetOnlyDisagreements);
    m_progressRecording = Named(new QProgressBar, "ProgressRecording");
    layout->addWidget(m_progressRecording);
    m_textListing = Named(ReadOnlyField(), "TextListing");
    m_textListing->hide();
    layout->addWidget(m_textListing);
    layout->addLayout(CreateAgreements());
}

QLayout* RecordingPanel::CreateListOptions()
{
    auto* options = new QHBoxLayout;
    m_checkDisagreements = Named(new QCheckBox(tr("Disagreements only")), "CheckDisagreements");
    options->addWidget(m_checkDisagreements);
    m_checkFollow = Named(new QCheckBox(tr("Follow new frames")), "CheckFollow");
    m_checkFollow->setChecked(m_follow.Following());
    options->addWidget(m_checkFollow);
    options->addStretch();
    return options;
}

QLayout* RecordingPanel::CreateAgreements()
{
    auto* agreement = new QGridLayout;
    agreement->addWidget(Named(new QLabel(tr("Agreement, these rules")), "LabelAgreement"), 0, 0);
    agreement->addWidget(Named(new QLabel(tr("Agreement, device rules")), "LabelDeviceAgreement"), 1, 0);
    m_textAgreement = Named(ReadOnlyField(), "TextAgreement");
    m_textDeviceAgreement = Named(ReadOnlyField(), "TextDeviceAgreement");
    agreement->addWidget(m_textAgreement, 0, 1);
    agreement->addWidget(m_textDeviceAgreement, 1, 1);
    return agreement;
}

// The fit learns from the frames listed; the report is of them, with the
// rules as they are when the person asks for it.
void RecordingPanel::CreateFitAndReport()
{
    m_fitPanel = new FitPanel([this] { return m_recording.Frames(); });
    layout()->addWidget(m_fitPanel);
    m_reportPanel = new ReportPanel([this] {
        const QString folder = m_listing->Folder().isEmpty() ? QDir::currentPath() : m_listing->Folder();
        return ReportPanel::Subject{m_recording.Frames(), folder, m_editing.Rules(), m_editing.Name()};
    });
    layout()->addWidget(m_reportPanel);
}

void RecordingPanel::ConnectWork()
{
    connect(&m_frame, &FrameShown::Changed, this, &RecordingPanel::Frame_Changed);
    connect(&m_editing, &RulesEditing::Changed, this, &RecordingPanel::Rules_Changed);
    connect(m_listing, &FolderListing::Listed, this, &RecordingPanel::Listing_Listed);
    connect(m_listing, &FolderListing::Failed, this,
            [this](const QString& reason) { Work_Failed(tr("The folder could not be listed."), reason); });
    connect(m_scan, &RecordingScan::RowsScanned, this, &RecordingPanel::Scan_Rows);
    connect(m_scan, &RecordingScan::Finished, this, &RecordingPanel::Scan_Finished);
    connect(m_scan, &RecordingScan::Failed, this,
            [this](const QString& reason) { Work_Failed(tr("The recording could not be scanned."), reason); });
    connect(m_rescanDelay, &QTimer::timeout, this, &RecordingPanel::StartScan);
    connect(m_listRecording, &RecordingList::RowChosen, this,
            [this](const QModelIndex& current) { ChooseRow(m_filter->mapToSource(current).row()); });
    connect(m_plotTimeline, &PlotTimeline::RowChosen, this, &RecordingPanel::ChooseRow);
}

// The box and the main window's F5 share one follow state. The follower is
// given the rules being edited; when following began before this panel, it
// starts again so that every frame so far comes here too.
void RecordingPanel::ConnectFollow()
{
    connect(m_checkFollow, &QCheckBox::toggled, &m_follow, &LiveFollow::SetFollowing);
    connect(&m_follow, &LiveFollow::FollowingChanged, m_checkFollow, &QCheckBox::setChecked);
    connect(&m_follow, &LiveFollow::Started, this, &RecordingPanel::Follow_Started);
    connect(&m_follow, &LiveFollow::RowsArrived, this, &RecordingPanel::Follow_Rows);
    if (RulesProblem(m_editing.Rules()).empty())
        m_follow.SetRules(m_editing.Rules());
}

// The follower judges the folder's frames from the first: the listing and
// scan under way would only repeat it.
void RecordingPanel::Follow_Started()
{
    m_listing->Stop();
    m_scan->Stop();
    m_rescanDelay->stop();
    m_scanning = false;
    m_scanDue = false;
    m_recording.ClearRows();
    m_textAgreement->clear();
    m_textDeviceAgreement->clear();
}

void RecordingPanel::Follow_Rows(const std::vector<ScanRow>& rows)
{
    m_recording.AddRows(rows);
    m_textAgreement->setText(AgreementText(m_recording.RulesAgreement()));
    m_textDeviceAgreement->setText(AgreementText(m_recording.DeviceAgreement()));
    m_progressRecording->setRange(0, std::max(1, m_recording.rowCount()));
    m_progressRecording->setValue(m_recording.rowCount());
    SelectListRow();
}

// The work a hidden panel put off starts as it shows.
void RecordingPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    ListIfNeeded();
    if (m_scanDue)
        StartScan();
}

// Nobody sees the verdicts of a hidden panel: its listing and scan stop.
void RecordingPanel::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_listing->Stop();
    m_scan->Stop();
    m_rescanDelay->stop();
    m_scanDue = m_scanDue || m_scanning;
    m_scanning = false;
}

// A Load: a frame of the folder listed is found at once; a frame the list
// lacks (recorded since, or in another folder) lists the folder again.
void RecordingPanel::Frame_Changed()
{
    ListIfNeeded();
    SelectListRow();
}

void RecordingPanel::ListIfNeeded()
{
    const QString folder = QDir::currentPath();
    // The frame is looked for again when the listing under way arrives; the
    // follower lists the folder itself.
    if (!isVisible() || m_follow.Following() || (m_listing->Running() && folder == m_listing->Folder()))
        return;
    if (folder != m_listing->Folder() || m_recording.RowOfNumberText(m_frame.Typed()) < 0)
        m_listing->Start(folder);
}

// The verdicts shown stay until the rescan starts; the agreement, which no
// longer holds, goes at once. The scan stopped ends on its own thread.
void RecordingPanel::Rules_Changed()
{
    m_scan->Stop();
    m_scanning = false;
    m_textAgreement->clear();
    m_scanDue = true;
    if (isVisible())
        m_rescanDelay->start();
}

// A new list of frames is scanned; the same list keeps its verdicts.
void RecordingPanel::Listing_Listed(const std::vector<FrameSource>& frames, const QString& problem)
{
    if (m_follow.Following())
        return;
    m_textListing->setText(problem);
    m_textListing->setVisible(!problem.isEmpty());
    if (SameFrames(frames, m_recording.Frames()))
        return;
    m_recording.SetFrames(frames);
    m_textDeviceAgreement->clear();
    StartScan();
    SelectListRow();
}

// While the rules being edited are the device's, one detector run per frame
// gives both agreements; else the device rules run beside them on the same
// read. While following, the follower judges the folder again with the rules.
void RecordingPanel::StartScan()
{
    m_rescanDelay->stop();
    const ColourRules& rules = m_editing.Rules();
    if (!RulesProblem(rules).empty())
        return;
    if (m_follow.Following()) {
        m_follow.SetRules(rules);
        return;
    }
    if (!isVisible())
        return;
    m_scanDue = false;
    m_scanning = true;
    m_recording.ClearRows();
    m_textAgreement->clear();
    // A range of 0..0 would show as busy for ever on an empty folder.
    m_progressRecording->setRange(0, std::max(1, static_cast<int>(m_recording.Frames().size())));
    m_progressRecording->setValue(0);
    // The scan judges the device rules beside on the same read; when the two
    // are the same it runs the detector once.
    m_scan->Start(m_recording.Frames(), rules, DeviceColourRules());
}

void RecordingPanel::Scan_Rows(const std::vector<ScanRow>& rows, std::size_t done, std::size_t total)
{
    m_recording.SetRows(done - rows.size(), rows);
    m_progressRecording->setRange(0, static_cast<int>(total));
    m_progressRecording->setValue(static_cast<int>(done));
}

void RecordingPanel::Scan_Finished(const ScanSummary& rules, const ScanSummary& device)
{
    m_scanning = false;
    m_progressRecording->setValue(m_progressRecording->maximum());
    m_textAgreement->setText(AgreementText(rules));
    m_textDeviceAgreement->setText(AgreementText(device));
}

// The work ended without a result: said so, and the next change or Load tries again.
void RecordingPanel::Work_Failed(const QString& what, const QString& reason)
{
    m_scanDue = m_scanDue || m_scanning;
    m_scanning = false;
    m_progressRecording->setValue(0);
    ShowMessage(this, "RecordingProblem", QMessageBox::Warning, what, reason);
}

// The person choosing a frame, in the list or on the timeline, loads it in
// the main window, which shows it here in turn.
void RecordingPanel::ChooseRow(int row)
{
    Q_EMIT FrameChosen(m_recording.NumberText(row));
}

// Follows a Load made in the main window without loading the frame again.
void RecordingPanel::SelectListRow()
{
    const int row = m_recording.RowOfNumberText(m_frame.Typed());
    m_plotTimeline->SetCurrentRow(row);
    if (row < 0)
        return;
    const QModelIndex index = m_filter->mapFromSource(m_recording.index(row, 0));
    if (!index.isValid() || index.row() == m_listRecording->currentIndex().row())
        return;
    m_listRecording->setCurrentIndex(index);
    m_listRecording->scrollTo(index);
}
