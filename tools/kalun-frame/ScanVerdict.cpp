/*
 * Judges one frame: Compare sets the detector's circle against the stored one, and
 * ExplainRejection works back from the detector's counts and runs to the checks that failed. The
 * second reads the state left in the detector, so it must be called before that detector runs on
 * another frame. The centre, radius and shape bounds are calculated again here, so a change to
 * them in the detector has to be repeated in this code.
 */
#include "ScanVerdict.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// The detector's own rounding: to nearest, a half to the even neighbour.
int RoundHalfEven(double value)
{
    // nearbyint follows the current rounding mode, which is this one by default: 22.5 gives 22 and
    // 23.5 gives 24.
    return static_cast<int>(std::nearbyint(value));
}

// The largest count, or 0 without counts, where max_element would return an end that must not be
// read.
int Most(const std::vector<std::int32_t>& sums)
{
    return sums.empty() ? 0 : *std::max_element(sums.begin(), sums.end());
}

// CogR / 2 as the detector takes it, exactly: "8" or "2.5".
std::string Half(int cogR)
{
    return std::to_string(cogR / 2) + (cogR % 2 == 0 ? "" : ".5");
}

// The failed comparisons of one count against the shape check's bounds.
void CheckCount(const char* name, int index, std::int32_t count, int cogR, std::vector<std::string>& failures)
{
    const std::string shown = std::string(name) + "[" + std::to_string(index) + "] = " + std::to_string(count);
    // Dividing by 2.0 keeps the half: with CogR 5 a count of 2 fails against 2.5, while
    // whole-number division would let it pass. Both bounds are themselves allowed, so CogR 16
    // accepts 8 to 48.
    if (count < cogR / 2.0)
        failures.push_back(shown + " < CogR / 2 = " + Half(cogR));
    if (count > 3 * cogR)
        failures.push_back(shown + " > 3 × CogR = " + std::to_string(3 * cogR));
}

std::string Join(const std::vector<std::string>& parts, const char* separator)
{
    std::string joined;
    for (const std::string& part : parts)
        joined += (joined.empty() ? "" : separator) + part;
    return joined;
}

}  // namespace

// These names are also the keys of the JSON summary. Without a default case the compiler can warn
// about a verdict not handled here; it would otherwise be named "both empty".
std::string_view VerdictName(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Agree:
        return "agree";
    case Verdict::Differ:
        return "differ";
    case Verdict::Missed:
        return "missed";
    case Verdict::Spurious:
        return "spurious";
    case Verdict::BothEmpty:
        break;
    }
    return "both empty";
}

// Emptiness is judged by R alone, whatever X and Y hold. For stored 100, 80, 16 and detected 101,
// 81, 18 the distance is 1.41 and the radii differ by 2, so a tolerance of 2 gives Agree; a
// detected R of 19 gives Differ.
Comparison Compare(Circle stored, Circle cog, double tolerance)
{
    Comparison comparison;
    const bool storedEmpty = stored.R == 0;
    const bool cogEmpty = cog.R == 0;
    if (storedEmpty || cogEmpty) {
        comparison.verdict = storedEmpty ? (cogEmpty ? Verdict::BothEmpty : Verdict::Spurious) : Verdict::Missed;
        // The distance and radius difference stay unset: measured against an empty circle they
        // would mean nothing.
        return comparison;
    }
    const double dx = cog.X - stored.X;
    const double dy = cog.Y - stored.Y;
    const double distance = std::sqrt(dx * dx + dy * dy);
    const int radiusDifference = cog.R - stored.R;
    comparison.centreDistance = distance;
    comparison.radiusDifference = radiusDifference;
    const bool close = distance <= tolerance && std::abs(radiusDifference) <= tolerance;
    comparison.verdict = close ? Verdict::Agree : Verdict::Differ;
    return comparison;
}

Rejection ExplainRejection(const Cog06& detector)
{
    Rejection rejection;
    const int mostX = Most(detector.SumX());
    const int mostY = Most(detector.SumY());
    // Both directions need a busy run; without one there is no centre to check, so the later tests
    // are skipped.
    if (mostX <= Cog06::BusyAbove || mostY <= Cog06::BusyAbove) {
        rejection.noBusyRun = true;
        rejection.text = "no busy run: at most " + std::to_string(mostX) + " matches in a column, " +
                         std::to_string(mostY) + " in a row (busy needs more than " +
                         std::to_string(Cog06::BusyAbove) + ")";
        return rejection;
    }
    // Runs of 10 to 41 in X and 7 to 38 in Y give centres 25.5 and 22.5, rounded to 26 and 22. The
    // + 2 counts the end pixel of both runs, so the radius is (31 + 31 + 2) / 4 = 16.
    const int cogX = RoundHalfEven((detector.StartX() + detector.EndX()) / 2.0);
    const int cogY = RoundHalfEven((detector.StartY() + detector.EndY()) / 2.0);
    const int cogR =
        RoundHalfEven((detector.EndX() - detector.StartX() + detector.EndY() - detector.StartY() + 2) / 4.0);
    std::vector<std::string> shape;
    CheckCount("SumY", cogY, detector.SumY()[static_cast<std::size_t>(cogY)], cogR, shape);
    CheckCount("SumX", cogX, detector.SumX()[static_cast<std::size_t>(cogX)], cogR, shape);
    std::vector<std::string> failures;
    if (!shape.empty()) {
        rejection.shapeCheck = true;
        failures.push_back("shape check: " + Join(shape, ", "));
    }
    if (cogR <= Cog06::SmallestRejectedRadius) {
        rejection.radiusTooSmall = true;
        failures.push_back("radius too small: CogR = " + std::to_string(cogR));
    }
    // Stays empty, with no flag set, if none of the checks failed.
    rejection.text = Join(failures, "; ");
    return rejection;
}
