#pragma once

#include <cstddef>
#include <vector>

#include "ColourCells.h"
#include "ColourHistogram.h"
#include "ColourRules.h"

// Grows up to `maxBoxes` boxes of cells, one after the other, each maximising
// (target pixels captured) - backgroundWeight x (background pixels captured)
// over the pixels no earlier box holds. A box starts from the best single
// cell and moves one of its six bounds at a time to the best place, until no
// bound moves; among equally good places a bound takes the middle one, so a
// gap without pixels is split between target and background, which leaves a
// margin for frames the fit never saw. Stops early when no cell scores above 0.
std::vector<CellBox> GrowBoxes(const ColourHistogram& histogram, std::size_t maxBoxes, double backgroundWeight);

// The rules sets the fit chooses from: for each of a range of background
// weights, the boxes GrowBoxes finds and every shorter prefix of them (a
// second box can hurt), without repeats, each with the device's thresholds.
std::vector<ColourRules> CandidateRules(const ColourHistogram& histogram, std::size_t maxBoxes);

// Rules that tile the target's colour by luma: for 1 to `maxBoxes` slices of
// the target's luma, each holding an equal share of its pixels, one box per
// slice over U and V, for a few background weights. A surface under changing
// light spreads along a diagonal (darker: lower luma, chroma nearer 128),
// which one box per slice follows where a single box would take in the
// background beside the diagonal.
std::vector<ColourRules> SliceCandidates(const ColourHistogram& histogram, std::size_t maxBoxes);
