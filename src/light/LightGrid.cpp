#include "LightGrid.h"

#include <cmath>

const char* LightGridProblem(const LightGrid& grid)
{
    if (const char* problem = LightRangeProblem({grid.gainLow, grid.gainHigh, grid.tintLow, grid.tintHigh});
        *problem != '\0')
        return problem;
    if (grid.gains < 1 || grid.gains > MaxGridSteps || grid.tints < 1 || grid.tints > MaxGridSteps)
        return "a grid takes 1 to 64 steps each way";
    if ((grid.gains == 1) != (grid.gainLow == grid.gainHigh) || (grid.tints == 1) != (grid.tintLow == grid.tintHigh))
        return "a grid takes one step where its ends are the same, and only there";
    return "";
}

namespace {

// The step's fraction of its axis: 0 at the low end, 1 at the high end.
double Fraction(std::size_t step, std::size_t steps)
{
    return steps == 1 ? 0 : static_cast<double>(step) / static_cast<double>(steps - 1);
}

}  // namespace

LightChange GridLight(const LightGrid& grid, std::size_t gain, std::size_t tint)
{
    const double a = Fraction(gain, grid.gains);
    const double b = Fraction(tint, grid.tints);
    return {std::pow(grid.gainLow, 1 - a) * std::pow(grid.gainHigh, a), grid.tintLow * (1 - b) + grid.tintHigh * b};
}
