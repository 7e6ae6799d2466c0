/*
 * Writes the summary table, the folded lists of differing and unreadable frames, and the plain
 * texts they use. A list of Figure entries drives the table: each entry reads one value from a
 * ScanSummary, and SummarySection applies it to the summaries of both rule sets, so the two
 * columns are worked out alike. FolderList and RowNumbers return unescaped text; whoever puts it
 * into HTML has to pass it through EscapeMarkup.
 */
#include <functional>
#include <optional>

#include "AgainstRow.h"
#include "MarkupText.h"
#include "NumberText.h"
#include "ReportSections.h"
#include "ScanMark.h"

namespace {

// The summary's figures, keyed as scan --json names them.
struct Figure {
    // Becomes the second half of the cell's id, and FigureCell compares it with "agreementRate" to
    // choose the percent form, so renaming a key changes more than a label.
    std::string_view key;
    std::string_view label;
    // Gives no value when the summary has none, which is shown as "none" and is distinct from 0.
    std::function<std::optional<double>(const ScanSummary&)> value;
    // Shown with two decimals and "px" when set.
    bool pixels = false;
};

// The order of the entries is the order of the table's rows. Key and label are views, so the texts
// that VerdictKey and VerdictName return have to outlive the list.
std::vector<Figure> Figures()
{
    std::vector<Figure> figures = {
        {"frames", "frames", [](const ScanSummary& s) { return s.frames; }},
        {"read", "read", [](const ScanSummary& s) { return s.Readable(); }},
        {"errors", "unreadable", [](const ScanSummary& s) { return s.errors; }},
    };
    // Relies on the verdicts being numbered from 0 to VerdictCount - 1. The lambda takes v by
    // value because it is called after the loop has ended.
    for (int v = 0; v < VerdictCount; ++v)
        figures.push_back({VerdictKey(static_cast<Verdict>(v)), VerdictName(static_cast<Verdict>(v)),
                           [v](const ScanSummary& s) { return s.Count(static_cast<Verdict>(v)); }});
    figures.push_back({"agreementRate", "agreement", [](const ScanSummary& s) { return s.AgreementRate(); }});
    figures.push_back({"noBusyRun", "0, 0, 0: no busy run", [](const ScanSummary& s) { return s.noBusyRun; }});
    figures.push_back({"shapeCheck", "0, 0, 0: shape check", [](const ScanSummary& s) { return s.shapeCheck; }});
    figures.push_back(
        {"radiusTooSmall", "0, 0, 0: radius too small", [](const ScanSummary& s) { return s.radiusTooSmall; }});
    figures.push_back({"medianCentreError", "median centre error",
                       [](const ScanSummary& s) { return s.medianCentreError; }, true});
    figures.push_back({"worstCentreError", "worst centre error",
                       [](const ScanSummary& s) { return s.worstCentreError; }, true});
    return figures;
}

// The visible text may be rounded while data-value holds the ExactText form: 1.234 in a pixel
// figure reads "1.23 px". Without a value the attribute is left out, so a reader of the page must
// allow for its absence. `side` is "rules" or "against" and gives ids such as "against-frames".
std::string FigureCell(const Figure& figure, const std::string& side, const ScanSummary& summary)
{
    const std::optional<double> value = figure.value(summary);
    std::string shown = "none";
    if (value && figure.key == "agreementRate")
        shown = PercentText(*value);
    else if (value && figure.pixels)
        shown = FixedText(*value, 2) + " px";
    else if (value)
        shown = ExactText(*value);
    std::string cell = "<td class=\"n\" id=\"" + side + "-" + std::string(figure.key) + "\"";
    if (value)
        cell += " data-value=\"" + ExactText(*value) + "\"";
    return cell + ">" + shown + "</td>";
}

// The row carries the verdict of the rules; AgainstRow derives from it the row as the against
// rules judge it. The names go in unescaped, so VerdictName must return text free of markup
// characters.
std::string Verdicts(const ScanRow& row)
{
    const ScanRow against = AgainstRow(row);
    return "<td>" + std::string(VerdictName(row.comparison.verdict)) + "</td><td>" +
           std::string(VerdictName(against.comparison.verdict)) + "</td>";
}

// `count` is the true total and `listed` the number of rows the collector kept. With 1200 and 500
// it says that the first 500 of 1200 are listed; when the list is complete it returns nothing.
std::string MoreThanListed(int count, std::size_t listed)
{
    if (count <= static_cast<int>(listed))
        return {};
    return "<p>The first " + std::to_string(listed) + " of " + std::to_string(count) + " are listed.</p>\n";
}

}  // namespace

std::string FolderList(const std::vector<std::string>& folders)
{
    std::string list;
    // Three names give "a, b and c". The test for the first must come before the test for the
    // last, because a single name is both and takes no separator. No names give an empty text.
    for (std::size_t i = 0; i < folders.size(); ++i)
        list += (i == 0 ? "" : i + 1 == folders.size() ? " and " : ", ") + folders[i];
    return list;
}

