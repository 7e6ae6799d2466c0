#pragma once

#include <cstddef>
#include <functional>
#include <stop_token>
#include <vector>

#include "ColourRules.h"
#include "FrameData.h"
#include "LightChange.h"

// The agreement that rules can be expected to keep under a range of light:
// frames re-lit at the range's centre and its corners (LightChange), each
// judged by the detector against its stored circle.
struct LightEstimate {
    LightRange range;
    std::size_t frames = 0;           // frames re-lit, each at every light
    std::vector<LightChange> lights;  // centre first, then the corners
    std::vector<double> agreement;    // per light, (agree + both empty) / frames
    double expected = 0;  // ExpectedOverRange of the agreements
    double worst = 0;     // the lowest of them
};

// The agreement to expect when the light may be anywhere in the range, every
// gain ratio and tint as likely, from the agreements at its centre (first)
// and its corners: the mean over the range's area (log gain by tint) by the
// five-point rule that is exact for a quadratic surface, the centre 2/3 and
// each corner 1/12 (on a line, Simpson's rule: the centre 2/3, each end 1/6;
// a single light, itself). An even mean of the five would count the range's
// extremes as 4 in 5 of all light, and fall short of the light in between.
double ExpectedOverRange(const std::vector<double>& centreThenCorners);

// Judges `rules` on each of `frames` re-lit at every light of `range`
// against the circle in its trailer, on `workers` threads; `progress(frames
// so far)` is called on the calling thread. A stop request leaves the
// estimate without frames.
LightEstimate EstimateUnderLight(const std::vector<FrameData>& frames, const ColourRules& rules,
                                 const LightRange& range, double tolerance, unsigned workers,
                                 const std::function<void(std::size_t done)>& progress, std::stop_token stop);
