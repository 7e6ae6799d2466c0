#pragma once

#include <chrono>
#include <stop_token>
#include <string>

#include "ScanFrames.h"
#include "ScanSummary.h"

// A writer that stops for this long has left its frame as it will stay.
inline constexpr std::chrono::milliseconds DefaultSettle{500};

struct FollowOptions {
    ScanOptions scan;  // rules, tolerance, against; the frames are judged one at a time
    // How long a frame must stop growing short of FrameBytes before it is
    // judged as it is (a short file).
    std::chrono::milliseconds settle = DefaultSettle;
};

// Receives each frame's row as it is judged, with the summary of every row so
// far, on the thread that called FollowFrames.
class FollowSink {
public:
    virtual ~FollowSink() = default;
    virtual void Row(const ScanRow& row, const ScanSummary& soFar) = 0;
};

// How following ended.
struct FollowEnd {
    ScanSummary summary;  // of every row handed on
    // "" after a stop request; else why following could not go on, e.g.
    // "cannot follow <folder>: No such file or directory".
    std::string error;
};

// Judges the kalun<N>.bin frames of `folder` as they are written, each as
// ScanFrames does, until `stop` is requested; blocks the calling thread the
// whole time, asleep while nothing is written. The frames already there come
// first, by frame number, as a scan of the folder gives them (a short one
// once it has been quiet for the settle time); then each new frame once it
// is whole (FrameArrivals says when): complete, or stopped growing for
// `options.settle` and judged as a short file. Each version of a frame is
// judged once, never half-written; a frame replaced is judged again, removed
// frames and gaps in the numbers are simply not judged. Other names, and
// frame names that are not regular files, are left alone.
// A stop request, from any thread, wakes the follower at once and it returns
// after the row in hand: the caller's stop never waits for it. So a window
// runs it as a background task's work with the task's stop token, its sink
// posting rows to the window's thread, and stopping is one request_stop.
// Memory stays bounded by the frames being written at the time; no frame's
// bytes are kept.
// An exception of the sink ends following and is thrown here.
// `options.scan.rules` must be valid (RulesProblem gives "").
FollowEnd FollowFrames(const std::string& folder, const FollowOptions& options, FollowSink& sink, std::stop_token stop);
