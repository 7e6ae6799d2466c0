/*
 * Checks the numbers behind a chart: where the ticks of an axis fall, how they are written, and
 * how values map to positions in the drawing.
 */
#include "SvgChart.h"

#include <gtest/gtest.h>

namespace {

TEST(Ticks, FallOnRoundValuesInsideTheRange)
{
    const struct {
        double low, high;
        std::vector<double> ticks;
    } cases[] = {
        {0, 10, {0, 2, 4, 6, 8, 10}},
        {0, 300, {0, 100, 200, 300}},
        {0, 1, {0, 0.2, 0.4, 0.6, 0.8, 1}},
        {-10.5, 10.5, {-10, -5, 0, 5, 10}},
        {0, 0, {0, 0.2, 0.4, 0.6, 0.8, 1}},  // an empty range is widened
    };
    for (const auto& c : cases) {
        // Ticks need not include the ends: -10.5..10.5 starts at -10, the first multiple of the
        // step 5 inside the range.
        const std::vector<double> ticks = Ticks(c.low, c.high);
        ASSERT_EQ(ticks.size(), c.ticks.size()) << c.low << ".." << c.high;
        for (std::size_t i = 0; i < ticks.size(); ++i)
            EXPECT_NEAR(ticks[i], c.ticks[i], 1e-9);
    }
    // The second argument is the step, which sets the decimals: 0.2 needs one, 100 none.
    EXPECT_EQ(TickText(0.4, 0.2), "0.4");
    EXPECT_EQ(TickText(200, 100), "200");
}

TEST(SvgChart, MapsValuesIntoThePlotAreaWithYUpward)
{
    SvgChart chart("t <&>", ChartAxis{0, 10, "x"}, ChartAxis{0, 4, "y"}, 400, 200);
    EXPECT_DOUBLE_EQ(chart.X(0), chart.Left());
    EXPECT_DOUBLE_EQ(chart.X(10), chart.Right());
    // SVG counts y downward, so the lowest value belongs at the bottom edge.
    EXPECT_DOUBLE_EQ(chart.Y(0), chart.Bottom());
    EXPECT_DOUBLE_EQ(chart.Y(4), chart.Top());
    const std::string text = chart.Text();
    EXPECT_NE(text.find("<title>t &lt;&amp;&gt;</title>"), std::string::npos);
    EXPECT_EQ(text.find("<&>"), std::string::npos);
}

}  // namespace
