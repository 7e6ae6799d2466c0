/*
 * Judges a detected circle against the stored one and turns a detector result into flags for the
 * checks it failed. Compare settles empty circles first and returns without a distance.
 */
#include "ScanVerdict.h"

#include <cmath>
#include <cstdlib>

Comparison Compare(Circle stored, Circle cog, double tolerance)
{
    Comparison comparison;
    const bool storedEmpty = stored.R == 0;
    const bool cogEmpty = cog.R == 0;
    if (storedEmpty || cogEmpty) {
        comparison.verdict = storedEmpty ? (cogEmpty ? Verdict::BothEmpty : Verdict::Spurious) : Verdict::Missed;
        return comparison;
    }
    const double dx = cog.X - stored.X;
    const double dy = cog.Y - stored.Y;
    const double distance = std::sqrt(dx * dx + dy * dy);
    const int radiusDifference = cog.R - stored.R;
    comparison.centreDistance = distance;
    comparison.radiusDifference = radiusDifference;
    // Both limits are inclusive: at tolerance 2, centres 1 and 1 pixel apart (about 1.41) with
    // radii 2 apart agree, while radii 3 apart differ.
    const bool close = distance <= tolerance && std::abs(radiusDifference) <= tolerance;
    comparison.verdict = close ? Verdict::Agree : Verdict::Differ;
    return comparison;
}

FailedChecks FailedChecksOf(const CogResult& result)
{
    return FailedChecks{result.Rejection == CogRejection::NoBusyRun, result.ShapeCheckFailed, result.RadiusTooSmall};
}
