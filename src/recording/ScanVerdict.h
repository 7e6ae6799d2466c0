#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "Circle.h"
#include "CogResult.h"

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

// Whether the verdict counts towards agreement with the stored circle: agree
// or both empty.
constexpr bool CountsAsAgreement(Verdict verdict)
{
    return verdict == Verdict::Agree || verdict == Verdict::BothEmpty;
}

// "agree", "differ", "missed", "spurious", "both empty" (from the one table
// of ScanMark.h).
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

// Which of the detector's checks turned a frame down (all false when it found
// a circle). No busy run stands alone; the shape check and the radius can
// both fail on one frame.
struct FailedChecks {
    bool noBusyRun = false;
    bool shapeCheck = false;
    bool radiusTooSmall = false;
};

// The checks `result` failed, as the detector recorded them.
FailedChecks FailedChecksOf(const CogResult& result);
