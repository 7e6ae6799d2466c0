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

// Where the detector reads the even (0) or odd (1) pixel of a pair, from the
// first byte of the pair's group U, Y0, V, Y1: the odd pixel's U is the next
// group's first byte.
constexpr DetectorOffsets InGroup(int column)
{
    return {1, column == 0 ? std::size_t{0} : std::size_t{4}, 2};
}

// The byte positions the detector reads for frame pixel (x, y), x >= 0.
constexpr DetectorOffsets DetectorOffsetsOf(int x, int y)
{
    const std::size_t group = RowOffset(y) + 4 * static_cast<std::size_t>(x >> 1);
    const DetectorOffsets in = InGroup(x & 1);
    return {group + in.Luma, group + in.U, group + in.V};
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

// The samples of the pair whose group U, Y0, V, Y1 starts at `group` (pair k
// of a row at the row's byte 4k): the bytes DetectorPixel reads for each of
// its two pixels, the shared ones once.
constexpr DetectorPairSample DetectorPair(const std::uint8_t* group)
{
    return {group[InGroup(0).Luma], group[InGroup(0).V], group[InGroup(0).U], group[InGroup(1).U]};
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
