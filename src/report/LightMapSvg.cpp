/*
 * Draws agreement over a grid of gains and tints as SVG text, in a row of panels that each hold
 * coloured cells, axes, marks and a colour scale. LightMapSvg lays out the panels and passes the
 * helpers the top left corner of the cell area, with the labels placed outside it. Tint grows
 * upward while SVG's y grows downward, so Cells, Axes and PlaceOf each flip the rows and have to
 * change together. The helpers share no state and return markup, whose order in the string is the
 * order of painting.
 */
#include "LightMapSvg.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "MarkupText.h"
#include "NumberText.h"
#include "SvgChart.h"

namespace {

constexpr double CellSize = 26;
constexpr double PanelLeft = 56;    // room for the tint labels
constexpr double PanelTop = 34;     // room for the panel's title
constexpr double PanelBottom = 44;  // room for the gain labels
constexpr double ScaleWidth = 64;   // the colour scale and its labels
constexpr double PanelGap = 18;

// A colour between two, `at` from 0 (the first) to 1 (the second).
using ScaleColour = std::array<double, 3>;
// The buffer fits exactly "#rrggbb" and its terminator, so every channel must stay within 0 to
// 255. That holds while `at` is within 0 to 1, which both callers ensure by clamping.
std::string Blend(const ScaleColour& from, const ScaleColour& to, double at)
{
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", static_cast<int>(std::nearbyint(from[0] + (to[0] - from[0]) * at)),
                  static_cast<int>(std::nearbyint(from[1] + (to[1] - from[1]) * at)),
                  static_cast<int>(std::nearbyint(from[2] + (to[2] - from[2]) * at)));
    return text;
}

// Agreement 0 to 1: red through yellow to green.
std::string AgreementColour(double agreement)
{
    const double at = std::clamp(agreement, 0.0, 1.0);
    constexpr ScaleColour Red{215, 48, 39}, Yellow{254, 224, 139}, Green{26, 152, 80};
    // Each half of the range is stretched to a full blend, and both meet in yellow at 0.5. For
    // example, 0.25 lies halfway from red to yellow and gives "#ea8859".
    return at < 0.5 ? Blend(Red, Yellow, at * 2) : Blend(Yellow, Green, at * 2 - 1);
}

// A difference -1 to 1: orange where the second set wins, blue where the first does.
std::string DifferenceColour(double difference)
{
    const double at = std::clamp(difference, -1.0, 1.0);
    constexpr ScaleColour Orange{230, 97, 1}, White{247, 247, 247}, Blue{33, 102, 172};
    // Differences of a few points matter: full colour at 50 points.
    const double scaled = std::min(1.0, std::abs(at) * 2);
    // The sign picks the hue and the size its strength: 0.25 is scaled to 0.5, halfway from white
    // to blue, and 0 is plain white from either side.
    return at < 0 ? Blend(White, Orange, scaled) : Blend(White, Blue, scaled);
}

// Only `text` is escaped. `extra` goes into the tag as it stands, so it must be well-formed
// attributes with a leading space.
std::string Text(double x, double y, const std::string& anchor, const std::string& text, const std::string& extra = {})
{
    return "<text x=\"" + FixedText(x, 1) + "\" y=\"" + FixedText(y, 1) + "\" text-anchor=\"" + anchor + "\"" +
           extra + ">" + EscapeMarkup(text) + "</text>\n";
}

std::string Short(double value)
{
    char text[16];
    // Two significant digits keep the labels narrow; even a negative value with a three-digit
    // exponent fits the buffer.
    std::snprintf(text, sizeof text, "%.2g", value);
    return text;
}

// Where a light falls on a panel, in cells from the left and from the top
// (fractions between cell centres).
struct Place {
    double column, row;
};
// Columns are even steps in the logarithm of the gain, rows even steps in the tint counted from
// the highest. With 9 gains from 0.25 to 4, gain 1 gives log 4 / log 16 * 8 = column 4. A single
// column or row is place 0, which avoids dividing by a span that may be zero.
Place PlaceOf(const LightGrid& grid, double gain, double tint)
{
    const double column = grid.gains == 1 ? 0
                                          : std::log(gain / grid.gainLow) / std::log(grid.gainHigh / grid.gainLow) *
                                                static_cast<double>(grid.gains - 1);
    const double row = grid.tints == 1 ? 0
                                       : (grid.tintHigh - tint) / (grid.tintHigh - grid.tintLow) *
                                             static_cast<double>(grid.tints - 1);
    return {column, row};
}