std::string RowNumbers(const ScanRow& row)
{
    // An unreadable row is described by its error alone, without circles or a verdict.
    if (!row.Readable())
        return "error: " + row.error;
    std::string text = "stored X " + std::to_string(row.stored.X) + " Y " + std::to_string(row.stored.Y) + " R " +
                       std::to_string(row.stored.R) + "; CogX " + std::to_string(row.cog.X) + " CogY " +
                       std::to_string(row.cog.Y) + " CogR " + std::to_string(row.cog.R);
    // Testing the distance also guards the radius difference dereferenced below, so a comparison
    // has to set both or neither.
    if (row.comparison.centreDistance)
        text += "; distance " + FixedText(*row.comparison.centreDistance, 2) + " px, CogR - R " +
                std::to_string(*row.comparison.radiusDifference);
    text += "; " + std::string(VerdictName(row.comparison.verdict));
    if (!row.reason.empty())
        text += ": " + row.reason;
    if (!row.note.empty())
        text += "; " + row.note;
    return text;
}

std::string SummarySection(const ReportHeading& heading, const ReportCollector& collected)
{
    const ScanSummary rules = collected.RulesSummary();
    const ScanSummary against = collected.AgainstSummary();
    std::string html = "<h2 id=\"summary\">Summary</h2>\n<p>Scanned: " + EscapeMarkup(FolderList(heading.folders)) +
                       ".</p>\n<p>Tolerance: <span id=\"tolerance\" data-value=\"" + ExactText(heading.tolerance) +
                       "\">" + FixedText(heading.tolerance, 2) +
                       " px</span> (agree: centre distance and |CogR - R| within it). Agreement is (agree + both "
                       "empty) / frames read.</p>\n";
    html += "<table>\n<tr><th>figure</th><th>" + EscapeMarkup(heading.rulesName) + "</th><th>" +
            EscapeMarkup(heading.againstName) + "</th></tr>\n";
    for (const Figure& figure : Figures())
        html += "<tr><th>" + EscapeMarkup(figure.label) + "</th>" + FigureCell(figure, "rules", rules) +
                FigureCell(figure, "against", against) + "</tr>\n";
    // The collector's full count, not the length of its list, which may be shorter.
    const int differ = collected.DisagreementCount();
    return html + "</table>\n<p><span id=\"disagreement-count\" data-value=\"" + std::to_string(differ) + "\">" +
           std::to_string(differ) + "</span> frames get another verdict from " + EscapeMarkup(heading.rulesName) +
           " than from " + EscapeMarkup(heading.againstName) + ".</p>\n";
}

std::string DisagreementSection(const ReportHeading& heading, const ReportCollector& collected)
{
    const int count = collected.DisagreementCount();
    std::string html = "<details id=\"disagreements\">\n<summary>Where the two rule sets differ: " +
                       std::to_string(count) + " frames</summary>\n";
    // The early return has to close the details element itself, or the rest of the page would be
    // folded into it.
    if (count == 0)
        return html + "<p>Both rule sets give every frame the same verdict.</p>\n</details>\n";
    html += MoreThanListed(count, collected.Disagreements().size());
    html += "<table>\n<tr><th>file</th><th>" + EscapeMarkup(heading.rulesName) + "</th><th>" +
            EscapeMarkup(heading.againstName) + "</th><th>numbers, " + EscapeMarkup(heading.rulesName) +
            "</th><th>numbers, " + EscapeMarkup(heading.againstName) + "</th></tr>\n";
    // Both number cells come from the same row, the second by way of AgainstRow, so the two
    // results stand side by side for one file.
    for (const ScanRow& row : collected.Disagreements())
        html += "<tr><td>" + EscapeMarkup(row.file) + "</td>" + Verdicts(row) + "<td>" +
                EscapeMarkup(RowNumbers(row)) + "</td><td>" + EscapeMarkup(RowNumbers(AgainstRow(row))) +
                "</td></tr>\n";
    return html + "</table>\n</details>\n";
}

std::string UnreadableSection(const ReportCollector& collected)
{
    const int count = collected.RulesSummary().errors;
    std::string html =
        "<details id=\"unreadable\">\n<summary>Unreadable frames: " + std::to_string(count) + "</summary>\n";
    if (count == 0)
        return html + "<p>Every frame was read.</p>\n</details>\n";
    // The heading gives the total from the summary, while the table has only the rows that were
    // kept; this line says so when they differ.
    html += MoreThanListed(count, collected.Unreadable().size());
    html += "<table>\n<tr><th>file</th><th>why</th></tr>\n";
    for (const ScanRow& row : collected.Unreadable())
        html += "<tr class=\"unreadable\"><td>" + EscapeMarkup(row.file) + "</td><td>" + EscapeMarkup(row.error) +
                "</td></tr>\n";
    return html + "</table>\n</details>\n";
}
