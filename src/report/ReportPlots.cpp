/*
 * Draws the report's plots as inline SVG text. The chart functions each set up an SvgChart with
 * its two axes, turn data values into pixels with chart.X and chart.Y, add shapes and return
 * chart.Text(). The plots over frame number share FrameAxis and ColumnEnd, so a column of frames
 * covers the same stretch of the axis in each of them. Shapes added later are painted over earlier
 * ones, which is why the against rules are drawn before the rules where the two can overlap.
 */
#include "ReportPlots.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "MarkupText.h"
#include "NumberText.h"
#include "SvgChart.h"
#include "VerdictColour.h"

namespace {

// These two tell the rule sets apart in the dots, the legend and the U-V boxes; the timeline tells
// them apart by row, since its colours stand for verdicts.
constexpr std::string_view RulesColour = "#1565c0";
constexpr std::string_view AgainstColour = "#9e9e9e";
constexpr double TimelineRowHeight = 18;

// The first mark in MarksBySeriousness with a count above zero wins, however few its frames: one
// frame of a more serious mark outweighs hundreds of a lesser one. Gives -1 when the column has no
// counts, which TimelineSvg takes as no bar.
int MostSerious(const std::array<int, MarkCount>& counts)
{
    for (const int mark : MarksBySeriousness)
        if (counts[static_cast<std::size_t>(mark)] > 0)
            return mark;
    return -1;
}

// The x axis of every plot over frame number: the frames' positions in scan order.
ChartAxis FrameAxis(const ReportCollector& collected)
{
    // At least 1, so that the axis still has an extent when no frame was scanned.
    return ChartAxis{0, static_cast<double>(std::max<std::size_t>(collected.Frames(), 1)),
                     "frame (in scan order)"};
}

// The frames [first, end) a column covers.
std::size_t ColumnEnd(const ReportCollector& collected, std::size_t column)
{
    // A column stores only its first frame, so it ends where the next one begins and the last ends
    // at the frame count: columns starting at 0, 4 and 8 over 10 frames end at 4, 8 and 10.
    const auto& columns = collected.Columns();
    return column + 1 < columns.size() ? columns[column + 1].firstIndex : collected.Frames();
}

std::string Dot(double x, double y, std::string_view colour)
{
    return "<circle cx=\"" + FixedText(x, 1) + "\" cy=\"" + FixedText(y, 1) + "\" r=\"2\" fill=\"" +
           std::string(colour) + "\"/>";
}

std::string Legend(const SvgChart& chart, std::string_view first, std::string_view second)
{
    // Each entry gets 110 px, 14 of them for the square and its gap, which leaves 96 px for the
    // name.
    const double x = chart.Right() - 220;
    return SvgRect(x, 6, 10, 10, std::string(RulesColour)) + "<text x=\"" + FixedText(x + 14, 1) + "\" y=\"15\">" +
           EscapeMarkup(first) + "</text>" + SvgRect(x + 110, 6, 10, 10, std::string(AgainstColour)) +
           "<text x=\"" + FixedText(x + 124, 1) + "\" y=\"15\">" + EscapeMarkup(second) + "</text>";
}

// Looks at both rule sets so that the dots of either fit the axis. Starting from 1 keeps the axis
// from collapsing when the errors are missing or zero.
double LargestWorstError(const ReportCollector& collected)
{
    double largest = 1;
    for (const FrameColumn& column : collected.Columns())
        largest = std::max({largest, column.worstCentreError.value_or(0), column.againstWorstCentreError.value_or(0)});
    return largest;
}

// At least 1, so that a histogram without frames still has a count axis with an extent. N must be
// above 0, as the largest element is dereferenced.
template <std::size_t N>
int LargestCount(const std::array<int, N>& counts)
{
    return std::max(1, *std::max_element(counts.begin(), counts.end()));
}

// Bars over [low + i * width, low + (i + 1) * width), each with its count above.
template <std::size_t N>
void AddBars(SvgChart& chart, const std::array<int, N>& counts, double low, double width)
{
    for (std::size_t bin = 0; bin < N; ++bin) {
        const double left = chart.X(low + static_cast<double>(bin) * width);
        const double right = chart.X(low + static_cast<double>(bin + 1) * width);
        const double top = chart.Y(counts[bin]);
        // Pixel y grows downward, so the height is Bottom() less top. One pixel is left free on
        // either side, which puts a gap of two between neighbours.
        chart.Add(SvgRect(left + 1, top, right - left - 2, chart.Bottom() - top, std::string(RulesColour)));
        if (counts[bin] > 0)
            chart.Add("<text class=\"count\" x=\"" + FixedText((left + right) / 2, 1) + "\" y=\"" +
                      FixedText(top - 3, 1) + "\" text-anchor=\"middle\">" + std::to_string(counts[bin]) +
                      "</text>");
    }
}

}  // namespace

