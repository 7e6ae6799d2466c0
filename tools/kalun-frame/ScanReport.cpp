/*
 * Turns scan rows and the finished summary into text in three forms: an aligned table for reading,
 * CSV, and JSON with one object per line. The functions return strings and print nothing, so the
 * caller decides where each line goes. For the table, FileColumnWidth has to run over the sources
 * first, and its result goes to both TableHeader and TableLine, or the columns part. The table and
 * summary text escape control bytes in names; CSV and JSON keep the names and rely on their own
 * quoting.
 */
#include "ScanReport.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>

namespace {

// Fixed(3.14159, 2) gives "3.14". snprintf stops at the buffer's end, so a number too long for it
// is cut rather than written past it.
std::string Fixed(double value, int decimals)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string Padded(const std::string& text, std::size_t width, bool right)
{
    // The size test comes before the subtraction because both are unsigned: a text longer than
    // `width` would wrap to a huge pad. Such a text is returned whole and pushes the rest of its
    // line to the right.
    const std::string pad(text.size() < width ? width - text.size() : 0, ' ');
    return right ? pad + text : text + pad;
}

// The error test must come first: an unreadable row still carries the default verdict, BothEmpty,
// and would be reported as that.
std::string VerdictText(const ScanRow& row)
{
    return row.Readable() ? std::string(VerdictName(row.comparison.verdict)) : "error";
}

// The reason column: the error, or the detector's reason and the file's note.
std::string Reason(const ScanRow& row)
{
    if (!row.Readable())
        return row.error;
    // With at least one of the two empty, joining them gives the other one alone, or nothing,
    // without a stray "; ".
    if (row.note.empty() || row.rejection.text.empty())
        return row.rejection.text + row.note;
    return row.rejection.text + "; " + row.note;
}

// Quotes a field only when it holds a comma, a quote or a line break, and doubles the quotes
// inside: a"b becomes "a""b".
std::string CsvField(const std::string& text)
{
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (const char c : text)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

// A missing value becomes null instead of a missing key, so the rows of readable frames all have
// the same keys.
template <typename T>
nlohmann::json OrNull(const std::optional<T>& value)
{
    return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}

nlohmann::json TextOrNull(const std::string& text)
{
    return text.empty() ? nlohmann::json(nullptr) : nlohmann::json(text);
}

// File names need not be UTF-8; JSON text must be, so bad bytes become U+FFFD.
std::string JsonText(const nlohmann::json& object)
{
    // Indent -1 keeps the object on one line, so that each line parses by itself. The library's
    // default handler would throw on a bad byte and end the report.
    return object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

// Walks the enum by number, which needs the verdicts to run from 0 without gaps and VerdictCount
// to grow with them. Verdicts with a count of 0 are listed too.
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

std::string WorstList(const ScanSummary& summary)
{
    std::string list;
    for (const WorstFrame& frame : summary.worstFrames)
        list += (list.empty() ? "" : ", ") + ShownOnTerminal(frame.file) + " (" + Fixed(frame.centreDistance, 2) +
                " px)";
    return list;
}

}  // namespace

// Writes control bytes as hex, so that a file name cannot move the cursor or break a line: the
// escape byte 0x1B becomes the four characters \x1B. Bytes from 0x80 up pass unchanged, which
// keeps UTF-8 names readable; the cast to unsigned is needed for that where char is signed.
std::string ShownOnTerminal(std::string_view text)
{
    std::string shown;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7F) {
            shown += c;
            continue;
        }
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
        shown += escaped;
    }
    return shown;
}

// The rate is a fraction: 0.875 gives "87.5%". No rate at all is told apart from a rate of 0.
std::string RateText(std::optional<double> rate)
{
    return rate ? Fixed(*rate * 100, 1) + "%" : "n/a (no frame read)";
}

// Measures the escaped form, as that is what TableLine pads: a name of three bytes with a line
// feed in the middle is shown with six. Starting from the heading's own width keeps "file" in its
// column when the names are shorter.
std::size_t FileColumnWidth(const std::vector<FrameSource>& sources)
{
    std::size_t width = std::string_view("file").size();
    for (const FrameSource& source : sources)
        width = std::max(width, ShownOnTerminal(source.path).size());
    return width;
}

// The spacing of this text repeats the widths in TableLine: six numbers of 5, the distance in 7,
// the radius difference in 5, two spaces, then the verdict in 12. Change both together.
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
        // Six number columns of 5, left blank.
        line += std::string(30, ' ');
    }
    const auto& comparison = row.comparison;
    // Both values are absent on an error row and when a circle is empty; the blanks padded in
    // their place keep the verdict in its column.
    line += Padded(comparison.centreDistance ? Fixed(*comparison.centreDistance, 2) : "", 7, true);
    line += Padded(comparison.radiusDifference ? std::to_string(*comparison.radiusDifference) : "", 5, true);
    // The longest verdict, "both empty", has 10 characters, so 12 leaves a gap before the reason.
    line += "  " + Padded(VerdictText(row), 12, false) + ShownOnTerminal(Reason(row));
    // Without a reason the line would end in the verdict's padding.
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    return line + "\n";
}

