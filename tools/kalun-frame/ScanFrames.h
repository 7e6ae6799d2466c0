#pragma once

#include <string>
#include <vector>

#include "FrameInput.h"
#include "FrameList.h"
#include "ScanSummary.h"
#include "ScanVerdict.h"

struct ScanOptions {
    double tolerance = DefaultTolerance;  // pixels, for Compare
};

// One frame's line of the report.
struct ScanRow {
    std::string file;
    std::string error;  // set when the frame could not be read; nothing else is then
    Circle stored;
    Circle cog;  // CogX, CogY, CogR
    Comparison comparison;
    Rejection rejection;  // why, when the detector reported 0, 0, 0
    std::string note;     // a file of another length than a frame's, as it was read

    bool Readable() const { return error.empty(); }
};

// Receives each row as soon as its frame is scanned.
class ScanSink {
public:
    virtual ~ScanSink() = default;
    virtual void Row(const ScanRow& row) = 0;
};

// Reads each frame, runs FindCog on it as the viewer's Cog does and compares
// its result with the stored circle, handing each row to `sink` in order. An
// unreadable frame becomes an error row and the scan goes on. Memory stays
// the same whatever the number of frames (see ScanTally).
ScanSummary ScanFrames(const std::vector<FrameSource>& sources, const ScanOptions& options, ScanSink& sink);
