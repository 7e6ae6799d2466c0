#include "CountCog.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "DetectorPixel.h"

namespace {

// Round to nearest, a half to the even neighbour (default rounding mode).
int RoundHalfEven(double value)
{
    return static_cast<int>(std::nearbyint(value));
}

// Every byte the classifier reads for a width x height image lies below
// 2 x width x height + 1, the V of the last even pixel or U of the last odd one.
bool FitsFrame(int width, int height)
{
    return width > 0 && height > 0 && 2 * static_cast<std::size_t>(width) * height < FrameBytes;
}

std::int32_t Most(const std::vector<std::int32_t>& sums)
{
    return sums.empty() ? 0 : *std::max_element(sums.begin(), sums.end());
}

// Matches are few: only they are written, appended to `pixels` and counted in
// `sumX` and `sumY`, which start out 0. A pair's two pixels share their luma
// and V, so each is looked up once.
void Classify(const FrameData& frame, const ColourTables& tables, int width, int height, std::int32_t* sumX,
              std::int32_t* sumY, std::vector<CogPixel>& pixels)
{
    const ColourTables::Table& luma = tables.Luma();
    const ColourTables::Table& u = tables.U();
    const ColourTables::Table& v = tables.V();
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = frame.data() + static_cast<std::size_t>(y) * 2 * width;
        const auto rowIndex = static_cast<std::uint8_t>(y);
        std::int32_t inRow = 0;
        // Written out three times rather than through a helper, which the
        // compiler leaves out of line in this, the detector's hot loop.
        const std::uint8_t* group = row;
        for (int x = 0; x + 1 < width; x += 2, group += 4) {
            const DetectorPairSample read = DetectorPair(group);
            const std::uint8_t shared = luma[read.Luma] & v[read.V];
            if (shared & u[read.EvenU]) {
                pixels.push_back({static_cast<std::uint8_t>(x), rowIndex});
                ++sumX[x];
                ++inRow;
            }
            if (shared & u[read.OddU]) {
                pixels.push_back({static_cast<std::uint8_t>(x + 1), rowIndex});
                ++sumX[x + 1];
                ++inRow;
            }
        }
        // An odd width leaves the last even column without a partner.
        if (const int last = width - 1; width % 2 != 0 && tables.Matches(DetectorPixel(row, last))) {
            pixels.push_back({static_cast<std::uint8_t>(last), rowIndex});
            ++sumX[last];
            ++inRow;
        }
        sumY[y] = inRow;
    }
}

// Longest run of entries above `busyAbove` in `sums`; a later run as long as
// the stored one replaces it. No busy entry gives 0, 0.
CogRun FindRun(const std::vector<std::int32_t>& sums, std::int32_t busyAbove)
{
    const auto count = static_cast<std::int32_t>(sums.size());
    CogRun run;
    std::int32_t runLength = 0;
    bool inRun = false;
    for (std::int32_t i = 0; i < count; ++i) {
        if (sums[static_cast<std::size_t>(i)] > busyAbove) {
            if (!inRun) {
                runLength = 0;
                inRun = true;
            }
            ++runLength;
        } else if (inRun) {
            // End - Start is one less than the stored run's length, so a
            // later run of equal length wins.
            if (run.End - run.Start < runLength)
                run = {i - runLength, i - 1};
            inRun = false;
        }
    }
    if (inRun && run.End - run.Start < runLength)
        run = {count - runLength, count - 1};
    return run;
}

// Adds the failed comparisons of one count at the centre.
void CheckCount(bool inRows, int index, std::int32_t count, int radius, std::vector<CogShapeFailure>& failures)
{
    if (count < radius / 2.0)
        failures.push_back({inRows, index, count, true});
    if (count > 3 * radius)
        failures.push_back({inRows, index, count, false});
}

