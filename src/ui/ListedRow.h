#pragma once

#include "Circle.h"
#include "ScanFrames.h"
#include "ScanVerdict.h"

// What the recording list keeps of a scanned frame: its circles and
// verdicts, and no text, so that thousands of rows cost little to hand to
// the window's thread and to keep there.
struct ListedRow {
    Circle stored;
    Circle cog;
    Verdict verdict{};        // with the rules scanned
    Verdict deviceVerdict{};  // with the rules beside them, else the same
    int mark = 0;             // the row's mark (ScanMark)
    bool readable = true;
};

// The list's part of `row`.
ListedRow ListedRowOf(const ScanRow& row);
