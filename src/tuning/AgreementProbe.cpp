/*
 * Reduces frames once to the pixels inside a colour envelope, so that many rules sets can then be
 * scored without reading the frames again. The constructor counts the pixels each frame keeps,
 * sums the counts into offsets, writes the pixels into one array and sorts an index of them per
 * axis. Measure walks the array frame by frame, while WithValue cuts slices out of the index. Both
 * only read what the constructor built.
 */
#include "AgreementProbe.h"

#include <algorithm>
#include <utility>

#include "CountCog.h"
#include "DetectorPixel.h"
#include "ParallelChunks.h"
#include "RulesAgreement.h"

namespace {

// Adds as int and clamps before narrowing, so 250 + 10 gives 255 instead of wrapping to 4.
std::uint8_t Widened(int value, int margin)
{
    return static_cast<std::uint8_t>(std::clamp(value + margin, 0, 255));
}

}  // namespace

AgreementProbe::AgreementProbe(const std::vector<FrameData>& frames, const std::vector<Circle>& stored,
                               const ColourBox& envelope, double tolerance, unsigned workers,
                               const std::stop_token& stop)
    : m_envelope(envelope), m_tolerance(tolerance), m_stored(stored)
{
    // Counted first, then written in place, both frame by frame on the
    // workers: the envelope often holds most colours, and growing one list
    // would copy hundreds of megabytes.
    m_firstPixel.assign(frames.size() + 1, 0);
    ForEachChunk(frames.size(), workers, stop, [&](std::size_t first, std::size_t end, unsigned) {
        // Each count goes one slot past its frame, so workers never write the same element and
        // slot 0 stays 0.
        for (std::size_t frame = first; frame < end; ++frame)
            m_firstPixel[frame + 1] = Kept(frames[frame], stored[frame], static_cast<std::uint32_t>(frame), nullptr);
    });
    // Counts 3, 0, 5 become offsets 0, 3, 3, 8: a frame's pixels run from its own offset up to the
    // next, and a frame that kept none has two equal ones.
    for (std::size_t frame = 0; frame < frames.size(); ++frame)
        m_firstPixel[frame + 1] += m_firstPixel[frame];
    m_pixels = std::make_unique_for_overwrite<Pixel[]>(m_firstPixel.back());
    ForEachChunk(frames.size(), workers, stop, [&](std::size_t first, std::size_t end, unsigned) {
        for (std::size_t frame = first; frame < end; ++frame)
            Kept(frames[frame], stored[frame], static_cast<std::uint32_t>(frame), &m_pixels[m_firstPixel[frame]]);
    });
    // Stopped in either pass: frames left unwritten must not be read.
    if (stop.stop_requested())
        m_firstPixel.assign(frames.size() + 1, 0);
    // Takes no stop token: even after a stop the start tables must get their full size, since
    // WithValue reads them unchecked.
    ForEachChunk(3, workers, {}, [&](std::size_t first, std::size_t end, unsigned) {
        for (std::size_t axis = first; axis < end; ++axis)
            IndexByValue(axis);
    });
}

std::size_t AgreementProbe::IndexKey(std::size_t axis, const std::array<std::uint8_t, 3>& colour)
{
    const auto narrowing = static_cast<std::size_t>(NarrowingAxis(static_cast<int>(axis)));
    // Luma 100 with U 120 gives 100 * 256 + 120 = 25720 on axis 0, so sorting by key orders by
    // value first.
    return std::size_t{colour[axis]} * 256 + colour[narrowing];
}

void AgreementProbe::IndexByValue(std::size_t axis)
{
    std::vector<std::uint32_t>& start = m_valueStart[axis];
    start.assign(256 * 256 + 1, 0);
    const std::span<const Pixel> pixels = Pixels();
    // A counting sort: each key is tallied one slot late, so the running sum leaves start[key] at
    // the key's first position.
    for (const Pixel& pixel : pixels)
        ++start[IndexKey(axis, pixel.colour) + 1];
    for (std::size_t key = 1; key < start.size(); ++key)
        start[key] += start[key - 1];
    // The write positions advance as entries are placed, so they are a copy and the starts stay
    // intact.
    std::vector<std::uint32_t> next(start.begin(), start.end() - 1);
    m_byValue[axis] = std::make_unique_for_overwrite<Entry[]>(pixels.size());
    for (std::uint32_t index = 0; index < pixels.size(); ++index)
        m_byValue[axis][next[IndexKey(axis, pixels[index].colour)]++] = Entry{index, pixels[index].colour};
}

std::span<const AgreementProbe::Entry> AgreementProbe::WithValue(int axis, int value, ColourRange within) const
{
    const auto a = static_cast<std::size_t>(axis);
    // An inverted range would put the end before the first entry and wrap the unsigned length.
    if (within.Low > within.High)
        return {};
    const std::size_t row = static_cast<std::size_t>(value) * 256;
    const std::uint32_t first = m_valueStart[a][row + within.Low];
    // The keys of one value are consecutive, so the range is a single slice. Value 255 with High
    // 255 reads entry 65536, the closing total.
    const std::uint32_t end = m_valueStart[a][row + within.High + 1];
    return {m_byValue[a].get() + first, end - first};
}

// Both passes must visit and test pixels alike, because the second writes into space sized by the
// first.
std::size_t AgreementProbe::Kept(const FrameData& frame, Circle circle, std::uint32_t index, Pixel* out) const
{
    std::size_t kept = 0;
    for (int y = 0; y < FrameHeight; ++y) {
        for (int x = 0; x < FrameWidth; ++x) {
            const DetectorSample read = DetectorPixel(frame, x, y);
            if (!m_envelope.Holds(read.Luma, read.U, read.V))
                continue;
            if (out)
                out[kept] = {index, static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                             {read.Luma, read.U, read.V}, static_cast<std::uint8_t>(circle.Contains(x, y) ? 1 : 0)};
            ++kept;
        }
    }
    return kept;
}

RulesScore AgreementProbe::Measure(const ColourRules& rules, unsigned workers) const
{
    const ColourTables tables(rules);
    // One score and one result per worker, so the threads share no counters.
    std::vector<RulesScore> scores(workers);
    std::vector<CogResult> results(workers);
    ForEachChunk(m_stored.size(), workers, {}, [&](std::size_t first, std::size_t end, unsigned worker) {
        CogResult& result = results[worker];
        result.Width = FrameWidth;
        result.Height = FrameHeight;
        result.Classified = true;
        for (std::size_t frame = first; frame < end; ++frame) {
            // The result is reused from frame to frame, so its counts start again at zero.
            result.SumX.assign(FrameWidth, 0);
            result.SumY.assign(FrameHeight, 0);
            for (std::size_t at = m_firstPixel[frame]; at < m_firstPixel[frame + 1]; ++at) {
                const Pixel& pixel = m_pixels[at];
                if (!tables.Matches(pixel.colour[0], pixel.colour[1], pixel.colour[2]))
                    continue;
                ++result.SumX[pixel.x];
                ++result.SumY[pixel.y];
                // 40 matches inside the stored circle and 7 outside add 33; the sum can go
                // negative.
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
    // Starts inverted so that the first box sets both bounds; without boxes it stays inverted.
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
