#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "FollowFrames.h"
#include "FrameList.h"
#include "ScanFrames.h"
#include "SignalStop.h"
#include "StoppableOutput.h"

// How scan --follow follows and when it ends.
struct FollowScanOptions {
    // End after this many new frames: frames that came after following
    // started; with `fromStart`, the frames already there count too.
    std::optional<int> count;
    bool fromStart = false;
    std::optional<std::chrono::milliseconds> poll;  // list the folder at this interval
};

// scan --follow: once following has started, says on standard error how it
// follows and calls `startReport` for the report the rows go to, then hands
// it the row of each frame of `folder` as the frame is written
// (FollowFrames), standard output flushed at each, with the summary so far on
// one line kept up to date under the rows when standard output is a
// terminal, until `stop` (Ctrl+C, SIGTERM, SIGHUP, a reader gone, a time
// limit) or the count ends it. A reader of standard output that is gone or
// stalled (`output` lost) ends it as a stop does.
FollowEnd FollowScan(const std::string& folder, const ScanOptions& options, const FollowScanOptions& follow,
                     const std::function<ScanSink&()>& startReport, StoppableOutput& output, SignalStop& stop);

// Throws ToolError "cannot follow <folder>: <why>" unless `folder` is a folder.
void RefuseUnfollowable(const std::string& folder);

// Throws ToolError (bad arguments) when `output` would be a frame of the
// followed `folder`: a frame the device writes later would replace it.
void RefuseFollowedFrameName(const std::string& output, const std::string& folder);

// The file column's width for a followed folder: wide enough for the frames
// to come as well as for `sources`, the frames already there.
std::size_t FollowedFileWidth(const std::string& folder, const std::vector<FrameSource>& sources);