// Works out the circle from the runs and, when it is rejected, why.
void Judge(const ColourRules& rules, CogResult& result)
{
    result.CentreX = RoundHalfEven((result.Columns.Start + result.Columns.End) / 2.0);
    result.CentreY = RoundHalfEven((result.Rows.Start + result.Rows.End) / 2.0);
    result.Radius = RoundHalfEven(
        (result.Columns.End - result.Columns.Start + result.Rows.End - result.Rows.Start + 2) / 4.0);
    CheckCount(true, result.CentreY, result.SumY[static_cast<std::size_t>(result.CentreY)], result.Radius,
               result.ShapeFailures);
    CheckCount(false, result.CentreX, result.SumX[static_cast<std::size_t>(result.CentreX)], result.Radius,
               result.ShapeFailures);
    result.ShapeCheckFailed = !result.ShapeFailures.empty();
    result.RadiusTooSmall = result.Radius <= rules.SmallestRejectedRadius;
    if (!result.ShapeCheckFailed && !result.RadiusTooSmall) {
        result.CogX = static_cast<std::uint8_t>(result.CentreX);
        result.CogY = static_cast<std::uint8_t>(result.CentreY);
        result.CogR = static_cast<std::uint8_t>(result.Radius);
        return;
    }
    // Without a busy column or row the runs are no blob's extent, and that
    // alone is the reason.
    if (result.MostInColumn <= rules.BusyAbove || result.MostInRow <= rules.BusyAbove) {
        result.Rejection = CogRejection::NoBusyRun;
        result.ShapeFailures.clear();
        result.ShapeCheckFailed = result.RadiusTooSmall = false;
        return;
    }
    result.Rejection = result.ShapeCheckFailed ? CogRejection::ShapeCheck : CogRejection::RadiusTooSmall;
}

// Sets the flags of the last count's matches back to 0, so that the whole
// mask need not be cleared again. A result changed by hand since cannot make
// it write outside the mask.
void ClearMatched(CogResult& result)
{
    for (const CogPixel pixel : result.MatchedPixels) {
        const std::size_t at = static_cast<std::size_t>(pixel.Y) * static_cast<std::size_t>(result.Width) + pixel.X;
        if (at < result.Matched.size())
            result.Matched[at] = 0;
    }
    result.MatchedPixels.clear();
}

}  // namespace

void CountCog(const FrameData& frame, std::uint8_t width, std::uint8_t height, const ColourRules& rules,
              const ColourTables& tables, CogResult& result)
{
    ClearMatched(result);
    result.Width = width;
    result.Height = height;
    result.SumX.assign(width, 0);
    result.SumY.assign(height, 0);
    result.Columns = result.Rows = CogRun{};
    result.CentreX = result.CentreY = result.Radius = 0;
    result.CogX = result.CogY = result.CogR = 0;
    result.BusyAbove = rules.BusyAbove;
    result.ShapeFailures.clear();
    result.ShapeCheckFailed = result.RadiusTooSmall = false;
    result.Classified = FitsFrame(width, height);
    if (!result.Classified) {
        result.Matched.clear();
        result.MostInColumn = result.MostInRow = 0;
        result.Rejection = CogRejection::NoBusyRun;
        return;
    }
    result.Matched.resize(static_cast<std::size_t>(width) * height);
    result.MatchedPixels.reserve(result.Matched.size());
    Classify(frame, tables, width, height, result.SumX.data(), result.SumY.data(), result.MatchedPixels);
    for (const CogPixel pixel : result.MatchedPixels)
        result.Matched[static_cast<std::size_t>(pixel.Y) * width + pixel.X] = 1;
    JudgeCounts(rules, result);
}

void JudgeCounts(const ColourRules& rules, CogResult& result)
{
    result.CogX = result.CogY = result.CogR = 0;
    result.BusyAbove = rules.BusyAbove;
    result.ShapeFailures.clear();
    result.MostInColumn = Most(result.SumX);
    result.MostInRow = Most(result.SumY);
    result.Columns = FindRun(result.SumX, rules.BusyAbove);
    result.Rows = FindRun(result.SumY, rules.BusyAbove);
    result.Rejection = CogRejection::None;
    Judge(rules, result);
}

CogResult CountCog(const FrameData& frame, std::uint8_t width, std::uint8_t height, const ColourRules& rules)
{
    CogResult result;
    CountCog(frame, width, height, rules, ColourTables(rules), result);
    return result;
}
