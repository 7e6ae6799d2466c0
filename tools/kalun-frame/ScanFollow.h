#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "FollowFrames.h"
#include "FrameList.h"
#include "ScanFrames.h"
#include "SignalStop.h"

// scan --follow: hands the row of each frame of `folder` to `report` as the
// frame is written (FollowFrames), standard output flushed at each, with the
// summary so far on one line kept up to date under the rows when standard
// output is a terminal, until `stop` (Ctrl+C, SIGTERM, a time limit) or
// `count` rows end it.
FollowEnd FollowScan(const std::string& folder, const ScanOptions& options, std::optional<int> count, ScanSink& report,
                     SignalStop& stop);

// Throws ToolError "cannot follow <folder>: <why>" unless `folder` is a folder.
void RefuseUnfollowable(const std::string& folder);

// The file column's width for a followed folder: wide enough for the frames
// to come as well as for `sources`, the frames already there.
std::size_t FollowedFileWidth(const std::string& folder, const std::vector<FrameSource>& sources);
