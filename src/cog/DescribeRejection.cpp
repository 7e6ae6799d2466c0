/*
 * Turns a rejected result into one line of text, reading only what the detector stored and judging
 * nothing again. A missing busy run is told alone; otherwise the shape failures come first, then
 * the radius.
 */
#include "DescribeRejection.h"

#include <string>
#include <vector>

namespace {

// CogR / 2 as the detector takes it, exactly: "8" or "2.5".
std::string Half(int radius)
{
    // Integer division drops the half, so an odd radius gets it back as text: 5 gives "2" and
    // ".5".
    return std::to_string(radius / 2) + (radius % 2 == 0 ? "" : ".5");
}

std::string ShapeFailureText(const CogShapeFailure& failure, int radius)
{
    const std::string shown = std::string(failure.InRows ? "SumY" : "SumX") + "[" + std::to_string(failure.Index) +
                              "] = " + std::to_string(failure.Count);
    if (failure.BelowHalf)
        return shown + " < CogR / 2 = " + Half(radius);
    return shown + " > 3 × CogR = " + std::to_string(3 * radius);
}

std::string Join(const std::vector<std::string>& parts, const char* separator)
{
    std::string joined;
    for (const std::string& part : parts)
        joined += (joined.empty() ? "" : separator) + part;
    return joined;
}

}  // namespace

std::string MatchCount(int matches)
{
    return std::to_string(matches) + (matches == 1 ? " match" : " matches");
}

std::string DescribeRejection(const CogResult& result)
{
    if (result.Rejection == CogRejection::None)
        return {};
    // The detector clears the other failures in this case, so the largest counts are all there is
    // to explain it.
    if (result.Rejection == CogRejection::NoBusyRun)
        return "no busy run: at most " + MatchCount(result.MostInColumn) + " in a column, " +
               std::to_string(result.MostInRow) + " in a row (busy needs more than " +
               std::to_string(result.BusyAbove) + ")";
    std::vector<std::string> shape;
    // Uses Radius, since CogR is 0 in a rejected result; a Radius of 16 gives the limits 8 and 48.
    for (const CogShapeFailure& failure : result.ShapeFailures)
        shape.push_back(ShapeFailureText(failure, result.Radius));
    std::vector<std::string> failures;
    if (!shape.empty())
        failures.push_back("shape check: " + Join(shape, ", "));
    if (result.RadiusTooSmall)
        failures.push_back("radius too small: CogR = " + std::to_string(result.Radius));
    return Join(failures, "; ");
}
