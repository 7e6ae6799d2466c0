#include <QTest>

#include <gtest/gtest.h>

#include <cstddef>

#include "PlotUV.h"

namespace {

ColourBox Box(int u, int v, int side)
{
    const auto at = [](int value) { return static_cast<std::uint8_t>(value); };
    return ColourBox{{0, 255}, {at(u), at(u + side)}, {at(v), at(v + side)}};
}

// Seven fitted boxes close together beside two of the rules', as a fit of
// small targets proposes them with "Fit to data" off: every label is placed
// inside the square, and no label lies over another.
TEST(PlotUV, BoxLabelsNeverOverlap)
{
    PlotUV plot;
    plot.resize(PlotUV::SmallestSide + 40, PlotUV::SmallestSide + 40);
    plot.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&plot));
    ColourRules rules;
    rules.Boxes = {Box(140, 150, 6), Box(142, 146, 8)};
    ColourRules proposal;
    for (int box = 0; box < 7; ++box)
        proposal.Boxes.push_back(Box(141 + box % 3, 148 + box % 2, 4));
    plot.SetRules(rules);
    plot.SetProposal(proposal);

    const std::vector<PlotUV::BoxLabel> labels = plot.BoxLabels();
    EXPECT_EQ(labels.size(), proposal.Boxes.size() + rules.Boxes.size());
    for (std::size_t one = 0; one < labels.size(); ++one) {
        EXPECT_TRUE(plot.PlotArea().contains(labels[one].place)) << labels[one].text.toStdString();
        for (std::size_t other = one + 1; other < labels.size(); ++other)
            EXPECT_FALSE(labels[one].place.intersects(labels[other].place))
                << labels[one].text.toStdString() << " over " << labels[other].text.toStdString();
    }
}

}  // namespace
