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

// The byte positions the detector reads for frame pixel (x, y).
constexpr DetectorOffsets DetectorOffsetsOf(int x, int y)
{
    return {LumaOffset(x & ~1, y), UOffset(x, y), VOffset(x, y)};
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

static_assert(DetectorOffsetsOf(3, 0).Luma == LumaOffset(2, 0));
static_assert(DetectorOffsetsOf(3, 0).V == DetectorOffsetsOf(2, 0).V);
static_assert(DetectorOffsetsOf(FrameWidth - 1, FrameHeight - 1).U == CircleXOffset);
