#pragma once

#include <cstddef>

#include "LightChange.h"

// A grid of lights over gain and tint, relative to the light learnt under:
// `gains` gains from gainLow to gainHigh evenly on a log scale (gains
// multiply), by `tints` tints from tintLow to tintHigh evenly. A light map
// judges rules at each of its cells.
struct LightGrid {
    double gainLow = 0.25;
    double gainHigh = 4;
    std::size_t gains = 13;
    double tintLow = -0.3;
    double tintHigh = 0.3;
    std::size_t tints = 13;

    friend bool operator==(const LightGrid&, const LightGrid&) = default;
};

// The most steps a grid may take along one axis.
inline constexpr std::size_t MaxGridSteps = 64;

// "" when the grid can be used; otherwise what is wrong with it: its ends a
// usable range (LightRangeProblem), 1 to MaxGridSteps steps each way, and
// one step only where the ends are the same.
const char* LightGridProblem(const LightGrid& grid);

// The light at column `gain` and row `tint` of the grid (both from 0):
// exp((1 - a) log gainLow + a log gainHigh) and tintLow (1 - b) + tintHigh b,
// a and b the step's fraction of its axis, each end exactly as given, so
// that a grid whose ends are symmetric about the learnt light holds it
// exactly at its middle (gain 1, tint 0), which re-lights a frame as it is.
LightChange GridLight(const LightGrid& grid, std::size_t gain, std::size_t tint);

// The grid's cells, gains by tints.
inline std::size_t GridCellCount(const LightGrid& grid)
{
    return grid.gains * grid.tints;
}
