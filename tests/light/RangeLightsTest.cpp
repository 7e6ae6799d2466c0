#include "RangeLights.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <functional>

namespace {

// The expected figure is the mean over the range, in log gain by tint: exact
// for an agreement that is flat, tilted, a bowl or a cubic over the range,
// over a line of light, and for a single light. The centre comes first, the
// corners last, and every light lies in the range.
TEST(FitUnderLight, ExpectsTheMeanOverTheRange)
{
    using Surface = std::function<double(double x, double y)>;  // x, y from -1 to 1 across the range
    const struct {
        const char* surface;
        LightRange range;
        Surface agreement;
        double mean;
        std::size_t lights;
    } cases[] = {
        {"flat", ChangingLight, [](double, double) { return 0.6; }, 0.6, 9},
        {"tilted", ChangingLight, [](double x, double y) { return 0.5 + 0.2 * x - 0.1 * y; }, 0.5, 9},
        {"a bowl", ChangingLight, [](double x, double y) { return 1 - (x * x + y * y) / 2; }, 2.0 / 3, 9},
        {"a cubic", ChangingLight, [](double x, double y) { return 0.5 + 0.3 * x * x * x * y * y; }, 0.5, 9},
        {"a bowl over a line", LightRange{0.5, 2, 0, 0}, [](double x, double) { return 1 - x * x; }, 2.0 / 3, 3},
        {"one light", LightRange{0.7, 0.7, 0.1, 0.1}, [](double, double) { return 0.7; }, 0.7, 1},
    };
    for (const auto& oneCase : cases) {
        SCOPED_TRACE(oneCase.surface);
        const LightRange& range = oneCase.range;
        const WeightedLights weighted = LightsToEstimate(range);
        ASSERT_EQ(weighted.lights.size(), oneCase.lights);
        ASSERT_EQ(weighted.weights.size(), oneCase.lights);
        EXPECT_EQ(weighted.lights.front(), RangeCentre(range));
        const auto across = [](double value, double low, double high) {
            return low == high ? 0 : (2 * value - low - high) / (high - low);
        };
        double expected = 0;
        for (std::size_t light = 0; light < weighted.lights.size(); ++light) {
            const LightChange& change = weighted.lights[light];
            const double x = across(std::log(change.gain), std::log(range.gainLow), std::log(range.gainHigh));
            const double y = across(change.tint, range.tintLow, range.tintHigh);
            EXPECT_LE(std::abs(x), 1 + 1e-12);
            EXPECT_LE(std::abs(y), 1 + 1e-12);
            if (light + 4 >= weighted.lights.size() && oneCase.lights == 9) {
                EXPECT_NEAR(std::abs(x) * std::abs(y), 1, 1e-12) << "the corners come last";
            }
            expected += weighted.weights[light] * oneCase.agreement(x, y);
        }
        EXPECT_NEAR(expected, oneCase.mean, 1e-12);
    }
}

}  // namespace
