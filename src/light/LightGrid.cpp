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

// A gain this near 1 is the learnt light itself: ends typed as inverses
// (0.1 and 10) are not exact inverses in binary, and their middle would miss
// 1 by a unit in the last place.
constexpr double LearntLightSnap = 1e-12;

// The gain a fraction `a` of the way from `low` to `high` on a log scale:
// the ends exactly, and gain 1 exactly halfway between a gain and its inverse.
double GainAt(double low, double high, double a)
{
    if (a == 0)
        return low;
    if (a == 1)
        return high;
    const double gain = std::exp(std::log(low) * (1 - a) + std::log(high) * a);
    return std::abs(gain - 1) < LearntLightSnap ? 1 : gain;
}

}  // namespace

LightChange GridLight(const LightGrid& grid, std::size_t gain, std::size_t tint)
{
    const double b = Fraction(tint, grid.tints);
    return {GainAt(grid.gainLow, grid.gainHigh, Fraction(gain, grid.gains)), grid.tintLow * (1 - b) + grid.tintHigh * b};
}
