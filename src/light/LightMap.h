#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <stop_token>
#include <vector>

#include "ColourRules.h"
#include "FrameData.h"
#include "LightGrid.h"

// Where rules hold over gain and tint: each cell of a grid of lights is the
// agreement of the rules on a sample of frames re-lit at that light (relative
// to the frames' own), each judged by the detector against the circle in its
// trailer, as the scan judges it.
struct LightMap {
    LightGrid grid;
    std::size_t frames = 0;  // frames judged at every cell so far
    // Per set of rules, per cell (tint * grid.gains + gain): frames that
    // agree, (agree + both empty).
    std::vector<std::vector<std::size_t>> agree;

    // The agreement of rule set `set` at a cell, 0 to 1; 0 before any frame.
    double Agreement(std::size_t set, std::size_t gain, std::size_t tint) const;
};

// The frames of a sample judged in the map's first, coarse pass: one in this
// many, evenly spread. On 600 frames the first pass takes 75 and on two
// cores gives a whole map, each cell within a few points of the last, in
// about an eighth of the time of the whole (under 0.3 s).
inline constexpr std::size_t CoarseFrameStride = 8;

// Judges each set of `rules` on every frame of `frames` re-lit at every
// cell of `grid` (valid, LightGridProblem), on `workers` threads, a frame re-lit
// once for all the sets. The frames go in two passes: every
// CoarseFrameStride-th first, then the rest; after the first
// `coarse(map so far)` is called, so that a window can show the whole map
// at once and refine it. `progress(done, total)` counts frames times cells,
// which advance at a steady rate, on the calling thread. A stop request
// ends it within a chunk of frames, the map holding the frames done so far
// (`frames` below the sample's).
LightMap MapLight(std::span<const FrameData> frames, std::span<const ColourRules> rules, const LightGrid& grid,
                  double tolerance, unsigned workers, const std::function<void(const LightMap& coarse)>& coarse,
                  const std::function<void(std::size_t done, std::size_t total)>& progress, std::stop_token stop);
