#pragma once

#include <cstddef>
#include <functional>
#include <stop_token>
#include <vector>

#include "ColourRules.h"
#include "FrameData.h"
#include "RangeLights.h"

// The agreement that rules can be expected to keep under a range of light:
// frames re-lit across the range (LightChange), each judged by the detector
// against its stored circle.
struct LightEstimate {
    LightRange range;
    std::size_t frames = 0;           // frames re-lit, each at every light
    std::vector<LightChange> lights;  // LightsToEstimate of the range
    std::vector<double> weights;      // of each light in `expected`, summing to 1
    std::vector<double> agreement;    // per light, (agree + both empty) / frames
    double expected = 0;              // the weighted mean of the agreements
    double worst = 0;                 // the lowest of them
};

// Judges `rules` on each of `frames` re-lit at every light of `range`
// against the circle in its trailer, on `workers` threads; `progress(frames
// so far)` is called on the calling thread. A stop request leaves the
// estimate without frames.
LightEstimate EstimateUnderLight(const std::vector<FrameData>& frames, const ColourRules& rules,
                                 const LightRange& range, double tolerance, unsigned workers,
                                 const std::function<void(std::size_t done)>& progress, std::stop_token stop);
