#include "RangeLights.h"

namespace {

// The levels of one axis of the range, the middle first, and their Simpson weights.
struct AxisLevels {
    std::vector<double> levels;
    std::vector<double> weights;
};

AxisLevels Levels(double low, double middle, double high)
{
    if (low == high)
        return {{low}, {1}};
    return {{middle, low, high}, {4.0 / 6, 1.0 / 6, 1.0 / 6}};
}

}  // namespace

WeightedLights LightsToEstimate(const LightRange& range)
{
    const LightChange centre = RangeCentre(range);
    const AxisLevels gains = Levels(range.gainLow, centre.gain, range.gainHigh);
    const AxisLevels tints = Levels(range.tintLow, centre.tint, range.tintHigh);
    // Ordered by how many axes stand at an end: the centre, the edges' middles, the corners.
    WeightedLights estimate;
    for (std::size_t ends = 0; ends <= 2; ++ends)
        for (std::size_t gain = 0; gain < gains.levels.size(); ++gain)
            for (std::size_t tint = 0; tint < tints.levels.size(); ++tint)
                if ((gain != 0 ? 1U : 0U) + (tint != 0 ? 1U : 0U) == ends) {
                    estimate.lights.push_back({gains.levels[gain], tints.levels[tint]});
                    estimate.weights.push_back(gains.weights[gain] * tints.weights[tint]);
                }
    return estimate;
}
