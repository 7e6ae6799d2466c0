#include "ListThenScanFeed.h"

#include <QDir>
#include <QTimer>

#include <algorithm>

#include "FolderListing.h"
#include "RecordingModel.h"
#include "RecordingScan.h"
#include "RulesEditing.h"

namespace {

bool SameFrames(const std::vector<FrameSource>& a, const std::vector<FrameSource>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const FrameSource& x, const FrameSource& y) {
        return x.path == y.path && x.number == y.number;
    });
}

}  // namespace

ListThenScanFeed::ListThenScanFeed(RecordingModel& recording, const RulesEditing& editing, QObject* parent)
    : RecordingFeed(recording, editing, parent), m_listing(new FolderListing(this)), m_scan(new RecordingScan(this))
{
    // A scan under way keeps the bar: the listing beside it is a look for new frames.
    connect(m_listing, &FolderListing::Reading, this, [this](std::size_t entries) {
        if (!m_scanning)
            Q_EMIT Listing(entries);
    });
    connect(m_listing, &FolderListing::Listed, this, &ListThenScanFeed::Listing_Listed);
    connect(m_listing, &FolderListing::Failed, this,
            [this](const QString& reason) { Work_Failed(tr("The folder could not be listed."), reason); });
    connect(m_scan, &RecordingScan::RowsScanned, this, &ListThenScanFeed::Scan_Rows);
    connect(m_scan, &RecordingScan::Finished, this, &ListThenScanFeed::Scan_Finished);
    connect(m_scan, &RecordingScan::Failed, this,
            [this](const QString& reason) { Work_Failed(tr("The recording could not be scanned."), reason); });
}

const QString& ListThenScanFeed::Folder() const
{
    return m_listing->Folder();
}

// The work put off while paused starts now.
void ListThenScanFeed::Resume()
{
    m_active = true;
    ListIfNeeded();
    if (m_scanDue || !m_recording.AllJudged())
        StartScan();
}

// Nobody sees the verdicts: the listing and the scan stop.
void ListThenScanFeed::Pause()
{
    m_active = false;
    m_listing->Stop();
    m_scan->Stop();
    m_scanDue = m_scanDue || m_scanning;
    m_scanning = false;
}

void ListThenScanFeed::Superseded()
{
    Pause();
    m_scanDue = false;
}

// A frame of the folder listed is found at once; a frame the list lacks
// (recorded since, or in another folder) lists the folder again.
void ListThenScanFeed::FrameShown(const QString& typed)
{
    m_typed = typed;
    ListIfNeeded();
}

void ListThenScanFeed::ListIfNeeded()
{
    const QString folder = QDir::currentPath();
    // The frame is looked for again when the listing under way arrives.
    if (!m_active || (m_listing->Running() && folder == m_listing->Folder()))
        return;
    if (folder != m_listing->Folder() || m_recording.RowOfNumberText(m_typed) < 0)
        m_listing->Start(folder);
}

// The verdicts shown stay until the rescan starts; the agreement, which no
// longer holds, goes at once. The scan stopped ends on its own thread.
void ListThenScanFeed::RulesChanging()
{
    m_scan->Stop();
    m_scanning = false;
    Q_EMIT RulesAgreement({});
    m_scanDue = true;
}

void ListThenScanFeed::RulesSettled()
{
    StartScan();
}

// A new list of frames is scanned; the same list keeps its verdicts.
void ListThenScanFeed::Listing_Listed(const std::vector<FrameSource>& frames, const QString& problem)
{
    Q_EMIT ListingProblem(problem);
    if (frames.empty())
        ShowProgress(0, 0);
    // The bar counted the entries read: it shows the verdicts' progress again.
    if (SameFrames(frames, m_recording.Frames())) {
        ShowProgress(m_shownDone, m_shownTotal);
        return;
    }
    m_recording.SetFrames(frames);
    Q_EMIT DeviceAgreement({});
    StartScan();
    Q_EMIT RowsChanged();
}

// The scan judges the device rules beside on the same read; when the two are
// the same it runs the detector once.
void ListThenScanFeed::StartScan()
{
    const ColourRules& rules = m_editing.Rules();
    if (!RulesProblem(rules).empty() || !m_active)
        return;
    m_scanDue = false;
    m_scanning = true;
    m_recording.ClearRows();
    Q_EMIT RulesAgreement({});
    ShowProgress(0, m_recording.Frames().size());
    m_scan->Start(m_recording.Frames(), rules, DeviceColourRules());
}

void ListThenScanFeed::Scan_Rows(const std::vector<ListedRow>& rows, std::size_t done, std::size_t total)
{
    m_recording.SetRows(done - rows.size(), rows);
    ShowProgress(done, total);
}

void ListThenScanFeed::Scan_Finished(const ScanSummary& rules, const ScanSummary& device)
{
    m_scanning = false;
    const std::size_t frames = m_recording.Frames().size();
    ShowProgress(frames, frames);
    Q_EMIT RulesAgreement(AgreementText(rules));
    Q_EMIT DeviceAgreement(AgreementText(device));
}

void ListThenScanFeed::ShowProgress(std::size_t done, std::size_t total)
{
    m_shownDone = done;
    m_shownTotal = total;
    Q_EMIT Progress(done, total);
}

// Said so, and the next change or Load tries again.
void ListThenScanFeed::Work_Failed(const QString& what, const QString& reason)
{
    m_scanDue = m_scanDue || m_scanning;
    m_scanning = false;
    ShowProgress(0, std::max<std::size_t>(m_recording.Frames().size(), 1));
    Q_EMIT Failed(what, reason);
}
