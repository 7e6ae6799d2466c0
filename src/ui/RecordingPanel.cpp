#include "RecordingPanel.h"

#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include "FollowFeed.h"
#include "FrameShown.h"
#include "ListThenScanFeed.h"
#include "LiveFollow.h"
#include "PlotTimeline.h"
#include "RecordingList.h"
#include "RecordingModel.h"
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

}  // namespace

RecordingPanel::RecordingPanel(RecordingModel& recording, const RulesEditing& editing, const FrameShown& frame,
                               LiveFollow& follow, QWidget* parent)
    : QWidget(parent), m_recording(recording), m_editing(editing), m_frame(frame), m_follow(follow)
{
    m_listFeed = new ListThenScanFeed(m_recording, m_editing, this);
    m_followFeed = new FollowFeed(m_recording, m_editing, m_follow, this);
    m_rescanDelay = new QTimer(this);
    m_rescanDelay->setSingleShot(true);
    m_rescanDelay->setInterval(RescanDelayMs);
    CreateList();
    ConnectWork();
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
    QSizePolicy keepsPlace = m_progressRecording->sizePolicy();
    keepsPlace.setRetainSizeWhenHidden(true);
    m_progressRecording->setSizePolicy(keepsPlace);
    m_progressRecording->hide();
    layout->addWidget(m_progressRecording);
    m_textListing = Named(ReadOnlyField(), "TextListing");
    m_textListing->hide();
    layout->addWidget(m_textListing);
    layout->addLayout(CreateAgreements());
}

// The boxes on a line; under them, while following, Live and the state on
// a line of their own, so "held at frame N (M newer)" has the column's width
// and never widens the window past a laptop's screen.
QLayout* RecordingPanel::CreateListOptions()
{
    auto* options = new QVBoxLayout;
    auto* boxes = new QHBoxLayout;
    m_checkDisagreements = Named(new QCheckBox(tr("Disagreements only")), "CheckDisagreements");
    boxes->addWidget(m_checkDisagreements);
    m_checkFollow = Named(new QCheckBox(tr("Follow new frames")), "CheckFollow");
    m_checkFollow->setChecked(m_follow.Following());
    m_listRecording->SetEndGoesLive(m_follow.Following());
    boxes->addWidget(m_checkFollow);
    boxes->addStretch();
    options->addLayout(boxes);
    auto* live = new QHBoxLayout;
    m_commandLive = Named(new QPushButton(tr("Live")), "CommandLive");
    m_commandLive->setToolTip(tr("Show the newest frame, and each new one as it comes (End)"));
    live->addWidget(m_commandLive);
    m_labelLive = Named(WrappedText(1), "LabelLive");
    live->addWidget(m_labelLive, 1);
    options->addLayout(live);
    ShowLiveState();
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

QString RecordingPanel::Folder() const
{
    return m_listFeed->Folder().isEmpty() ? QDir::currentPath() : m_listFeed->Folder();
}

// The box and the main window's F5 share one follow state, which picks the feed.
void RecordingPanel::ConnectWork()
{
    connect(&m_frame, &FrameShown::Changed, this, [this] {
        Feed().FrameShown(m_frame.Typed());
        SelectListRow();
        ShowLiveState();
    });
    connect(&m_editing, &RulesEditing::Changed, this, &RecordingPanel::Rules_Changed);
    connect(m_rescanDelay, &QTimer::timeout, this, [this] {
        Feed().RulesSettled();
        // A follower started later judges with the rules as they are then.
        if (!m_follow.Following())
            m_followFeed->RulesSettled();
    });
    connect(m_listRecording, &RecordingList::RowChosen, this,
            [this](const QModelIndex& current) { ChooseRow(m_filter->mapToSource(current).row()); });
    connect(m_plotTimeline, &PlotTimeline::RowChosen, this, &RecordingPanel::ChooseRow);
    connect(m_checkFollow, &QCheckBox::toggled, &m_follow, &LiveFollow::SetFollowing);
    connect(&m_follow, &LiveFollow::FollowingChanged, this, &RecordingPanel::Following_Changed);
    connect(&m_follow, &LiveFollow::LiveChanged, this, &RecordingPanel::ShowLiveState);
    connect(m_commandLive, &QPushButton::clicked, &m_follow, &LiveFollow::GoLive);
    connect(m_listRecording, &RecordingList::LiveAsked, &m_follow, &LiveFollow::GoLive);
    // The follower judges the folder's frames: the listing and scan under
    // way would only repeat it.
    connect(&m_follow, &LiveFollow::Started, m_listFeed, &ListThenScanFeed::Superseded);
    ConnectFeed(m_listFeed);
    ConnectFeed(m_followFeed);
}

void RecordingPanel::ConnectFeed(RecordingFeed* feed)
{
    connect(feed, &RecordingFeed::Progress, this, &RecordingPanel::Feed_Progress);
    connect(feed, &RecordingFeed::Listing, this, &RecordingPanel::Feed_Listing);
    connect(feed, &RecordingFeed::RulesAgreement, m_textAgreement, &QLineEdit::setText);
    connect(feed, &RecordingFeed::DeviceAgreement, m_textDeviceAgreement, &QLineEdit::setText);
    connect(feed, &RecordingFeed::RowsChanged, this, &RecordingPanel::SelectListRow);
    connect(feed, &RecordingFeed::RowsChanged, this, &RecordingPanel::ShowLiveState);
    connect(feed, &RecordingFeed::ListingProblem, this, &RecordingPanel::Feed_ListingProblem);
    connect(feed, &RecordingFeed::Failed, this, &RecordingPanel::Feed_Failed);
}

RecordingFeed& RecordingPanel::Feed() const
{
    if (m_follow.Following())
        return *m_followFeed;
    return *m_listFeed;
}

// Back from following, the rows the follower judged stay; the folder is
// listed as before when it shows, and scanned where a row has no verdict.
void RecordingPanel::Following_Changed(bool following)
{
    m_checkFollow->setChecked(following);
    m_listRecording->SetEndGoesLive(following);
    ShowLiveState();
    if (!following && isVisible())
        m_listFeed->Resume();
}

// The work a hidden panel put off starts as it shows.
void RecordingPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    Feed().Resume();
}

