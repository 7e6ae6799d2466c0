#pragma once

#include <cstddef>
#include <functional>
#include <stop_token>
#include <string>
#include <vector>

#include "ColourRules.h"
#include "FrameList.h"
#include "LightChange.h"

// The agreement that rules can be expected to keep under a range of light:
// frames re-lit at the range's centre and its corners (LightChange), each
// judged by the detector against its stored circle.
struct LightEstimate {
    LightRange range;
    std::size_t frames = 0;           // frames re-lit, each at every light
    std::vector<LightChange> lights;  // centre first, then the corners
    std::vector<double> agreement;    // per light, (agree + both empty) / frames
    double mean = 0;                  // over the lights
    double worst = 0;                 // the lowest of them
    std::string error;                // "" unless a frame could not be read
};

// Reads the frames of `sources` at `positions` on `workers` threads and
// judges `rules` on each re-lit at every light of `range`; `progress(frames
// so far)` is called on the calling thread. A stop request leaves the
// estimate without frames.
LightEstimate EstimateUnderLight(const std::vector<FrameSource>& sources, const std::vector<std::size_t>& positions,
                                 const ColourRules& rules, const LightRange& range, double tolerance, unsigned workers,
                                 const std::function<void(std::size_t done)>& progress, std::stop_token stop);
