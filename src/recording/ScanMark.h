#pragma once

#include <array>
#include <string_view>

#include "ScanFrames.h"
#include "ScanVerdict.h"

// What a scan says of one frame wherever it is shown (the tool's table, CSV
// and JSON, the report, the window): its verdict, numbered as Verdict, or
// ErrorMark for a frame that could not be read. One table of names and one
// order, so every view says the same of a frame.
inline constexpr int MarkCount = VerdictCount + 1;
inline constexpr int ErrorMark = VerdictCount;

// The mark of a row.
int MarkOf(const ScanRow& row);

// "agree", "differ", "missed", "spurious", "both empty", and "error" for a
// frame that could not be read (files people rely on read "error").
std::string_view MarkName(int mark);

// A verdict's name as a JSON key: "agree", ..., "bothEmpty".
std::string_view VerdictKey(Verdict verdict);

// Marks from the most serious down: a group of frames is shown by the first it holds.
inline constexpr std::array<int, MarkCount> MarksBySeriousness = {
    ErrorMark,
    static_cast<int>(Verdict::Missed),
    static_cast<int>(Verdict::Spurious),
    static_cast<int>(Verdict::Differ),
    static_cast<int>(Verdict::Agree),
    static_cast<int>(Verdict::BothEmpty),
};
