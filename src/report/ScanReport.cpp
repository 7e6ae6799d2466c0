/*
 * Turns scanned rows and their summary into text in three forms: an aligned table, CSV and JSON
 * lines. Each function builds and returns a string and keeps nothing between calls, so writing the
 * parts out in order, header, then rows, then summary, is left to the caller. The table needs its
 * file column width before the first line, and the same width has to go to the header and to every
 * row. All three forms take the verdict from one helper, so a row reads the same in each of them.
 */
#include "ScanReport.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>

#include "CircleJson.h"
#include "JsonText.h"
#include "NumberText.h"
#include "ScanMark.h"

namespace {

// Text longer than `width` comes back whole, which pushes the later columns right. The size test
// comes before the subtraction because the difference is unsigned and would wrap to a huge pad.
std::string Padded(const std::string& text, std::size_t width, bool right)
{
    const std::string pad(text.size() < width ? width - text.size() : 0, ' ');
    return right ? pad + text : text + pad;
}

// Called for unreadable rows too, so MarkOf has to give those a mark as well.
std::string VerdictText(const ScanRow& row)
{
    return std::string(MarkName(MarkOf(row)));
}

// The reason column: the error, or the detector's reason and the file's note.
std::string Reason(const ScanRow& row)
{
    if (!row.Readable())
        return row.error;
    // With one of the two empty, joining them gives the other alone, and the "; " appears only
    // between two real texts.
    if (row.note.empty() || row.reason.empty())
        return row.reason + row.note;
    return row.reason + "; " + row.note;
}

// Quotes a field only when it holds a comma, a quote or a line break, and doubles the quotes
// inside: a"b becomes "a""b". A line break is kept within the quotes, so one row may span several
// lines of the file.
std::string CsvField(const std::string& text)
{
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (const char c : text)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

// A missing value stays in the object as null, so its key is there whether or not there is a
// value.
template <typename T>
nlohmann::ordered_json OrNull(const std::optional<T>& value)
{
    return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
}

// Here empty text means there is none, so a reader sees null and not "".
nlohmann::ordered_json TextOrNull(const std::string& text)
{
    return text.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(text);
}

// A negative number stands for a frame without one and becomes null; 0 is a real number and is
// kept.
nlohmann::ordered_json NumberOrNull(int number)
{
    return number < 0 ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(number);
}

// Relies on the verdicts being numbered 0 to VerdictCount - 1 without gaps. Verdicts with a count
// of zero are listed too.
std::string SummaryCounts(const ScanSummary& summary)
{
    std::string counts;
    for (int v = 0; v < VerdictCount; ++v) {
        const auto verdict = static_cast<Verdict>(v);
        counts += (v == 0 ? "" : ", ") + std::string(VerdictName(verdict)) + " " +
                  std::to_string(summary.Count(verdict));
    }
    return counts;
}

// Keeps the order the summary holds the frames in; an empty list gives empty text.
std::string WorstList(const ScanSummary& summary)
{
    std::string list;
    for (const WorstFrame& frame : summary.worstFrames)
        list += (list.empty() ? "" : ", ") + ShownOnTerminal(frame.file) + " (" + FixedText(frame.centreDistance, 2) +
                " px)";
    return list;
}

}  // namespace

std::string RateText(std::optional<double> rate)
{
    return rate ? PercentText(*rate) : "n/a (no frame read)";
}

// Starts from the heading's own width, so the column fits "file" even with no sources. It measures
// the name as ShownOnTerminal gives it, because that is the form TableLine prints and its length
// may differ from the path's.
std::size_t FileColumnWidth(const std::vector<FrameSource>& sources)
{
    std::size_t width = std::string_view("file").size();
    for (const FrameSource& source : sources)
        width = std::max(width, ShownOnTerminal(source.path).size());
    return width;
}

// The spacing mirrors TableLine: six columns of 5, then 7 and 5, two spaces, and 12 for the
// verdict. A width changed in one has to change in the other.
std::string TableHeader(std::size_t fileWidth)
{
    return Padded("file", fileWidth, false) + "    X    Y    R CogX CogY CogR   dist   dR  verdict     reason\n";
}

std::string TableLine(const ScanRow& row, std::size_t fileWidth)
{
    std::string line = Padded(ShownOnTerminal(row.file), fileWidth, false);
    const auto number = [&line](int value, std::size_t width) { line += Padded(std::to_string(value), width, true); };
    if (row.Readable()) {
        for (const int value : {row.stored.X, row.stored.Y, row.stored.R, row.cog.X, row.cog.Y, row.cog.R})
            number(value, 5);
    } else {
        // Six blank columns of 5, so the verdict of an unreadable frame still lines up.
        line += std::string(30, ' ');
    }
    const auto& comparison = row.comparison;
    line += Padded(comparison.centreDistance ? FixedText(*comparison.centreDistance, 2) : "", 7, true);
    line += Padded(comparison.radiusDifference ? std::to_string(*comparison.radiusDifference) : "", 5, true);
    line += "  " + Padded(VerdictText(row), 12, false) + ShownOnTerminal(Reason(row));
    // The padded verdict leaves blanks at the end when there is no reason; they are cut here,
    // before the newline is added.
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    return line + "\n";
}

std::string SummaryText(const ScanSummary& summary, double tolerance)
{
    std::string text = "frames " + std::to_string(summary.frames) + ": " + std::to_string(summary.Readable()) +
                       " read, " + std::to_string(summary.errors) + " unreadable\n";
    text += SummaryCounts(summary) + "\n";
    text += "agreement " + RateText(summary.AgreementRate()) + " (agree + both empty, of the frames read; tolerance " +
            FixedText(tolerance, 2) + " px)\n";
    text += "detector 0, 0, 0: no busy run " + std::to_string(summary.noBusyRun) + ", shape check " +
            std::to_string(summary.shapeCheck) + ", radius too small " + std::to_string(summary.radiusTooSmall) +
            "\n";
    // The median alone decides whether both errors are printed, so a summary with a median must
    // also hold a worst error.
    if (summary.medianCentreError) {
        text += "centre error where both have a circle: median " + FixedText(*summary.medianCentreError, 2) +
                " px, worst " + FixedText(*summary.worstCentreError, 2) + " px\n";
        text += "worst frames: " + WorstList(summary) + "\n";
    }
    return text;
}

std::string CsvHeader()
{
    return "file,x,y,r,cog_x,cog_y,cog_r,centre_distance,radius_difference,verdict,reason,note\n";
}

// Writes the file name as it is, escaped for CSV only, where the table writes its terminal form.
std::string CsvLine(const ScanRow& row)
{
    std::string line = CsvField(row.file);
    if (row.Readable()) {
        for (const int value : {row.stored.X, row.stored.Y, row.stored.R, row.cog.X, row.cog.Y, row.cog.R})
            line += "," + std::to_string(value);
    } else {
        // Six empty fields in place of the six circle numbers, so an unreadable row still has the
        // header's twelve fields.
        line += ",,,,,,";
    }
    const auto& comparison = row.comparison;
    line += "," + (comparison.centreDistance ? FixedText(*comparison.centreDistance, 3) : "");
    line += "," + (comparison.radiusDifference ? std::to_string(*comparison.radiusDifference) : "");
    // The reason field carries the error for an unreadable frame. The note has its own field here,
    // so Reason, which merges the two for the table, is not used.
    line += "," + VerdictText(row) + "," + CsvField(row.Readable() ? row.reason : row.error) + "," +
            CsvField(row.note);
    return line + "\n";
}

// One JSON style for every --json output: camelCase keys in a fixed, meaningful
// order (the file, what was stored, what the detector found, the verdict).
std::string JsonLine(const ScanRow& row)
{
    nlohmann::ordered_json object{{"file", row.file}, {"number", NumberOrNull(row.number)}};
    // An unreadable frame's object ends here: it has an "error" key, and the circle and comparison
    // keys are absent, not null.
    if (!row.Readable()) {
        object["verdict"] = VerdictText(row);
        object["error"] = row.error;
        return JsonText(object);
    }
    const auto& comparison = row.comparison;
    object["circle"] = CircleJson(row.stored);
    object["cog"] = CircleJson(row.cog);
    object["verdict"] = VerdictText(row);
    object["centreDistance"] = OrNull(comparison.centreDistance);
    object["radiusDifference"] = OrNull(comparison.radiusDifference);
    object["reason"] = TextOrNull(row.reason);
    object["note"] = TextOrNull(row.note);
    return JsonText(object);
}

std::string JsonSummary(const ScanSummary& summary, double tolerance)
{
    nlohmann::ordered_json counts = nlohmann::ordered_json::object();
    for (int v = 0; v < VerdictCount; ++v)
        counts[std::string(VerdictKey(static_cast<Verdict>(v)))] = summary.Count(static_cast<Verdict>(v));
    // Made an array from the start so that a summary without worst frames gives [] and not null.
    nlohmann::ordered_json worst = nlohmann::ordered_json::array();
    for (const WorstFrame& frame : summary.worstFrames)
        worst.push_back({{"file", frame.file}, {"centreDistance", frame.centreDistance}});
    // The library turns a brace list into an object when each entry is a pair led by a string, so
    // every entry added here must keep that shape. Rates, errors and the tolerance go in as
    // numbers, not as the rounded text of SummaryText.
    const nlohmann::ordered_json object{
        {"summary",
         {{"frames", summary.frames},
          {"read", summary.Readable()},
          {"errors", summary.errors},
          {"verdicts", counts},
          {"agreementRate", OrNull(summary.AgreementRate())},
          {"tolerance", tolerance},
          {"rejections",
           {{"noBusyRun", summary.noBusyRun},
            {"shapeCheck", summary.shapeCheck},
            {"radiusTooSmall", summary.radiusTooSmall}}},
          {"medianCentreError", OrNull(summary.medianCentreError)},
          {"worstCentreError", OrNull(summary.worstCentreError)},
          {"worstFrames", worst}}}};
    return JsonText(object);
}
