#pragma once

#include <cstddef>

#include <QObject>
#include <QString>

class RecordingModel;
class RulesEditing;

// Where the recording list's frames and verdicts come from: the folder listed
// and then scanned, or the folder followed as it is written. A feed writes
// into the recording model and tells the panel what to show beside it; the
// panel forwards what happens to it to whichever feed is in use.
class RecordingFeed : public QObject {
    Q_OBJECT

public:
    RecordingFeed(RecordingModel& recording, const RulesEditing& editing, QObject* parent)
        : QObject(parent), m_recording(recording), m_editing(editing)
    {
    }

    // The panel shows: work it put off may start.
    virtual void Resume() = 0;
    // The panel hides, or another feed takes over: nobody sees this feed's verdicts.
    virtual void Pause() = 0;
    // The main window shows the frame named `typed`.
    virtual void FrameShown(const QString& typed) = 0;
    // The rules being edited are changing: the verdicts shown no longer hold.
    virtual void RulesChanging() = 0;
    // The person paused after changing the rules: judge with them (when usable).
    virtual void RulesSettled() = 0;

Q_SIGNALS:
    // `done` of `total` frames judged so far.
    void Progress(std::size_t done, std::size_t total);
    // The folder is being listed: `entries` of its entries read so far.
    void Listing(std::size_t entries);
    // The agreements to show; an empty text clears its field.
    void RulesAgreement(const QString& text);
    void DeviceAgreement(const QString& text);
    // Rows joined the model or it was listed anew: the frame shown may be among them.
    void RowsChanged();
    // Why the folder's listing is incomplete; empty when it is whole.
    void ListingProblem(const QString& problem);
    // The work ended without a result: `what` failed and `reason` says why.
    void Failed(const QString& what, const QString& reason);

protected:
    RecordingModel& m_recording;
    const RulesEditing& m_editing;
};
