#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "ScanSummary.h"
#include "ScanVerdict.h"

struct ScanRow;

// Adds up rows into a summary with one verdict per frame: a row for a frame
// already counted (the same ScanRow::file) replaces the earlier row, so a
// frame judged again, as a follower judges a frame rewritten, counts once
// with its latest verdict. The summary is then the one a scan of the frames
// as they last were gives. Every counter of the frames (the command line's
// summary, its --fail-over and exit status, a window's, a report's) can
// share it. Memory: a small record per frame (its name and about 32 bytes).
class FrameTally {
public:
    // Counts `row` as its frame's verdict; true when it replaced an earlier one.
    bool Add(const ScanRow& row);
    ScanSummary Summary() const;
    // The frames counted.
    std::size_t Frames() const { return m_frames.size(); }

private:
    struct Counted {
        std::uint64_t order = 0;     // when the frame was first counted: ties among the worst keep it
        double centreDistance = -1;  // below 0 when not measured
        std::int32_t squaredDistance = -1;
        Verdict verdict = Verdict::BothEmpty;
        bool readable = false;
        FailedChecks failed;
    };

    void Count(const Counted& counted, int sign);
    void FindWorst() const;

    std::unordered_map<std::string, Counted> m_frames;
    ScanSummary m_counts;  // the counters, without the centre errors
    std::map<int, std::int64_t> m_squaredDistances;
    std::int64_t m_measured = 0;
    std::uint64_t m_nextOrder = 0;
    // Kept up to date as frames come; found again after a frame was replaced.
    mutable std::optional<std::vector<WorstFrame>> m_worst;
};