std::string VerdictMarkColour(int mark)
{
    const Rgb colour = mark == ErrorMark ? UnreadableColour : VerdictColour(static_cast<Verdict>(mark));
    // Room for '#', six hex digits and the terminator: channels 21, 101 and 192 give "#1565c0".
    char css[8];
    std::snprintf(css, sizeof css, "#%02x%02x%02x", colour.Red, colour.Green, colour.Blue);
    return css;
}

std::string TimelineSvg(const ReportCollector& collected, std::string_view rulesName, std::string_view againstName)
{
    // The bars are placed in pixels from chart.Top(), the lower row 18 + 4 = 22 below the upper,
    // so the 0 to 2 axis positions nothing.
    SvgChart chart("verdict of each frame; upper row " + std::string(rulesName) + ", lower row " +
                       std::string(againstName),
                   FrameAxis(collected), ChartAxis{0, 2, "", false}, 900, 110);
    const auto& columns = collected.Columns();
    for (std::size_t column = 0; column < columns.size(); ++column) {
        const double left = chart.X(static_cast<double>(columns[column].firstIndex));
        // In a long recording a column can be narrower than a pixel can show; the floor of 0.5
        // keeps it visible, at the price of reaching a little into the next column.
        const double width = std::max(chart.X(static_cast<double>(ColumnEnd(collected, column))) - left, 0.5);
        const int rulesMark = MostSerious(columns[column].rules);
        const int againstMark = MostSerious(columns[column].against);
        if (rulesMark >= 0)
            chart.Add(SvgRect(left, chart.Top(), width, TimelineRowHeight, VerdictMarkColour(rulesMark)));
        if (againstMark >= 0)
            chart.Add(SvgRect(left, chart.Top() + TimelineRowHeight + 4, width, TimelineRowHeight,
                              VerdictMarkColour(againstMark)));
    }
    return chart.Text();
}

std::string CentreErrorSvg(const ReportCollector& collected, std::string_view rulesName, std::string_view againstName)
{
    SvgChart chart("centre error over frame number", FrameAxis(collected),
                   ChartAxis{0, LargestWorstError(collected), "centre error (px)"});
    const auto& columns = collected.Columns();
    for (std::size_t column = 0; column < columns.size(); ++column) {
        // The dot stands at the middle of the frames it sums up: a column of frames 4 to 7 has
        // first 4 and end 8, so it is drawn at 6.
        const double middle = (static_cast<double>(columns[column].firstIndex) +
                               static_cast<double>(ColumnEnd(collected, column))) / 2;
        // Drawn first, so that the rules' dot stays visible where both errors are equal. A column
        // without an error gets no dot instead of one at zero.
        if (const auto error = columns[column].againstWorstCentreError)
            chart.Add(Dot(chart.X(middle), chart.Y(*error), AgainstColour));
        if (const auto error = columns[column].worstCentreError)
            chart.Add(Dot(chart.X(middle), chart.Y(*error), RulesColour));
    }
    chart.Add(Legend(chart, rulesName, againstName));
    return chart.Text();
}

