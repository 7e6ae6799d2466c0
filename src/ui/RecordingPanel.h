#pragma once

#include <vector>

#include <QString>
#include <QWidget>

#include "FrameList.h"
#include "ScanSummary.h"

class FitPanel;
class FolderListing;
class FrameShown;
class LiveFollow;
class PlotTimeline;
class QCheckBox;
class QLineEdit;
class QProgressBar;
class QSortFilterProxyModel;
class QTimer;
class RecordingList;
class RecordingModel;
class RecordingScan;
class ReportPanel;
class RulesEditing;
struct ScanRow;

// The recording of the working folder: its frames listed in the background,
// each with its verdict under the rules being edited, read once per frame
// beside the device rules; the verdicts as a list and a timeline, the
// agreement of both rule sets, the fit and the report. Choosing a frame asks
// the main window to load it. A hidden panel starts no work. While following
// the recording as it is written, the follower gives the rows instead: each
// new frame joins the list, a frame written again takes its new verdict, and
// the agreements are counted as rows come, with no rescan of the folder.
class RecordingPanel : public QWidget {
    Q_OBJECT

public:
    RecordingPanel(RecordingModel& recording, const RulesEditing& editing, const FrameShown& frame, LiveFollow& follow,
                   QWidget* parent = nullptr);
    ~RecordingPanel() override;

    FitPanel* Fit() const { return m_fitPanel; }

Q_SIGNALS:
    // The person chose the frame named `number` (as typed in the main window).
    void FrameChosen(const QString& number);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void CreateList();
    QLayout* CreateAgreements();
    void CreateFitAndReport();
    QLayout* CreateListOptions();
    void ConnectWork();
    void ConnectFollow();
    void Follow_Started();
    void Follow_Rows(const std::vector<ScanRow>& rows);
    void Frame_Changed();
    void Rules_Changed();
    void ListIfNeeded();
    void Listing_Listed(const std::vector<FrameSource>& frames, const QString& problem);
    void StartScan();
    void Scan_Rows(const std::vector<ScanRow>& rows, std::size_t done, std::size_t total);
    void Scan_Finished(const ScanSummary& rules, const ScanSummary& device);
    void Work_Failed(const QString& what, const QString& reason);
    void ChooseRow(int row);
    void SelectListRow();

    RecordingModel& m_recording;
    const RulesEditing& m_editing;
    const FrameShown& m_frame;
    LiveFollow& m_follow;
    bool m_scanDue = false;   // the verdicts shown are not those of the rules now
    bool m_scanning = false;  // a scan is under way
    FolderListing* m_listing = nullptr;
    RecordingScan* m_scan = nullptr;
    QTimer* m_rescanDelay = nullptr;
    QSortFilterProxyModel* m_filter = nullptr;
    PlotTimeline* m_plotTimeline = nullptr;
    RecordingList* m_listRecording = nullptr;
    QCheckBox* m_checkDisagreements = nullptr;
    QCheckBox* m_checkFollow = nullptr;
    QProgressBar* m_progressRecording = nullptr;
    QLineEdit* m_textListing = nullptr;
    QLineEdit* m_textAgreement = nullptr;
    QLineEdit* m_textDeviceAgreement = nullptr;
    FitPanel* m_fitPanel = nullptr;
    ReportPanel* m_reportPanel = nullptr;
};