struct Panel {
    double left, top;
};

// `value` is called with the gain index first and the tint index second, and returns a fraction
// that is shown times 100. `difference` selects the palette and the wording to go with it.
std::string Cells(const LightMap& map, const Panel& panel, const std::function<double(std::size_t, std::size_t)>& value,
                  bool difference)
{
    std::string svg;
    const LightGrid& grid = map.grid;
    for (std::size_t tint = 0; tint < grid.tints; ++tint)
        for (std::size_t gain = 0; gain < grid.gains; ++gain) {
            const double v = value(gain, tint);
            const double x = panel.left + static_cast<double>(gain) * CellSize;
            // Tint index 0 is the bottom row: with 5 tints it is drawn 4 cells below the panel's
            // top.
            const double y = panel.top + static_cast<double>(grid.tints - 1 - tint) * CellSize;
            const LightChange light = GridLight(grid, gain, tint);
            // Whole numbers, never "-0".
            const std::string number = std::to_string(static_cast<int>(std::nearbyint(100 * v)));
            // The group makes the tooltip cover the number as well as the square beneath it.
            svg += "<g>" + SvgRect(x, y, CellSize, CellSize, difference ? DifferenceColour(v) : AgreementColour(v)) +
                   "<title>gain " + Short(light.gain) + ", tint " + Short(light.tint) + ": " +
                   (difference && v > 0 ? "+" : "") + number + (difference ? " points" : "%") + "</title>" +
                   Text(x + CellSize / 2, y + CellSize / 2 + 3.5, "middle", number, " font-size=\"9\"") + "</g>\n";
        }
    return svg;
}

std::string Axes(const LightGrid& grid, const Panel& panel)
{
    std::string svg;
    const double bottom = panel.top + static_cast<double>(grid.tints) * CellSize;
    // Every second column is labelled, starting from the lowest gain, to leave room for the text.
    for (std::size_t gain = 0; gain < grid.gains; gain += 2)
        svg += Text(panel.left + (static_cast<double>(gain) + 0.5) * CellSize, bottom + 13, "middle",
                    Short(GridLight(grid, gain, 0).gain), " font-size=\"10\"");
    svg += Text(panel.left + static_cast<double>(grid.gains) * CellSize / 2, bottom + 30, "middle",
                "gain (log scale), relative to the frames' own light");
    for (std::size_t tint = 0; tint < grid.tints; tint += 2)
        svg += Text(panel.left - 4, panel.top + (static_cast<double>(grid.tints - 1 - tint) + 0.5) * CellSize + 3.5,
                    "end", Short(GridLight(grid, 0, tint).tint), " font-size=\"10\"");
    const double middle = panel.top + static_cast<double>(grid.tints) * CellSize / 2;
    // Text has no way to turn a label, so this one is written out. It is rotated about its own
    // origin and then moved into place, which makes it read upward, centred on the rows.
    svg += "<text transform=\"translate(" + FixedText(panel.left - 38, 1) + " " + FixedText(middle, 1) +
           ") rotate(-90)\" text-anchor=\"middle\">tint (warmer up)</text>\n";
    return svg;
}

// The frames' own light ringed, and each range as a rectangle through the
// centres of the cells at its ends.
std::string Marks(const LightMap& map, const std::vector<MarkedRange>& ranges, const Panel& panel)
{
    std::string svg;
    // Gain 1 and tint 0 stand for the unchanged light. Places count from cell centres, hence the
    // half cell added wherever they become coordinates.
    const Place own = PlaceOf(map.grid, 1, 0);
    const double ownX = panel.left + (own.column + 0.5) * CellSize;
    const double ownY = panel.top + (own.row + 0.5) * CellSize;
    svg += "<circle cx=\"" + FixedText(ownX, 1) + "\" cy=\"" + FixedText(ownY, 1) +
           "\" r=\"9\" fill=\"none\" stroke=\"#000\" stroke-width=\"2\"><title>the frames' own light</title></circle>\n";
    for (std::size_t at = 0; at < ranges.size(); ++at) {
        const LightRange& range = ranges[at].range;
        // The top left corner pairs the lowest gain with the highest tint, because rows count
        // downward. This keeps the width and height from going negative for a range whose low ends
        // do not exceed its high ends.
        const Place low = PlaceOf(map.grid, range.gainLow, range.tintHigh);
        const Place high = PlaceOf(map.grid, range.gainHigh, range.tintLow);
        svg += "<g>" +
               SvgRect(panel.left + (low.column + 0.5) * CellSize, panel.top + (low.row + 0.5) * CellSize,
                       (high.column - low.column) * CellSize, (high.row - low.row) * CellSize, "none",
                       std::string("stroke=\"#000\" stroke-width=\"2\"") +
                           (at == 0 ? "" : " stroke-dasharray=\"5 3\"")) +
               "<title>" + EscapeMarkup(ranges[at].name) + "</title></g>\n";
    }
    return svg;
}

