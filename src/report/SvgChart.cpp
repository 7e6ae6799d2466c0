/*
 * Builds an SVG chart as text. The constructor settles the size and the axis ranges; callers then
 * turn data values into pixels with X and Y, make elements from them and hand these to Add. Text
 * wraps the collected elements and draws the axes after them. The ticks go through the same X and
 * Y as the marks, which keeps the two aligned.
 */
#include "SvgChart.h"

#include <cmath>

#include "MarkupText.h"
#include "NumberText.h"

namespace {

// Room around the plot area for the tick labels and axis titles.
constexpr double MarginLeft = 52;
constexpr double MarginRight = 12;
constexpr double MarginTop = 22;
// Holds the tick labels, 15 below the axis, and the axis title, whose baseline lies 4 above the
// chart's lower edge and so 32 below the axis.
constexpr double MarginBottom = 36;
constexpr double TickLength = 4;

std::string Number(double value)
{
    return FixedText(value, 1);
}

std::string Line(double x1, double y1, double x2, double y2)
{
    return "<line x1=\"" + Number(x1) + "\" y1=\"" + Number(y1) + "\" x2=\"" + Number(x2) + "\" y2=\"" +
           Number(y2) + "\" stroke=\"#444\"/>";
}

// Only `text` is escaped; `anchor` goes in as given and must be a valid text-anchor value.
std::string Label(double x, double y, const std::string& anchor, const std::string& text)
{
    return "<text x=\"" + Number(x) + "\" y=\"" + Number(y) + "\" text-anchor=\"" + anchor + "\">" +
           EscapeMarkup(text) + "</text>";
}

}  // namespace

// For 0 to 560 and a count of 5 the rough step is 112 and the power 100; 100 is too small, so the
// step becomes 200 and the ticks are 0, 200 and 400. `count` must be above zero.
std::vector<double> Ticks(double low, double high, int count)
{
    // The logarithm below needs a positive range, so an empty or reversed one becomes one unit
    // wide.
    if (!(high > low))
        high = low + 1;
    const double range = high - low;
    const double rough = range / count;
    const double power = std::pow(10, std::floor(std::log10(rough)));
    double step = power;
    // Stops growing at the first of 1, 2, 5 or 10 times the power that is not below the rough
    // step.
    for (const double factor : {2.0, 5.0, 10.0})
        if (step < rough)
            step = power * factor;
    std::vector<double> ticks;
    // Adding the step repeatedly gathers rounding error; the slack of a billionth of a step keeps
    // a last tick that falls on `high`, and a sum that close to zero is stored as 0.
    for (double tick = std::ceil(low / step) * step; tick <= high + step * 1e-9; tick += step)
        ticks.push_back(std::abs(tick) < step * 1e-9 ? 0 : tick);
    return ticks;
}

// A step of 0.5 gives one decimal and 0.05 gives two. The 1e-9 stops a rounding error in the
// logarithm from adding a decimal for steps such as 0.01.
std::string TickText(double value, double step)
{
    const int decimals = step >= 1 ? 0 : static_cast<int>(std::ceil(-std::log10(step) - 1e-9));
    return FixedText(value, decimals);
}

// `colour` and `extra` are written unescaped; `extra` holds whole attributes.
std::string SvgRect(double x, double y, double width, double height, const std::string& colour,
                    const std::string& extra)
{
    return "<rect x=\"" + Number(x) + "\" y=\"" + Number(y) + "\" width=\"" + Number(width) + "\" height=\"" +
           Number(height) + "\" fill=\"" + colour + "\"" + (extra.empty() ? "" : " " + extra) + "/>";
}

// X and Y divide by the axis span, so a range from 3 to 3 is widened to 3 to 4 here.
SvgChart::SvgChart(std::string title, ChartAxis x, ChartAxis y, int width, int height)
    : m_title(std::move(title)), m_x(std::move(x)), m_y(std::move(y)), m_width(width), m_height(height)
{
    if (!(m_x.high > m_x.low))
        m_x.high = m_x.low + 1;
    if (!(m_y.high > m_y.low))
        m_y.high = m_y.low + 1;
}

double SvgChart::Left() const { return MarginLeft; }
double SvgChart::Right() const { return m_width - MarginRight; }
double SvgChart::Top() const { return MarginTop; }
double SvgChart::Bottom() const { return m_height - MarginBottom; }

double SvgChart::X(double value) const
{
    return Left() + (value - m_x.low) / (m_x.high - m_x.low) * (Right() - Left());
}

// Subtracts from the bottom because SVG's y grows downward.
double SvgChart::Y(double value) const
{
    return Bottom() - (value - m_y.low) / (m_y.high - m_y.low) * (Bottom() - Top());
}

void SvgChart::Add(std::string element)
{
    m_elements.push_back(std::move(element));
}

std::string SvgChart::AxisLines() const
{
    std::string text = Line(Left(), Bottom(), Right(), Bottom()) + Line(Left(), Top(), Left(), Bottom());
    const std::vector<double> xTicks = m_x.ticked ? Ticks(m_x.low, m_x.high) : std::vector<double>{};
    // Without two ticks there is no gap to measure, and 1 stands in.
    const double xStep = xTicks.size() > 1 ? xTicks[1] - xTicks[0] : 1;
    for (const double tick : xTicks)
        text += Line(X(tick), Bottom(), X(tick), Bottom() + TickLength) +
                Label(X(tick), Bottom() + 15, "middle", TickText(tick, xStep));
    const std::vector<double> yTicks = m_y.ticked ? Ticks(m_y.low, m_y.high) : std::vector<double>{};
    const double yStep = yTicks.size() > 1 ? yTicks[1] - yTicks[0] : 1;
    for (const double tick : yTicks)
        text += Line(Left() - TickLength, Y(tick), Left(), Y(tick)) +
                Label(Left() - 6, Y(tick) + 4, "end", TickText(tick, yStep));
    text += Label((Left() + Right()) / 2, m_height - 4, "middle", m_x.label);
    text += Label(Left(), Top() - 8, "start", m_y.label);
    return text;
}

std::string SvgChart::Text() const
{
    std::string text = "<svg class=\"chart\" width=\"" + std::to_string(m_width) + "\" height=\"" +
                       std::to_string(m_height) + "\" viewBox=\"0 0 " + std::to_string(m_width) + " " +
                       std::to_string(m_height) + "\" role=\"img\"><title>" + EscapeMarkup(m_title) + "</title>";
    // SVG paints in document order, so later elements cover earlier ones and the axes cover them
    // all.
    for (const std::string& element : m_elements)
        text += element;
    return text + AxisLines() + "</svg>";
}