std::string RadiusDifferenceSvg(const ReportCollector& collected)
{
    // The axis is symmetric, which keeps zero in the middle: a lowest difference of -3 and a
    // highest of 5 give -5 to 5. It reaches at least 1 either way.
    int reach = 1;
    for (const FrameColumn& column : collected.Columns())
        reach = std::max({reach, std::abs(column.radiusDifferenceLow.value_or(0)),
                          std::abs(column.radiusDifferenceHigh.value_or(0))});
    SvgChart chart("radius difference over frame number", FrameAxis(collected),
                   ChartAxis{static_cast<double>(-reach), static_cast<double>(reach), "CogR - R (px)"});
    const auto& columns = collected.Columns();
    for (std::size_t column = 0; column < columns.size(); ++column) {
        // Only the low end is tested, yet the high end is dereferenced below, so the two must be
        // set together.
        if (!columns[column].radiusDifferenceLow)
            continue;
        const double middle = (static_cast<double>(columns[column].firstIndex) +
                               static_cast<double>(ColumnEnd(collected, column))) / 2;
        const double top = chart.Y(*columns[column].radiusDifferenceHigh);
        const double bottom = chart.Y(*columns[column].radiusDifferenceLow);
        // Padded by a pixel above and below, so that a column whose low and high are equal still
        // shows as a mark 2 px high.
        chart.Add(SvgRect(chart.X(middle) - 1, top - 1, 2, bottom - top + 2, std::string(RulesColour)));
    }
    return chart.Text();
}

std::string CentreErrorHistogramSvg(const ReportCollector& collected)
{
    const auto& counts = collected.CentreErrors();
    const double reach = CentreErrorBinWidth * static_cast<double>(CentreErrorBins);
    // The count axis runs 15 % past the tallest bar to leave room for the number above it: 200
    // frames give an axis up to 230.
    SvgChart chart("histogram of the centre error", ChartAxis{0, reach, "centre error (px; the last bar: all beyond)"},
                   ChartAxis{0, LargestCount(counts) * 1.15, "frames"}, 560, 220);
    AddBars(chart, counts, 0, CentreErrorBinWidth);
    return chart.Text();
}

std::string RadiusDifferenceHistogramSvg(const ReportCollector& collected)
{
    const auto& counts = collected.RadiusDifferences();
    // The bars are one pixel of difference wide and centred on whole numbers, hence the half: bar
    // i runs from i - RadiusDifferenceReach - 0.5 to the same plus 1. A reach of 5 would need 11
    // bars, from -5.5 to 5.5.
    const double low = -RadiusDifferenceReach - 0.5;
    SvgChart chart("histogram of the radius difference",
                   ChartAxis{low, -low, "CogR - R (px; the outer bars: all beyond)"},
                   ChartAxis{0, LargestCount(counts) * 1.15, "frames"}, 560, 220);
    AddBars(chart, counts, low, 1);
    return chart.Text();
}

std::string RulesUvSvg(const ColourRules& rules, const ColourRules& against)
{
    SvgChart chart("the boxes in the U-V plane", ChartAxis{0, 256, "U"}, ChartAxis{0, 256, "V"}, 300, 300);
    const auto addBoxes = [&chart](const ColourRules& set, std::string_view colour, const std::string& style) {
        for (std::size_t index = 0; index < set.Boxes.size(); ++index) {
            const ColourBox& box = set.Boxes[index];
            // Box limits are inclusive, so the far edges lie at High + 1: a box with U from 100 to
            // 100 is drawn from 100 to 101, not as a line. For the same reason the axes end at
            // 256, the far edge of value 255. V runs upward, so its high limit gives the top.
            const double left = chart.X(box.U.Low);
            const double top = chart.Y(box.V.High + 1.0);
            chart.Add(SvgRect(left, top, chart.X(box.U.High + 1.0) - left, chart.Y(box.V.Low) - top, "none",
                              "stroke=\"" + std::string(colour) + "\" " + style));
            // Boxes are numbered from 1 in the order of the set.
            chart.Add("<text x=\"" + FixedText(left + 2, 1) + "\" y=\"" + FixedText(top + 11, 1) + "\" fill=\"" +
                      std::string(colour) + "\">" + std::to_string(index + 1) + "</text>");
        }
    };
    // Dashed and underneath, so that a box shared by both sets shows the solid outline of the
    // rules on top.
    addBoxes(against, AgainstColour, "stroke-dasharray=\"4 3\"");
    addBoxes(rules, RulesColour, "stroke-width=\"2\"");
    return chart.Text();
}
