#pragma once

#include <string>
#include <vector>

#include <QObject>
#include <QString>

#include "BackgroundTask.h"
#include "ColourRules.h"
#include "FrameData.h"
#include "ScanFrames.h"

// Following the working folder as the device records into it: one state
// shared by the main window and "Inspect and tune". The follower runs as
// background work and judges each frame once it is whole, with the rules
// being edited and the device rules beside them; its rows reach the window's
// thread in batches, and the newest frame's bytes are read in the background
// too, so the window's thread never waits and never reads a file.
//
// The newest frame is shown until the person chooses another one (in the
// list, on the timeline, or by typing a number); then rows keep arriving but
// the frame shown stays, until the person chooses the newest frame again or
// starts following anew.
class LiveFollow : public QObject {
    Q_OBJECT

public:
    explicit LiveFollow(QObject* parent = nullptr);

    bool Following() const { return m_following; }
    // Starts following the working folder, or stops at once without waiting.
    void SetFollowing(bool following);
    // Judges with `rules` from now on; while following, the folder's frames
    // are judged again from the first. `rules` must be valid.
    void SetRules(const ColourRules& rules);
    // The person chose the frame named `typed`: the newest frame is shown
    // again only when it is that one.
    void PersonChose(const QString& typed);
    // Whether each new frame is shown as it arrives.
    bool ShowsNewest() const { return m_following && !m_chosen; }

Q_SIGNALS:
    void FollowingChanged(bool following);
    // Following (re)started: rows come again from the folder's first frame.
    void Started();
    // The next rows judged, in order; a frame judged again comes again.
    void RowsArrived(const std::vector<ScanRow>& rows);
    // The newest frame, to show, named `typed` as the main window's field names it.
    void NewestFrame(const FrameData& frame, const QString& typed);
    // Following ended without being asked to: `reason` says why
    // ("cannot follow …: No such file or directory").
    void Failed(const QString& reason);

private:
    void Start();
    void Rows_Arrived(std::vector<ScanRow> rows);
    void ReadNewest(const std::string& file, const QString& typed);
    void Work_Failed(const QString& reason);

    BackgroundTask m_follower;
    BackgroundTask m_reader;  // the newest frame's bytes; a newer frame stops the read of an older one
    ColourRules m_rules = DeviceColourRules();
    bool m_following = false;
    bool m_chosen = false;  // the person chose a frame other than the newest
    QString m_newest;       // the newest frame's name as typed
};
