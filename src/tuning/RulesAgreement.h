#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <stop_token>
#include <string>
#include <vector>

#include "ColourRules.h"
#include "FrameJudge.h"
#include "FrameList.h"

// On how many of `frames` the detector with `rules` (valid) agrees with the
// frame's circle in `stored` (one per frame), counted on `workers` threads.
std::size_t CountAgreements(const std::vector<FrameData>& frames, const std::vector<Circle>& stored,
                            const ColourRules& rules, double tolerance, unsigned workers);

// How often the detector agrees on frames read from their files, apart for
// those held out of the fit and the others.
struct FileAgreement {
    std::size_t done = 0;  // frames read or found unreadable; fewer than asked after a stop request
    std::size_t learntAgree = 0;
    std::size_t heldOutAgree = 0;
    std::size_t unreadable = 0;
    std::string firstError;  // the first unreadable frame's, in order
};

// Scans the frames of `sources` at `positions` with `rules`, as `scan
// --rules` does, and counts on how many the detector agrees;
// `heldOut[position]` tells the two sets apart. `progress(rows so far)` is
// called on the calling thread.
FileAgreement ScanAgreement(const std::vector<FrameSource>& sources, const std::vector<std::size_t>& positions,
                            const std::vector<std::uint8_t>& heldOut, const ColourRules& rules, double tolerance,
                            unsigned threads, const std::function<void(std::size_t done)>& progress,
                            std::stop_token stop);
