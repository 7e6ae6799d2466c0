#pragma once

#include <cstddef>
#include <functional>
#include <stop_token>
#include <vector>

#include "FrameList.h"
#include "LightEstimate.h"

struct ReportHeading;

// The frames re-lit for a report's figures under light: at most this many,
// evenly spread over the recording, as many as rules fit re-lights of the
// frames it holds out. A share from 600 frames moves by about two points,
// and they take 8 MiB to hold, whatever the length of the recording.
inline constexpr std::size_t LightSampleFrames = 600;

// Both rule sets' agreement under a range of light, on the same frames.
struct ReportLight {
    LightEstimate rules;
    LightEstimate against;
};

// The frames re-lit for the figures under light, and their positions among
// the sources.
struct LightSample {
    std::vector<FrameData> frames;
    std::vector<std::size_t> positions;
};

// The frames at SpreadPositions(sources, LightSampleFrames), read again; a
// frame that cannot be read is left out (the scan lists it).
LightSample ReadLightSample(const std::vector<FrameSource>& sources);

// Re-lights the sample across `range` with EstimateUnderLight, for the
// heading's rules and then its against rules (once when the two are the
// same), on `threads` workers (0: one per core). `progress(done, total)`
// counts frames re-lit for both (total: the sample once for each set re-lit)
// on the calling thread, ending at total unless stopped. A stop request
// leaves the estimates without frames.
ReportLight EstimateReportLight(const std::vector<FrameSource>& sources, const ReportHeading& heading,
                                const LightRange& range, unsigned threads,
                                const std::function<void(std::size_t done, std::size_t total)>& progress,
                                std::stop_token stop);
