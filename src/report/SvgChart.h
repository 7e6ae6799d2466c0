#pragma once

#include <string>
#include <vector>

// One axis of a chart: the values it spans and what they are.
struct ChartAxis {
    double low = 0;
    double high = 1;
    std::string label;
    bool ticked = true;  // round values marked and labelled along it
};

// An inline SVG chart with both axes drawn, ticked at round values and
// labelled, into whose plot area marks are added in data coordinates.
class SvgChart {
public:
    SvgChart(std::string title, ChartAxis x, ChartAxis y, int width = 560, int height = 200);

    // Pixel positions of data values; y grows upward.
    double X(double value) const;
    double Y(double value) const;
    double Left() const;
    double Right() const;
    double Top() const;
    double Bottom() const;

    // Adds a finished SVG element (its text, already escaped) to the plot.
    void Add(std::string element);

    // The whole chart as an <svg> element with a title for screen readers.
    std::string Text() const;

private:
    std::string AxisLines() const;

    std::string m_title;
    ChartAxis m_x;
    ChartAxis m_y;
    int m_width;
    int m_height;
    std::vector<std::string> m_elements;
};

// Round tick values from `low` to `high`: steps of 1, 2 or 5 times a power of
// ten, about `count` of them.
std::vector<double> Ticks(double low, double high, int count = 5);

// A number as a tick label: no more decimals than the step needs.
std::string TickText(double value, double step);

// "<rect .../>" with coordinates rounded to tenths of a pixel.
std::string SvgRect(double x, double y, double width, double height, const std::string& colour,
                    const std::string& extra = {});
