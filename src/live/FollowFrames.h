#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>

#include "ColourRules.h"
#include "FileStamp.h"
#include "FrameArrivals.h"
#include "ScanFrames.h"
#include "ScanSummary.h"

// Rules handed to a running follower, from any thread: the frames judged
// after a change are judged with the new rules, and every frame judged before
// is judged again with them in the follower's own time, its row replacing
// the earlier one, without following anew.
class FollowRulesChange {
public:
    // `rules` must be valid (RulesProblem gives "").
    void Change(const ColourRules& rules);
    // The follower's side: the rules given since the last Take, if any.
    std::optional<ColourRules> Take();
    // The follower's side: how to wake it for a change; empty once it ended.
    void SetWake(std::function<void()> wake);

private:
    std::mutex m_mutex;
    std::optional<ColourRules> m_rules;
    std::function<void()> m_wake;
};

struct FollowOptions {
    ScanOptions scan;  // rules, tolerance, against, threads for the frames already there
    // How long a frame its writer keeps open must stay unchanged to be whole
    // (FrameArrivals): at its full length, and short of it.
    std::chrono::milliseconds settle = DefaultSettle;
    std::chrono::milliseconds shortSettle = ShortFileSettle;
    // List the folder at this interval rather than ask the system of its
    // writes; the settle time at full length is then one interval.
    std::optional<std::chrono::milliseconds> poll;
    // Where new rules come from while following, if they may change.
    std::shared_ptr<FollowRulesChange> rulesChange;
    // The versions an earlier follower of this folder judged with these
    // rules (FollowedRow::stamp by frame name): following resumes, and a
    // frame found as it was then keeps its earlier row, not judged again.
    std::map<std::string, FileStamp> judgedBefore;
};

// One frame's row as the follower hands it on.
struct FollowedRow {
    const ScanRow& row;
    const ScanSummary& soFar;   // every frame so far, this row's verdict counted in place of any earlier one
    bool alreadyThere = false;  // the first row of a frame that was there when following started
    bool replaces = false;      // the frame was judged before: this row takes the place of its earlier one
    FileStamp stamp;            // the version judged
    bool again = false;         // that very version was judged before, with the rules before a change
};

// Receives what the follower finds, on the thread that called FollowFrames.
class FollowSink {
public:
    virtual ~FollowSink() = default;
    // Following has started: the folder is followed, `how` says how
    // (FolderWatch::How). Comes before any row, and never when following
    // could not start.
    virtual void Started(const std::string& how) { static_cast<void>(how); }
    // Each frame's row as it is judged; by default handed to Row.
    virtual void Followed(const FollowedRow& followed) { Row(followed.row, followed.soFar); }
    virtual void Row(const ScanRow& row, const ScanSummary& soFar)
    {
        static_cast<void>(row);
        static_cast<void>(soFar);
    }
};

// How following ended.
struct FollowEnd {
    ScanSummary summary;  // one verdict per frame, the last row of each (FrameTally)
    // "" after a stop request; else why following could not start or go on,
    // e.g. "cannot follow <folder>: No such file or directory".
    std::string error;
    bool started = false;  // whether Started was called
    // The versions judged with the rules at the end, by frame name (as many
    // as FrameArrivals remembers): a follower of this folder started again
    // with them as FollowOptions::judgedBefore resumes where this one ended.
    std::map<std::string, FileStamp> judged;
};

// Judges the kalun<N>.bin entries of `folder` as they are written, each as
// ScanFrames does, until `stop` is requested; blocks the calling thread the
// whole time, asleep while nothing is written. The frames already there come
// first, by frame number, once whole, judged on `options.scan.threads` as a
// scan is (a new frame waits for them); then each new version of a frame once it is whole (FrameArrivals
// says when): closed by its writer, renamed into place, or unchanged over the
// settle time. Each version is judged once, never half-written; a frame
// replaced or rewritten is judged again and its row replaces the earlier
// one in the summary. Removed frames and gaps in the numbers are simply not
// judged. Entries named as frames that are not regular files (pipes,
// devices, folders, links to nothing) and frames that cannot be looked at
// give the error rows a scan gives. Other names are left alone.
// A stop request, from any thread, wakes the follower at once and it returns
// after the row in hand: the caller's stop never waits for it. So a window
// runs it as a background task's work with the task's stop token, its sink
// posting rows to the window's thread, and stopping is one request_stop.
// Memory stays bounded by the frames being written at the time and the
// frames remembered as judged (FrameArrivals::JudgedMemory), and grows by a
// small record a frame for the summary; no frame's bytes are kept.
// An exception of the sink ends following and is thrown here.
// `options.scan.rules` must be valid (RulesProblem gives "").
FollowEnd FollowFrames(const std::string& folder, const FollowOptions& options, FollowSink& sink, std::stop_token stop);
