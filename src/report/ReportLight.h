#pragma once

#include <cstddef>
#include <functional>
#include <stop_token>
#include <string>
#include <vector>

#include "FrameList.h"
#include "LightEstimate.h"
#include "LightMap.h"

struct ReportHeading;

// The frames re-lit for a report's figures under light: at most this many,
// evenly spread over the recording, as many as rules fit re-lights of the
// frames it holds out. A share from 600 frames moves by about two points,
// and they take 8 MiB to hold, whatever the length of the recording.
inline constexpr std::size_t LightSampleFrames = 600;

// One recording's figures under light, relative to its own light: both rule
// sets' agreement over the range, and the light map of both (the rules
// first; the against rules only when they differ), on the same frames.
struct RecordingLight {
    std::string folder;  // as RecordingFolder names it
    LightEstimate rules;
    LightEstimate against;
    LightMap map;
};

// The figures under light of every recording, in the order they first
// appear among the sources: each re-lit from its own light, never pooled,
// since recordings made under different lights have no light in common.
struct ReportLight {
    LightRange range;
    std::vector<RecordingLight> recordings;
};

// The frames re-lit for the figures under light, and their positions among
// the sources.
struct LightSample {
    std::vector<FrameData> frames;
    std::vector<std::size_t> positions;
};

// The frames at SpreadPositions(sources, LightSampleFrames), read again; a
// frame that cannot be read is left out (the scan lists it). A stop request
// ends the reading between two frames and leaves the sample short, for the
// caller to drop: on a slow or hung mount a stopped map need not read 600
// frames before it ends.
LightSample ReadLightSample(const std::vector<FrameSource>& sources, std::stop_token stop = {});

// Splits the sample by recording and, for each, re-lights its frames across
// `range` with EstimateUnderLight for the heading's rules and then its
// against rules (once when the two are the same), and across the default
// LightGrid with MapLight, on `threads` workers (0: one per core).
// `progress(done, total)` counts frames re-lit at one light each, on the
// calling thread, ending at total unless stopped. A stop request leaves the
// figures incomplete, for the caller to drop.
ReportLight EstimateReportLight(const std::vector<FrameSource>& sources, const ReportHeading& heading,
                                const LightRange& range, unsigned threads,
                                const std::function<void(std::size_t done, std::size_t total)>& progress,
                                std::stop_token stop);
