/*
 * Builds the report's sections on the rules, the timeline, the plots and the frame pictures, each
 * as a string of HTML. The section functions do not depend on each other: they read finished
 * figures from the heading, the collector and the thumbnails and change none of them. Names and
 * error texts go through EscapeMarkup where they are written into the HTML here. The plots are
 * drawn by the Svg functions; only the circles over a picture are drawn in this code.
 */
#include <array>

#include "AgainstRow.h"
#include "Base64.h"
#include "DescribeRejection.h"
#include "FrameConstants.h"
#include "MarkupText.h"
#include "NumberText.h"
#include "ReportPlots.h"
#include "ReportSections.h"

namespace {

// The thumbnails are the frame at 3 x, circles drawn over it in frame pixels.
constexpr int ThumbnailScale = 3;
// ThumbnailSection tells the reader that these are green, yellow and cyan, so a new colour here
// needs new words there.
constexpr std::string_view StoredColour = "#00e676";
constexpr std::string_view RulesCircleColour = "#ffeb3b";
constexpr std::string_view AgainstCircleColour = "#00b8d4";

// Indexed by the value of ThumbnailKind, so the order must follow the enum.
constexpr std::array<std::string_view, ThumbnailKindCount> KindHeadings = {
    "Differ: the worst centre or radius error first",
    "Missed: the largest stored circle first",
    "Spurious: the largest detected circle first",
    "Where the rule sets differ: frames these rules get wrong and the others right first",
};

std::string RulesTable(const std::string& name, const ColourRules& rules)
{
    std::string html = "<table>\n<caption>" + EscapeMarkup(name) +
                       "</caption>\n<tr><th>box</th><th>luma</th><th>U</th><th>V</th></tr>\n";
    for (std::size_t index = 0; index < rules.Boxes.size(); ++index) {
        const ColourBox& box = rules.Boxes[index];
        html += "<tr><td>" + std::to_string(index + 1) + "</td><td>" + RangeText(box.Luma) + "</td><td>" +
                RangeText(box.U) + "</td><td>" + RangeText(box.V) + "</td></tr>\n";
    }
    html += "<tr><td colspan=\"4\">busy above " + MatchCount(rules.BusyAbove) +
            " in a column or row; radius " + std::to_string(rules.SmallestRejectedRadius) +
            " and less rejected</td></tr>\n";
    return html + "</table>\n";
}

// A radius of 0 means no circle and draws nothing. Coordinates name whole pixels, whose middle
// lies half a pixel further, so X = 40 becomes cx 40.5. `extra` is appended as it stands among the
// attributes and so must begin with a space when it is not empty.
std::string CircleMark(const Circle& circle, std::string_view colour, std::string_view extra)
{
    if (circle.R == 0)
        return {};
    return "<circle cx=\"" + FixedText(circle.X + 0.5, 1) + "\" cy=\"" + FixedText(circle.Y + 0.5, 1) + "\" r=\"" +
           std::to_string(circle.R) + "\" fill=\"none\" stroke=\"" + std::string(colour) +
           "\" stroke-width=\"0.7\"" + std::string(extra) + "/>";
}

std::string Picture(const Thumbnail& thumbnail)
{
    const ScanRow& row = thumbnail.candidate.row;
    const std::string width = std::to_string(FrameWidth * ThumbnailScale);
    const std::string height = std::to_string(FrameHeight * ThumbnailScale);
    // The PNG is embedded as Base64, so the page needs no picture file beside it.
    std::string html = "<div class=\"frame\"><img src=\"data:image/png;base64," + Base64(thumbnail.png) +
                       "\" width=\"" + width + "\" height=\"" + height + "\" alt=\"" + EscapeMarkup(row.file) + "\">";
    // The viewBox has the size of the frame while width and height are 3 times that, so circles
    // can be given in frame pixels and the browser scales them: a radius of 10 shows as 30.
    html += "<svg width=\"" + width + "\" height=\"" + height + "\" viewBox=\"0 0 " + std::to_string(FrameWidth) +
            " " + std::to_string(FrameHeight) + "\" aria-hidden=\"true\">";
    html += CircleMark(row.stored, StoredColour, "");
    html += CircleMark(row.cog, RulesCircleColour, "");
    // Drawn last and dashed, so that where both rule sets found the same circle the yellow one
    // still shows through the gaps.
    if (thumbnail.kind == ThumbnailKind::RuleSetsDisagree && row.against)
        html += CircleMark(row.against->cog, AgainstCircleColour, " stroke-dasharray=\"1.5 1\"");
    return html + "</svg></div>";
}

std::string Caption(const ReportHeading& heading, const Thumbnail& thumbnail)
{
    const ScanRow& row = thumbnail.candidate.row;
    std::string caption = "<figcaption><b>" + EscapeMarkup(row.file) + "</b><br>" + EscapeMarkup(RowNumbers(row));
    if (thumbnail.kind == ThumbnailKind::RuleSetsDisagree)
        caption += "<br>" + EscapeMarkup(heading.againstName) + ": " + EscapeMarkup(RowNumbers(AgainstRow(row)));
    // This is how a frame that has no picture explains itself, since its caption is written all
    // the same.
    if (!thumbnail.error.empty())
        caption += "<br>no picture: " + EscapeMarkup(thumbnail.error);
    return caption + "</figcaption>";
}

std::string Key()
{
    std::string key = "<p class=\"key\">";
    // A mark's number is also its index in the counts of a FrameColumn.
    for (int mark = 0; mark < MarkCount; ++mark)
        key += "<span style=\"color: " + VerdictMarkColour(mark) + "\">&#9632;</span> " +
               std::string(MarkName(mark));
    return key + "</p>\n";
}

}  // namespace

