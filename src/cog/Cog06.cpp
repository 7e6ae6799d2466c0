#include "Cog06.h"

#include <array>
#include <cmath>
#include <cstddef>

namespace {

// Inclusive bounds of one target-colour rule.
struct ColourRule {
    int minLuma;
    int minV, maxV;
    int minU, maxU;
};

// The target colour as the camera sees it, lit (rule 1) and in highlight (rule 2).
constexpr ColourRule LitRule{50, 97, 129, 69, 103};
constexpr ColourRule HighlightRule{140, 70, 100, 85, 115};

// The rules split by sample: for each byte value, one bit per rule whose
// bounds for that sample hold. A pixel matches when some rule's bit is set for
// its luma, U and V alike, which is rule 1 || rule 2 without a branch.
constexpr std::uint8_t LitBit = 1;
constexpr std::uint8_t HighlightBit = 2;
using SampleRules = std::array<std::uint8_t, 256>;

template <typename Holds>
constexpr SampleRules RulesPerByte(Holds holds)
{
    SampleRules rules{};
    for (int value = 0; value < 256; ++value)
        rules[static_cast<std::size_t>(value)] = static_cast<std::uint8_t>(
            (holds(LitRule, value) ? LitBit : 0) | (holds(HighlightRule, value) ? HighlightBit : 0));
    return rules;
}

constexpr SampleRules LumaRules = RulesPerByte([](const ColourRule& r, int luma) { return luma >= r.minLuma; });
constexpr SampleRules URules = RulesPerByte([](const ColourRule& r, int u) { return u >= r.minU && u <= r.maxU; });
constexpr SampleRules VRules = RulesPerByte([](const ColourRule& r, int v) { return v >= r.minV && v <= r.maxV; });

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

}  // namespace

bool Cog06::Matches(std::uint8_t luma, std::uint8_t u, std::uint8_t v)
{
    return (LumaRules[luma] & URules[u] & VRules[v]) != 0;
}

void Cog06::FindCog(const FrameData& frame, std::uint8_t width, std::uint8_t height, std::uint8_t& cogX,
                    std::uint8_t& cogY, std::uint8_t& cogR, PictureSurface& markSurface,
                    PictureSurface& columnPlot, PictureSurface& rowPlot)
{
    m_sumX.assign(width, 0);
    m_sumY.assign(height, 0);
    m_startX = m_endX = m_startY = m_endY = m_runLength = 0;
    m_inRun = false;
    cogX = cogY = cogR = 0;
    if (!FitsFrame(width, height))
        return;

    Classify(frame, width, height, markSurface);
    PlotColumns(columnPlot, height);
    PlotRows(rowPlot, width);
    FindRun(m_sumX, m_startX, m_endX);
    FindRun(m_sumY, m_startY, m_endY);

    const int x = RoundHalfEven((m_startX + m_endX) / 2.0);
    const int y = RoundHalfEven((m_startY + m_endY) / 2.0);
    const int r = RoundHalfEven((m_endX - m_startX + m_endY - m_startY + 2) / 4.0);
    if (FailsShapeCheck(x, y, r) || r <= SmallestRejectedRadius)
        return;
    cogX = static_cast<std::uint8_t>(x);
    cogY = static_cast<std::uint8_t>(y);
    cogR = static_cast<std::uint8_t>(r);
}

void Cog06::Classify(const FrameData& frame, int width, int height, PictureSurface& markSurface)
{
    for (int y = 0; y < height; ++y) {
        const std::size_t b = static_cast<std::size_t>(y) * 2 * width;
        // Column pairs 2k, 2k + 1 share group k's luma (an odd column reads
        // the luma of its even neighbour) and V; the odd column takes U from
        // group k + 1.
        for (int x = 0; x < width; x += 2) {
            const std::size_t at = b + 2 * static_cast<std::size_t>(x);
            const std::uint8_t shared = LumaRules[frame[at + 1]] & VRules[frame[at + 2]];
            if (shared & URules[frame[at]])
                Mark(x, y, markSurface);
            if (x + 1 < width && (shared & URules[frame[at + 4]]))
                Mark(x + 1, y, markSurface);
        }
    }
}

void Cog06::Mark(int x, int y, PictureSurface& markSurface)
{
    ++m_sumX[static_cast<std::size_t>(x)];
    ++m_sumY[static_cast<std::size_t>(y)];
    markSurface.PlotPoint(x, y, MarkColour);
}

// A column without matches sits on the top line, fuller columns lower.
void Cog06::PlotColumns(PictureSurface& columnPlot, int height) const
{
    columnPlot.Clear();
    for (std::size_t x = 0; x < m_sumX.size(); ++x) {
        const double h = columnPlot.Height();
        columnPlot.PlotPoint(static_cast<double>(x), m_sumX[x] * h / height, MarkColour);
    }
}

// An empty row sits on the left edge, fuller rows further right.
void Cog06::PlotRows(PictureSurface& rowPlot, int width) const
{
    rowPlot.Clear();
    for (std::size_t y = 0; y < m_sumY.size(); ++y) {
        const double w = rowPlot.Width();
        rowPlot.PlotPoint(m_sumY[y] * w / width, static_cast<double>(y), MarkColour);
    }
}

void Cog06::FindRun(const std::vector<std::int32_t>& sums, std::int32_t& start, std::int32_t& end)
{
    const auto count = static_cast<std::int32_t>(sums.size());
    start = end = m_runLength = 0;
    m_inRun = false;
    for (std::int32_t i = 0; i < count; ++i) {
        if (sums[static_cast<std::size_t>(i)] > BusyAbove) {
            if (!m_inRun) {
                m_runLength = 0;
                m_inRun = true;
            }
            ++m_runLength;
        } else if (m_inRun) {
            // end - start is one less than the stored run's length, so a
            // later run of equal length wins.
            if (end - start < m_runLength) {
                start = i - m_runLength;
                end = i - 1;
            }
            m_inRun = false;
        }
    }
    if (m_inRun && end - start < m_runLength) {
        start = count - m_runLength;
        end = count - 1;
    }
}

bool Cog06::FailsShapeCheck(int cogX, int cogY, int cogR) const
{
    const double half = cogR / 2.0;
    const std::int32_t rowCount = m_sumY[static_cast<std::size_t>(cogY)];
    const std::int32_t columnCount = m_sumX[static_cast<std::size_t>(cogX)];
    return rowCount < half || rowCount > 3 * cogR || columnCount < half || columnCount > 3 * cogR;
}
