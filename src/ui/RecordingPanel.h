#pragma once

#include <cstddef>

#include <QString>
#include <QWidget>

class FollowFeed;
class FrameShown;
class ListThenScanFeed;
class LiveFollow;
class PlotTimeline;
class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSortFilterProxyModel;
class QTimer;
class RecordingFeed;
class RecordingList;
class RecordingModel;
class RulesEditing;

// The recording of the working folder: its frames with their verdicts under
// the rules being edited and the device rules, as a list and a timeline, the
// agreement of both rule sets. The rows come from a
// RecordingFeed: the folder listed then scanned, or, while following the
// recording as it is written, the follower. Choosing a frame asks the main
// window to load it. A hidden panel starts no work. While following, the
// list's end (End, the last row, the timeline's right end) and the Live
// button are the live frame, and a line says whether the frame shown is live
// or held.
class RecordingPanel : public QWidget {
    Q_OBJECT

public:
    RecordingPanel(RecordingModel& recording, const RulesEditing& editing, const FrameShown& frame, LiveFollow& follow,
                   QWidget* parent = nullptr);
    ~RecordingPanel() override;

    // The folder whose frames the list holds, or the working folder before
    // any listing.
    QString Folder() const;

Q_SIGNALS:
    // The person chose the frame named `number` (as typed in the main window).
    void FrameChosen(const QString& number);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void CreateList();
    QLayout* CreateAgreements();
    QLayout* CreateListOptions();
    void ConnectWork();
    void ConnectFeed(RecordingFeed* feed);
    RecordingFeed& Feed() const;
    void Following_Changed(bool following);
    void Rules_Changed();
    void Feed_Progress(std::size_t done, std::size_t total);
    void Feed_Listing(std::size_t entries);
    void Feed_ListingProblem(const QString& problem);
    void Feed_Failed(const QString& what, const QString& reason);
    void ChooseRow(int row);
    void SelectListRow();
    void ShowLiveState();

    RecordingModel& m_recording;
    const RulesEditing& m_editing;
    const FrameShown& m_frame;
    LiveFollow& m_follow;
    ListThenScanFeed* m_listFeed = nullptr;
    FollowFeed* m_followFeed = nullptr;
    QTimer* m_rescanDelay = nullptr;
    QSortFilterProxyModel* m_filter = nullptr;
    PlotTimeline* m_plotTimeline = nullptr;
    RecordingList* m_listRecording = nullptr;
    QCheckBox* m_checkDisagreements = nullptr;
    QCheckBox* m_checkFollow = nullptr;
    QPushButton* m_commandLive = nullptr;
    QLabel* m_labelLive = nullptr;  // "live", or "held at frame N (M newer)"
    QProgressBar* m_progressRecording = nullptr;
    QLineEdit* m_textListing = nullptr;
    QLineEdit* m_textAgreement = nullptr;
    QLineEdit* m_textDeviceAgreement = nullptr;
};
