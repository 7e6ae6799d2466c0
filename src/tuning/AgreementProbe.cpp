#include "AgreementProbe.h"

#include <algorithm>
#include <utility>

#include "CogResult.h"
#include "ParallelChunks.h"
#include "RulesAgreement.h"

namespace {

bool Inside(int x, int y, Circle circle)
{
    const int dx = x - circle.X;
    const int dy = y - circle.Y;
    return circle.R != 0 && dx * dx + dy * dy <= circle.R * circle.R;
}

std::uint8_t Widened(int value, int margin)
{
    return static_cast<std::uint8_t>(std::clamp(value + margin, 0, 255));
}

}  // namespace

AgreementProbe::AgreementProbe(const std::vector<FrameData>& frames, const std::vector<Circle>& stored,
                               const ColourBox& envelope, double tolerance)
    : m_envelope(envelope), m_tolerance(tolerance), m_stored(stored)
{
    m_firstPixel.reserve(frames.size() + 1);
    for (std::size_t frame = 0; frame < frames.size(); ++frame) {
        m_firstPixel.push_back(m_pixels.size());
        Keep(frames[frame], stored[frame], static_cast<std::uint32_t>(frame));
    }
    m_firstPixel.push_back(m_pixels.size());
    IndexByValue();
}

void AgreementProbe::IndexByValue()
{
    for (std::size_t axis = 0; axis < 3; ++axis) {
        std::vector<std::uint32_t>& start = m_valueStart[axis];
        start.assign(257, 0);
        for (const Pixel& pixel : m_pixels)
            ++start[pixel.colour[axis] + 1U];
        for (std::size_t value = 1; value < start.size(); ++value)
            start[value] += start[value - 1];
        std::vector<std::uint32_t> next(start.begin(), start.end() - 1);
        m_byValue[axis].resize(m_pixels.size());
        for (std::uint32_t index = 0; index < m_pixels.size(); ++index)
            m_byValue[axis][next[m_pixels[index].colour[axis]]++] = Entry{index, m_pixels[index].colour};
    }
}

std::span<const AgreementProbe::Entry> AgreementProbe::WithValues(int axis, int low, int high) const
{
    const auto a = static_cast<std::size_t>(axis);
    if (low > high)
        return {};
    const std::uint32_t first = m_valueStart[a][static_cast<std::size_t>(low)];
    const std::uint32_t end = m_valueStart[a][static_cast<std::size_t>(high) + 1];
    return std::span<const Entry>(m_byValue[a]).subspan(first, end - first);
}

void AgreementProbe::Keep(const FrameData& frame, Circle circle, std::uint32_t index)
{
    // Read as the detector reads a pair of columns: both take the even
    // column's luma and the group's V; the odd one takes U from the next group.
    for (int y = 0; y < FrameHeight; ++y) {
        for (int x = 0; x < FrameWidth; ++x) {
            const std::uint8_t luma = frame[LumaOffset(x & ~1, y)];
            const std::uint8_t u = frame[UOffset(x, y)];
            const std::uint8_t v = frame[VOffset(x & ~1, y)];
            if (m_envelope.Holds(luma, u, v))
                m_pixels.push_back({index,
                                    static_cast<std::uint8_t>(x),
                                    static_cast<std::uint8_t>(y),
                                    {luma, u, v},
                                    static_cast<std::uint8_t>(Inside(x, y, circle) ? 1 : 0)});
        }
    }
}

RulesScore AgreementProbe::Measure(const ColourRules& rules, unsigned workers) const
{
    const ColourTables tables(rules);
    std::vector<RulesScore> scores(workers);
    std::vector<CogResult> results(workers);
    ForEachChunk(m_stored.size(), workers, {}, [&](std::size_t first, std::size_t end, unsigned worker) {
        CogResult& result = results[worker];
        result.Width = FrameWidth;
        result.Height = FrameHeight;
        result.Classified = true;
        for (std::size_t frame = first; frame < end; ++frame) {
            result.SumX.assign(FrameWidth, 0);
            result.SumY.assign(FrameHeight, 0);
            for (std::size_t at = m_firstPixel[frame]; at < m_firstPixel[frame + 1]; ++at) {
                const Pixel& pixel = m_pixels[at];
                if (!tables.Matches(pixel.colour[0], pixel.colour[1], pixel.colour[2]))
                    continue;
                ++result.SumX[pixel.x];
                ++result.SumY[pixel.y];
                scores[worker].pixels += pixel.inside ? 1 : -1;
            }
            JudgeCounts(rules, result);
            scores[worker].agree += AgreesWithStored(m_stored[frame], result, m_tolerance) ? 1 : 0;
        }
    });
    RulesScore total;
    for (const RulesScore& score : scores) {
        total.agree += score.agree;
        total.pixels += score.pixels;
    }
    return total;
}

ColourBox EnvelopeOf(const std::vector<ColourRules>& rules, int margin)
{
    ColourBox envelope{{255, 0}, {255, 0}, {255, 0}};
    for (const ColourRules& set : rules) {
        for (const ColourBox& box : set.Boxes) {
            for (auto [range, of] :
                 {std::pair{&envelope.Luma, box.Luma}, std::pair{&envelope.U, box.U}, std::pair{&envelope.V, box.V}}) {
                range->Low = std::min(range->Low, Widened(of.Low, -margin));
                range->High = std::max(range->High, Widened(of.High, margin));
            }
        }
    }
    return envelope;
}