std::string RulesSection(const ReportHeading& heading)
{
    // These rules come first and the others second in the tables, the sentence and the call of
    // RulesUvSvg alike; swapping one means swapping all, or solid and dashed would be named the
    // wrong way round.
    return "<h2 id=\"rules\">Rules</h2>\n" + RulesTable(heading.rulesName, heading.rules) +
           RulesTable(heading.againstName, heading.against) + "<p>The boxes in the U-V plane: " +
           EscapeMarkup(heading.rulesName) + " solid, " + EscapeMarkup(heading.againstName) + " dashed.</p>\n" +
           RulesUvSvg(heading.rules, heading.against) + "\n";
}

std::string TimelineSection(const ReportHeading& heading, const ReportCollector& collected)
{
    std::string html = "<h2 id=\"timeline\">Verdicts over the recording</h2>\n<p>";
    const std::size_t columns = collected.Columns().size();
    // The collector gives each frame a column of its own up to MaxFrameColumns. An empty scan has
    // 0 of both and also takes this branch, which keeps the division below from dividing by zero.
    // There, 1500 frames in 600 columns give (1500 + 599) / 600 = 3, rounded up from 2.5, hence
    // "about".
    if (columns == collected.Frames())
        html += "One mark per frame, in scan order.";
    else
        html += "Each mark covers about " + std::to_string((collected.Frames() + columns - 1) / columns) +
                " frames and has the colour of the most serious verdict among them.";
    html += " The upper row shows the verdicts of " + EscapeMarkup(heading.rulesName) + ", the lower row those of " +
            EscapeMarkup(heading.againstName) + ".";
    return html + "</p>\n" + Key() + TimelineSvg(collected, heading.rulesName, heading.againstName) + "\n";
}

std::string PlotSection(const ReportHeading& heading, const ReportCollector& collected)
{
    // Only the centre error plot is given both names: the collector keeps the radius differences
    // and both histograms for the first rule set alone.
    return "<h2 id=\"errors\">Centre error and radius difference</h2>\n<p>Over the frames where both the trailer "
           "and the detector have a circle; over frame number, each point is the worst of its column.</p>\n" +
           CentreErrorSvg(collected, heading.rulesName, heading.againstName) + "\n" +
           RadiusDifferenceSvg(collected) + "\n" + CentreErrorHistogramSvg(collected) + "\n" +
           RadiusDifferenceHistogramSvg(collected) + "\n";
}

std::string ThumbnailSection(const ReportHeading& heading, const std::vector<Thumbnail>& thumbnails)
{
    std::string html = "<h2 id=\"frames\">Frames to look at</h2>\n<p>Each frame at 3 x with the marks of " +
                       EscapeMarkup(heading.rulesName) + "; the stored circle green, theirs yellow, those of " +
                       EscapeMarkup(heading.againstName) + " dashed cyan.</p>\n";
    // Goes through the whole list once per kind, so the kinds appear in enum order however the
    // thumbnails are mixed. Within a kind they keep the order of the list, which therefore has to
    // arrive worst first to match the headings.
    for (int kind = 0; kind < ThumbnailKindCount; ++kind) {
        html += "<h3>" + std::string(KindHeadings[static_cast<std::size_t>(kind)]) + "</h3>\n";
        std::string figures;
        for (const Thumbnail& thumbnail : thumbnails) {
            if (static_cast<int>(thumbnail.kind) != kind)
                continue;
            figures += "<figure class=\"thumb\">";
            if (!thumbnail.png.empty())
                figures += Picture(thumbnail);
            figures += Caption(heading, thumbnail) + "</figure>\n";
        }
        // A kind without frames still gets its heading and a "None.", so the reader can tell that
        // it was not left out.
        html += figures.empty() ? "<p>None.</p>\n" : "<div class=\"thumbs\">\n" + figures + "</div>\n";
    }
    return html;
}