// `tolerance` is only printed here, so it has to be the one the scan compared with.
std::string SummaryText(const ScanSummary& summary, double tolerance)
{
    std::string text = "frames " + std::to_string(summary.frames) + ": " + std::to_string(summary.Readable()) +
                       " read, " + std::to_string(summary.errors) + " unreadable\n";
    text += SummaryCounts(summary) + "\n";
    text += "agreement " + RateText(summary.AgreementRate()) + " (agree + both empty, of the frames read; tolerance " +
            Fixed(tolerance, 2) + " px)\n";
    text += "detector 0, 0, 0: no busy run " + std::to_string(summary.noBusyRun) + ", shape check " +
            std::to_string(summary.shapeCheck) + ", radius too small " + std::to_string(summary.radiusTooSmall) +
            "\n";
    // The median stands for both values: the worst error is read without a test of its own, so the
    // summary must set the two together.
    if (summary.medianCentreError) {
        text += "centre error where both have a circle: median " + Fixed(*summary.medianCentreError, 2) +
                " px, worst " + Fixed(*summary.worstCentreError, 2) + " px\n";
        text += "worst frames: " + WorstList(summary) + "\n";
    }
    return text;
}

// Twelve columns; CsvLine must write the same number in the same order for every row, readable or
// not.
std::string CsvHeader()
{
    return "file,x,y,r,cog_x,cog_y,cog_r,centre_distance,radius_difference,verdict,reason,note\n";
}

std::string CsvLine(const ScanRow& row)
{
    std::string line = CsvField(row.file);
    if (row.Readable()) {
        for (const int value : {row.stored.X, row.stored.Y, row.stored.R, row.cog.X, row.cog.Y, row.cog.R})
            line += "," + std::to_string(value);
    } else {
        // Six empty fields in place of the six circle numbers, so the later columns do not shift.
        line += ",,,,,,";
    }
    const auto& comparison = row.comparison;
    line += "," + (comparison.centreDistance ? Fixed(*comparison.centreDistance, 3) : "");
    line += "," + (comparison.radiusDifference ? std::to_string(*comparison.radiusDifference) : "");
    // The reason column holds the error when the frame was unreadable; the note has a column of
    // its own, unlike in the table.
    line += "," + VerdictText(row) + "," + CsvField(row.Readable() ? row.rejection.text : row.error) + "," +
            CsvField(row.note);
    return line + "\n";
}

// An unreadable frame gives an object with just file, verdict and error, so a reader must not
// expect the circle keys there. Distances are written as numbers, not rounded as in the table.
std::string JsonLine(const ScanRow& row)
{
    nlohmann::json object{{"file", row.file}, {"verdict", VerdictText(row)}};
    if (!row.Readable()) {
        object["error"] = row.error;
        return JsonText(object);
    }
    const auto& comparison = row.comparison;
    object["x"] = row.stored.X;
    object["y"] = row.stored.Y;
    object["r"] = row.stored.R;
    object["cog_x"] = row.cog.X;
    object["cog_y"] = row.cog.Y;
    object["cog_r"] = row.cog.R;
    object["centre_distance"] = OrNull(comparison.centreDistance);
    object["radius_difference"] = OrNull(comparison.radiusDifference);
    object["reason"] = TextOrNull(row.rejection.text);
    object["note"] = TextOrNull(row.note);
    return JsonText(object);
}

// Everything sits under the one key "summary", which tells this line from the frames' lines. The
// verdict keys are the names from VerdictName, so "both empty" is a key with a space.
std::string JsonSummary(const ScanSummary& summary, double tolerance)
{
    nlohmann::json counts;
    for (int v = 0; v < VerdictCount; ++v)
        counts[std::string(VerdictName(static_cast<Verdict>(v)))] = summary.Count(static_cast<Verdict>(v));
    // Made an array at once, so that a scan without worst frames gives [] and not null.
    nlohmann::json worst = nlohmann::json::array();
    for (const WorstFrame& frame : summary.worstFrames)
        worst.push_back({{"file", frame.file}, {"centre_distance", frame.centreDistance}});
    const nlohmann::json object{
        {"summary",
         {{"frames", summary.frames},
          {"read", summary.Readable()},
          {"errors", summary.errors},
          {"verdicts", counts},
          {"agreement_rate", OrNull(summary.AgreementRate())},
          {"tolerance", tolerance},
          {"rejections",
           {{"no_busy_run", summary.noBusyRun},
            {"shape_check", summary.shapeCheck},
            {"radius_too_small", summary.radiusTooSmall}}},
          {"median_centre_error", OrNull(summary.medianCentreError)},
          {"worst_centre_error", OrNull(summary.worstCentreError)},
          {"worst_frames", worst}}}};
    return JsonText(object);
}
