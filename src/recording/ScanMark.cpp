/*
 * Maps a scan row or a verdict to an index into one table that holds the display name and the JSON
 * key side by side.
 */
#include "ScanMark.h"

#include <cstddef>

namespace {

struct MarkWords {
    std::string_view name;
    std::string_view key;
};

// In the order of the marks: the verdicts, then the unreadable frame.
constexpr std::array<MarkWords, MarkCount> Words = {{
    {"agree", "agree"},
    {"differ", "differ"},
    {"missed", "missed"},
    {"spurious", "spurious"},
    {"both empty", "bothEmpty"},
    {"error", "error"},
}};

const MarkWords& WordsOf(int mark)
{
    // A mark outside 0 to MarkCount - 1, such as -1 or 6, reads as the error entry instead of
    // indexing past the table.
    return Words[static_cast<std::size_t>(mark >= 0 && mark < MarkCount ? mark : ErrorMark)];
}

}  // namespace

int MarkOf(const ScanRow& row)
{
    return row.Readable() ? static_cast<int>(row.comparison.verdict) : ErrorMark;
}

std::string_view MarkName(int mark)
{
    return WordsOf(mark).name;
}

std::string_view VerdictKey(Verdict verdict)
{
    return WordsOf(static_cast<int>(verdict)).key;
}

std::string_view VerdictName(Verdict verdict)
{
    return MarkName(static_cast<int>(verdict));
}
