#pragma once

#include <stop_token>

#include "LearningFrames.h"
#include "RangeLights.h"

// The learning frames as the fit over a light range sees them: frames of the
// sample re-lit at the nine lights the estimate judges (LightsToEstimate),
// an equal share of the `frames` at each. Each light takes its frames evenly
// spread over the sample from its own offset, so the lights do not all see
// the same frames. The lights are the estimate's but not its weights:
// weighed as the estimate weighs them (a corner 1/36, the centre 16/36) the
// search gave up the range's corners, and on a cool session near a corner
// kept 50.5 % against 68.0 % with even shares, while its expected figure
// rose by only 0.6 points (67.2 against 66.6 %; FitUnderChangingLight).
// A finer grid (5 by 5, evenly) gives the corners less again: it kept more
// at lights inside the range (2,000-frame sessions of BM_LightGoals, 3 of 4
// up by 2.5 to 5.4 points) but less near a corner (BM_FitUnderNewLight's
// new light: 5 of 6 down, by up to 20 points), so the nine stay.
// The colour counts that propose the candidates are those of the whole
// sample under every one of those lights: the colours the target takes
// across the range, not only the recording's own. Everything else is as
// gathered. The frames are re-lit on `workers` threads; a stop request
// leaves the rest undone, for the caller to drop.
LearningFrames SpreadOverLight(const LearningFrames& gathered, const LightRange& range, std::size_t frames,
                               unsigned workers, const std::stop_token& stop);
