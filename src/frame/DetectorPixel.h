#pragma once

#include <cstddef>
#include <cstdint>

#include "FrameData.h"

// Where the detector reads a pixel's three samples, and what it reads there.
// It reads pixel pairs 2k, 2k + 1 the way the device's classifier does: both
// take the even column's luma (an odd column never reads its own) and the
// group's V, and each takes its own U, which for the odd column lies in group
// k + 1. The picture and the readout show a pixel's own bytes instead.
struct DetectorOffsets {
    std::size_t Luma = 0;
    std::size_t U = 0;
    std::size_t V = 0;
};

struct DetectorSample {
    std::uint8_t Luma = 0;
    std::uint8_t U = 0;
    std::uint8_t V = 0;
};

// The byte positions the detector reads for frame pixel (x, y), x >= 0: those
// of the accessors above, in bit operations that let a loop over pairs read
// the shared bytes once.
constexpr DetectorOffsets DetectorOffsetsOf(int x, int y)
{
    const std::size_t pair = RowOffset(y) + 2 * static_cast<std::size_t>(x & ~1);
    return {pair + 1, pair + 4 * static_cast<std::size_t>(x & 1), pair + 2};
}

// The samples the detector reads for pixel x of the row whose first byte is
// `row` (rows of any width: the detector also reads smaller images).
constexpr DetectorSample DetectorPixel(const std::uint8_t* row, int x)
{
    const DetectorOffsets at = DetectorOffsetsOf(x, 0);
    return {row[at.Luma], row[at.U], row[at.V]};
}

// The samples the detector reads for frame pixel (x, y).
constexpr DetectorSample DetectorPixel(const FrameData& frame, int x, int y)
{
    return DetectorPixel(frame.data() + RowOffset(y), x);
}

// Pixels 2k and 2k + 1 read together, as the detector's hot loop reads them:
// the pair's one luma and V, and each pixel's own U.
struct DetectorPairSample {
    std::uint8_t Luma = 0;
    std::uint8_t V = 0;
    std::uint8_t EvenU = 0;
    std::uint8_t OddU = 0;
};

// The samples of pair `pair` of the row whose first byte is `row`: the bytes
// DetectorPixel reads for each of its two pixels, the shared ones once.
constexpr DetectorPairSample DetectorPair(const std::uint8_t* row, int pair)
{
    const DetectorOffsets even = DetectorOffsetsOf(2 * pair, 0);
    const DetectorOffsets odd = DetectorOffsetsOf(2 * pair + 1, 0);
    return {row[even.Luma], row[even.V], row[even.U], row[odd.U]};
}

// Every pixel reads the even column's luma, the group's V and its own U; so
// both pixels of a pair read the same luma and V.
static_assert([] {
    for (int y = 0; y < FrameHeight; ++y)
        for (int x = 0; x < FrameWidth; ++x) {
            const DetectorOffsets at = DetectorOffsetsOf(x, y);
            const DetectorOffsets even = DetectorOffsetsOf(x & ~1, y);
            if (at.Luma != LumaOffset(x & ~1, y) || at.U != UOffset(x, y) || at.V != VOffset(x, y) ||
                at.Luma != even.Luma || at.V != even.V)
                return false;
        }
    return true;
}());
