#pragma once

#include <cstddef>
#include <functional>
#include <stop_token>
#include <vector>

#include "ColourRules.h"
#include "FrameData.h"
#include "LightChange.h"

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

// The lights an estimate re-lights at, and their weights: the agreement to
// expect when the light may be anywhere in the range, every gain ratio and
// tint as likely, is the mean over the range's area (log gain by tint),
// taken by Simpson's rule on a 3 by 3 grid: the centre, the middles of the
// edges and the corners, weighing 16, 4 and 1 (in 36ths). The centre comes
// first, the corners last. A range that is a line gives its centre and ends
// (4, 1, 1 in 6ths), a single light itself. Agreement falls off steeply away
// from the light rules were fitted under: an even mean of the centre and
// corners counts the range's extremes as four fifths of all light and falls
// far below the mean, and the centre and corners alone cannot tell a steep
// fall from a gentle one; the middles of the edges can.
struct WeightedLights {
    std::vector<LightChange> lights;
    std::vector<double> weights;
};
WeightedLights LightsToEstimate(const LightRange& range);

// Judges `rules` on each of `frames` re-lit at every light of `range`
// against the circle in its trailer, on `workers` threads; `progress(frames
// so far)` is called on the calling thread. A stop request leaves the
// estimate without frames.
LightEstimate EstimateUnderLight(const std::vector<FrameData>& frames, const ColourRules& rules,
                                 const LightRange& range, double tolerance, unsigned workers,
                                 const std::function<void(std::size_t done)>& progress, std::stop_token stop);
