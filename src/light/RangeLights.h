#pragma once

#include <vector>

#include "LightChange.h"

// The light a device meets between a session in the lab and one in a hall,
// outdoors or at dusk, relative to the light learnt under: exposure from 0.4
// to 2.5 times, and a white balance from cool to warm by 0.2 either way.
// Every fit is also judged over it, whatever range it was fitted for, so
// that the figures of two fits compare.
inline constexpr LightRange ChangingLight{0.4, 2.5, -0.2, 0.2};

// The range to fit for when a device tuned in the lab goes where the light is
// darker and cooler (a hall, daylight in shade, dusk): from a third of the
// lab's exposure to a little above it, from much cooler to a little warmer.
inline constexpr LightRange DarkerAndCooler{0.35, 1.2, -0.25, 0.1};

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
// fall from a gentle one; the middles of the edges can. The fit over a range
// judges its candidates at the same lights (SpreadOverLight says why it
// weighs them evenly).
struct WeightedLights {
    std::vector<LightChange> lights;
    std::vector<double> weights;
};
WeightedLights LightsToEstimate(const LightRange& range);

// What the two figures of an estimate over a range mean, in one line, as the
// tool's output, its help and the report give it.
inline constexpr const char* UnderLightMeaning =
    "\"expected\" is the agreement averaged over the range, every gain ratio and tint as likely; \"worst\" "
    "is the lowest at any of the nine lights judged (its centre, edges and corners)";
