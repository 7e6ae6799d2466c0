/*
 * Reads every pixel of the given frames as the detector does and sorts it by whether it lies
 * inside the stored circle. Pixels inside are counted per luma band, the others together, and the
 * counts become shares only at the end, so each pixel weighs the same whichever frame it is in.
 */
#include "MatchedShares.h"

#include <algorithm>
#include <cstdint>

#include "DetectorPixel.h"

namespace {

std::size_t BandOf(std::uint8_t luma)
{
    // Finds the first edge above the luma; the band starts one edge earlier. Luma 79 gives band 0
    // and 80 gives band 1. The edges 0 and 256 enclose all 8-bit values, so the result is always a
    // valid band.
    const auto above = std::upper_bound(LumaBandEdges.begin(), LumaBandEdges.end(), luma);
    return static_cast<std::size_t>(above - LumaBandEdges.begin()) - 1;
}

double Share(std::size_t matched, std::size_t pixels)
{
    return pixels == 0 ? 0 : static_cast<double>(matched) / static_cast<double>(pixels);
}

}  // namespace

MatchedShares MatchedSharesOf(const std::vector<FrameData>& frames, const std::vector<Circle>& stored,
                              const ColourRules& rules)
{
    const ColourTables tables(rules);
    std::array<std::size_t, LumaBands> targetMatched{};
    std::size_t otherMatched = 0;
    MatchedShares shares;
    for (std::size_t frame = 0; frame < frames.size(); ++frame) {
        // `stored` runs parallel to `frames` and must be at least as long.
        const Circle circle = stored[frame];
        for (int y = 0; y < FrameHeight; ++y) {
            for (int x = 0; x < FrameWidth; ++x) {
                const DetectorSample read = DetectorPixel(frames[frame], x, y);
                const bool matched = tables.Matches(read);
                if (circle.Contains(x, y)) {
                    const std::size_t band = BandOf(read.Luma);
                    ++shares.targetPixels[band];
                    targetMatched[band] += matched ? 1 : 0;
                } else {
                    ++shares.otherPixels;
                    otherMatched += matched ? 1 : 0;
                }
            }
        }
    }
    for (std::size_t band = 0; band < LumaBands; ++band)
        shares.target[band] = Share(targetMatched[band], shares.targetPixels[band]);
    shares.other = Share(otherMatched, shares.otherPixels);
    return shares;
}
