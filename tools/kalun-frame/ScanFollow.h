#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "FollowFrames.h"
#include "FrameList.h"
#include "ScanFrames.h"

// What ends scan --follow by itself, besides Ctrl+C and SIGTERM.
struct FollowLimits {
    std::optional<int> count;                       // this many rows
    std::optional<std::chrono::milliseconds> time;  // this long
};

// scan --follow: hands the row of each frame of `folder` to `report` as the
// frame is written (FollowFrames), standard output flushed at each, with the
// summary so far on one line kept up to date under the rows when standard
// output is a terminal, until Ctrl+C, SIGTERM or a limit ends it.
FollowEnd FollowScan(const std::string& folder, const ScanOptions& options, const FollowLimits& limits,
                     ScanSink& report);

// The file column's width for a followed folder: wide enough for the frames
// to come as well as for `sources`, the frames already there.
std::size_t FollowedFileWidth(const std::string& folder, const std::vector<FrameSource>& sources);
