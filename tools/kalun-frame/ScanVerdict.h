#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "Cog06.h"
#include "FrameInput.h"

// How the detector's circle compares with the stored one. A circle is empty
// when its R is 0 (the detector's 0, 0, 0; a trailer with no circle).
enum class Verdict {
    Agree,      // both found, centres within the tolerance and radii too
    Differ,     // both found, centres or radii further apart
    Missed,     // stored circle, detector 0, 0, 0
    Spurious,   // no stored circle, detector found one
    BothEmpty,  // neither has a circle
};
inline constexpr int VerdictCount = 5;

// "agree", "differ", "missed", "spurious", "both empty".
std::string_view VerdictName(Verdict verdict);

inline constexpr double DefaultTolerance = 2;

struct Comparison {
    Verdict verdict = Verdict::BothEmpty;
    // Only when both have a circle: the distance between the centres in
    // pixels, and CogR - R.
    std::optional<double> centreDistance;
    std::optional<int> radiusDifference;
};

// Compares stored and detected circle; agree needs both the centre distance
// and |CogR - R| to be at most `tolerance` pixels.
Comparison Compare(Circle stored, Circle cog, double tolerance);

// Why FindCog reported 0, 0, 0, re-derived from its counts and runs.
struct Rejection {
    bool noBusyRun = false;       // no column, or no row, holds more than 3 matches
    bool shapeCheck = false;      // a count at the centre lies outside CogR / 2 .. 3 x CogR
    bool radiusTooSmall = false;  // CogR of 2 or less
    std::string text;             // e.g. "shape check: SumY[22] = 59 > 3 × CogR = 48"
};

// Reads `detector` after a FindCog that reported 0, 0, 0. When no column or
// no row is busy, that alone is the reason; otherwise every failed check is
// named, the shape check first as the detector makes it first.
Rejection ExplainRejection(const Cog06& detector);
