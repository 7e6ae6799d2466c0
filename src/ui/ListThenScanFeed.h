#pragma once

#include <vector>

#include "FrameList.h"
#include "ListedRow.h"
#include "RecordingFeed.h"
#include "ScanSummary.h"

class FolderListing;
class RecordingScan;

// The working folder listed in the background, then each frame judged under
// the rules being edited, read once per frame beside the device rules. A
// rules change rescans once the person pauses; a frame the list lacks lists
// the folder again. A paused feed starts no work and resumes what it put off.
class ListThenScanFeed : public RecordingFeed {
    Q_OBJECT

public:
    ListThenScanFeed(RecordingModel& recording, const RulesEditing& editing, QObject* parent);

    void Resume() override;
    void Pause() override;
    // The follower judges every frame with the rules being edited: the scan
    // put off is no longer due, and the feed pauses.
    void Superseded();
    void FrameShown(const QString& typed) override;
    void RulesChanging() override;
    void RulesSettled() override;

    // The folder listed last, or being listed.
    const QString& Folder() const;

private:
    void ListIfNeeded();
    void Listing_Listed(const std::vector<FrameSource>& frames, const QString& problem);
    void StartScan();
    void Scan_Rows(const std::vector<ListedRow>& rows, std::size_t done, std::size_t total);
    void Scan_Finished(const ScanSummary& rules, const ScanSummary& device);
    void Work_Failed(const QString& what, const QString& reason);
    void ShowProgress(std::size_t done, std::size_t total);

    QString m_typed;              // the frame shown, as the main window names it
    bool m_active = false;        // the panel shows this feed
    bool m_scanDue = false;       // the verdicts shown are not those of the rules now
    bool m_scanning = false;      // a scan is under way
    std::size_t m_shownDone = 0;  // the progress shown last
    std::size_t m_shownTotal = 0;
    FolderListing* m_listing = nullptr;
    RecordingScan* m_scan = nullptr;
};
