#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "Circle.h"
#include "ColourRules.h"
#include "FrameData.h"
#include "FrameJudge.h"
#include "FrameList.h"
#include "ScanSummary.h"
#include "ScanVerdict.h"

struct ScanOptions {
    double tolerance = DefaultTolerance;  // pixels, for Compare
    ColourRules rules = DeviceColourRules();
    unsigned threads = 0;  // 0: one per core
    // Other rules to run the detector with on the same frame, read once, so
    // two rule sets are compared frame by frame; must be valid when set.
    std::optional<ColourRules> against;
    // Each readable row carries the bytes it judged (ScanRow::frame), for
    // one who shows the frame a row speaks of without reading it again.
    bool keepFrames = false;
};

// One frame's line of the report.
struct ScanRow {
    std::string file;
    int number = -1;    // the source's frame number
    std::string error;  // set when the frame could not be read; nothing else is then
    Circle stored;
    Circle cog;  // CogX, CogY, CogR
    Comparison comparison;
    FailedChecks failed;                     // why, when the detector reported 0, 0, 0
    std::string reason;                      // the same in words, as DescribeRejection gives it
    std::string note;                        // a file of another length than a frame's, as it was read
    std::optional<RulesOutcome> against;     // with ScanOptions::against, for a readable frame
    std::shared_ptr<const FrameData> frame;  // with ScanOptions::keepFrames, for a readable frame

    bool Readable() const { return error.empty(); }
};

// Receives the rows in the order of the sources, one at a time, on the thread
// that called ScanFrames; the rows so far are also the scan's progress.
class ScanSink {
public:
    virtual ~ScanSink() = default;
    // `index` is the row's source's position in the sources (index + 1 rows so far).
    virtual void Row(std::size_t index, const ScanRow& row) = 0;
};

// Reads each frame, runs the detector on it with `options.rules` as the
// viewer's Cog does and compares its result with the stored circle, handing
// each row to `sink` in source order. An unreadable frame becomes an error
// row and the scan goes on. Frames are shared out over `options.threads`
// workers, yet the rows and summary are those of one thread. Memory stays
// bounded whatever the number of frames. A stop request ends the scan after
// the rows already handed over; the summary covers those rows. An exception
// of the sink, or of the scan on any thread (std::bad_alloc), ends the scan
// and is thrown here once the other threads have stopped; so is a
// ThreadStartError when a thread cannot be started (as HelperThreads has
// every pool fail).
// `options.rules` must be valid (RulesProblem gives "").
ScanSummary ScanFrames(const std::vector<FrameSource>& sources, const ScanOptions& options, ScanSink& sink,
                       std::stop_token stop = {});