// Nobody sees the verdicts of a hidden panel.
void RecordingPanel::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_rescanDelay->stop();
    Feed().Pause();
}

// The feed is told at once, and judges again once the person pauses.
void RecordingPanel::Rules_Changed()
{
    Feed().RulesChanging();
    if (isVisible())
        m_rescanDelay->start();
}

// A range of 0..0 would show as busy for ever on an empty folder; with no
// frames to judge the bar shows nothing at all, keeping its place.
void RecordingPanel::Feed_Progress(std::size_t done, std::size_t total)
{
    m_progressRecording->resetFormat();
    m_progressRecording->setRange(0, std::max(1, static_cast<int>(total)));
    m_progressRecording->setValue(static_cast<int>(done));
    m_progressRecording->setVisible(total > 0);
}

// How many entries a folder holds is known only once all are read: the bar
// counts them in its text until the frames' judging gives it a length.
void RecordingPanel::Feed_Listing(std::size_t entries)
{
    m_progressRecording->setRange(0, 1);
    m_progressRecording->setValue(0);
    m_progressRecording->setFormat(tr("Listing the folder: %L1 entries read").arg(entries));
    m_progressRecording->setVisible(true);
}

void RecordingPanel::Feed_ListingProblem(const QString& problem)
{
    m_textListing->setText(problem);
    m_textListing->setVisible(!problem.isEmpty());
}

void RecordingPanel::Feed_Failed(const QString& what, const QString& reason)
{
    ShowMessage(this, "RecordingProblem", QMessageBox::Warning, what, reason);
}

// The person choosing a frame, in the list or on the timeline, loads it in
// the main window, which shows it here in turn. While following, the last
// row is the live end: the newest frame, which may have come since.
void RecordingPanel::ChooseRow(int row)
{
    if (m_follow.Following() && row == m_recording.rowCount() - 1) {
        m_follow.GoLive();
        return;
    }
    Q_EMIT FrameChosen(m_recording.NumberText(row));
}

// Held, the count of newer frames is of the rows after the frame shown, or
// of every row when the frame shown is not listed.
void RecordingPanel::ShowLiveState()
{
    const bool following = m_follow.Following();
    m_commandLive->setVisible(following);
    m_labelLive->setVisible(following);
    m_commandLive->setEnabled(!m_follow.ShowsNewest());
    if (!following)
        return;
    if (m_follow.ShowsNewest()) {
        m_labelLive->setText(tr("live"));
        return;
    }
    const int newer = m_recording.rowCount() - 1 - m_recording.RowOfNumberText(m_frame.Typed());
    m_labelLive->setText(tr("held at frame %1 (%2 newer)").arg(m_frame.Typed()).arg(newer));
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