std::string Scale(double left, double top, double height, bool difference)
{
    std::string svg;
    constexpr int Steps = 20;
    for (int step = 0; step < Steps; ++step) {
        // Each strip takes the colour at its middle, from the top down: the first of the 20 has
        // 0.975.
        const double at = 1 - (step + 0.5) / Steps;
        // The extra half unit of height overlaps the next strip, so no seams show between them.
        svg += SvgRect(left, top + height * step / Steps, 14, height / Steps + 0.5,
                       difference ? DifferenceColour(at * 2 - 1) : AgreementColour(at));
    }
    const std::array<std::string, 3> labels =
        difference ? std::array<std::string, 3>{"+50", "0", "-50"} : std::array<std::string, 3>{"100%", "50%", "0%"};
    for (std::size_t label = 0; label < labels.size(); ++label)
        svg += Text(left + 18, top + height * static_cast<double>(label) / 2 + 4, "start", labels[label],
                    " font-size=\"10\"");
    return svg;
}

}  // namespace

// `names` must be in the order of the map's sets, since a name's position is also the index passed
// to Agreement. `standalone` adds the namespace that an SVG file needs by itself and that markup
// inside an HTML page can do without.
std::string LightMapSvg(const LightMap& map, const std::vector<std::string>& names,
                        const std::vector<MarkedRange>& ranges, bool standalone)
{
    const LightGrid& grid = map.grid;
    const double mapWidth = static_cast<double>(grid.gains) * CellSize;
    const double mapHeight = static_cast<double>(grid.tints) * CellSize;
    const double panelWidth = PanelLeft + mapWidth + ScaleWidth + PanelGap;
    // Two names get a third panel for their difference. With 10 gains a panel is 56 + 260 + 64 +
    // 18 = 398 wide, so the three take 1194.
    const std::size_t panels = names.size() == 2 ? 3 : names.size();
    const double width = panelWidth * static_cast<double>(panels);
    const double height = PanelTop + mapHeight + PanelBottom;
    std::string svg = "<svg class=\"light-map\"" +
                      std::string(standalone ? " xmlns=\"http://www.w3.org/2000/svg\"" : "") + " width=\"" +
                      FixedText(width, 0) + "\" height=\"" + FixedText(height, 0) + "\" viewBox=\"0 0 " +
                      FixedText(width, 0) + " " + FixedText(height, 0) +
                      "\" style=\"font-family: sans-serif; font-size: 11px\" role=\"img\">\n<title>" +
                      EscapeMarkup("Agreement over gain and tint, on " + std::to_string(map.frames) + " frames") +
                      "</title>\n<rect width=\"100%\" height=\"100%\" fill=\"#fff\"/>\n";
    for (std::size_t at = 0; at < panels; ++at) {
        const Panel panel{panelWidth * static_cast<double>(at) + PanelLeft, PanelTop};
        const bool difference = at == 2;
        const std::string title =
            difference ? names[0] + " minus " + names[1] + " (points)" : names[at];
        svg += Text(panel.left + mapWidth / 2, PanelTop - 12, "middle", title, " font-weight=\"bold\"");
        svg += Cells(
            map, panel,
            [&](std::size_t gain, std::size_t tint) {
                return difference ? map.Agreement(0, gain, tint) - map.Agreement(1, gain, tint)
                                  : map.Agreement(at, gain, tint);
            },
            difference);
        // The marks come after the cells, which would otherwise paint over them.
        svg += Axes(grid, panel) + Marks(map, ranges, panel) +
               Scale(panel.left + mapWidth + 8, panel.top, mapHeight, difference);
    }
    return svg + "</svg>\n";
}
