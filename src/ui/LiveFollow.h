#pragma once

#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QObject>
#include <QString>

#include "ColourRules.h"
#include "FileStamp.h"
#include "FrameData.h"
#include "JobRunner.h"
#include "ScanFrames.h"

class FollowRulesChange;

// Following the working folder as the device records into it: one state
// shared by the main window and "Inspect and tune". The follower runs as
// background work and judges each frame once it is whole, with the rules
// being edited and the device rules beside them; its rows reach the window's
// thread in batches with the bytes the newest of them judged, so the window's
// thread never waits and never reads a file, and the frame shown is the
// version its row judged. (When a later row of a batch took the bytes' place,
// the newest frame is read again in the background, and shown only if it is
// still the version judged; else that version's own row and bytes follow.)
//
// The newest frame is shown ("live") until the person chooses another one (in
// the list, on the timeline, or by typing a number); then rows keep arriving
// but the frame shown stays ("held"), until the person goes live again
// (GoLive) or chooses the newest frame.
//
// Following stopped and started again resumes: the versions judged before
// are remembered, so only frames written since, or changed, are judged.
class LiveFollow : public QObject {
    Q_OBJECT

public:
    explicit LiveFollow(QObject* parent = nullptr);

    bool Following() const { return m_following; }
    // Starts following the working folder, or stops at once without waiting.
    void SetFollowing(bool following);
    // Judges with `rules` from now on; while following, the running follower
    // takes them and judges the frames judged so far again in its own time,
    // without following anew. `rules` must be valid.
    void SetRules(const ColourRules& rules);
    // The person chose the frame named `typed`: the newest frame is shown
    // again only when it is that one.
    void PersonChose(const QString& typed);
    // Whether each new frame is shown as it arrives.
    bool ShowsNewest() const { return m_following && !m_chosen; }
    // While following, follows anew from the folder's first frame, so that
    // one who listens from now on gets a row for every frame.
    void StartAnew();
    // Shows the newest frame judged, and each new one from now on.
    void GoLive();
    // How many times a follower began judging the folder from its first
    // frame (not resuming).
    int FreshStarts() const { return m_freshStarts; }
Q_SIGNALS:
    void FollowingChanged(bool following);
    // Following (re)started: rows come again from the folder's first frame,
    // or, when it `resumes`, only for the frames written or changed since it
    // stopped: the rows had before still hold.
    void Started(bool resumes);
    // ShowsNewest changed.
    void LiveChanged(bool live);
    // The next rows judged, in order; a frame judged again comes again.
    void RowsArrived(const std::vector<ScanRow>& rows);
    // The newest frame, to show, named `typed` as the main window's field names it.
    void NewestFrame(const FrameData& frame, const QString& typed);
    // Following ended without being asked to: `reason` says why
    // ("cannot follow …: No such file or directory").
    void Failed(const QString& reason);

private:
    // A frame's row with the version it judged.
    struct Followed {
        ScanRow row;
        FileStamp stamp;
        bool again = false;  // that version judged before, with the rules before a change
    };
    using JudgedVersions = std::map<std::string, FileStamp>;
    // What a follower judged, from the moment it ended.
    using JudgedLater = std::shared_future<JudgedVersions>;

    void Start();
    static JudgedVersions TakeJudged(JudgedLater& before);
    void SetChosen(bool chosen);
    void Rows_Arrived(std::vector<Followed> followed);
    void ShowNewest();
    void ReadNewest();
    void Work_Failed(const QString& reason);

    JobRunner* m_follower = nullptr;
    JobRunner* m_reader = nullptr;  // the newest frame's bytes; a newer frame stops the read of an older one
    ColourRules m_rules = DeviceColourRules();
    std::shared_ptr<FollowRulesChange> m_rulesChange;  // to the follower running
    // What the latest follower judged in m_judgedFolder with m_judgedRules,
    // once it has ended: what a follower started again need not judge.
    JudgedLater m_judgedByLast;
    QString m_judgedFolder;
    ColourRules m_judgedRules = m_rules;
    bool m_following = false;
    bool m_chosen = false;  // the person chose a frame other than the newest
    int m_freshStarts = 0;
    QString m_newest;  // the newest frame's name as typed
    std::string m_newestFile;
    FileStamp m_newestStamp;                         // the version of the newest frame its row judged
    std::shared_ptr<const FrameData> m_newestBytes;  // the bytes its row judged, unless a later row took them
};
