#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "FrameConstants.h"

// The frame buffer: byte for byte the layout of a frame file.
using FrameData = std::array<std::uint8_t, FrameBytes>;

// Sets every byte of the frame, trailer included, to 0.
void ClearFrame(FrameData& frame);

// Byte positions of pixel (x, y). A row is groups of four bytes U, Y0, V, Y1;
// a pixel's chroma is the pair of bytes on either side of its luma byte, and
// of these the one at a row offset divisible by 4 is U. So pixel 2k takes U
// from its own group and pixel 2k + 1 from group k + 1: the last pixel of a
// row reads the first byte of the next row, and on the last row the trailer's
// circle X. No position of a pixel inside the image lies past the trailer.
constexpr std::size_t RowOffset(int y) { return static_cast<std::size_t>(y) * RowStride; }

constexpr std::size_t LumaOffset(int x, int y) { return RowOffset(y) + 2 * static_cast<std::size_t>(x) + 1; }

constexpr std::size_t UOffset(int x, int y)
{
    return RowOffset(y) + 2 * static_cast<std::size_t>(x) + (x % 2 == 0 ? 0 : 2);
}

constexpr std::size_t VOffset(int x, int y)
{
    return RowOffset(y) + 2 * static_cast<std::size_t>(x) + (x % 2 == 0 ? 2 : 0);
}

static_assert(UOffset(FrameWidth - 1, FrameHeight - 1) == CircleXOffset);
static_assert(VOffset(FrameWidth - 2, FrameHeight - 1) == ImageBytes - 2);
static_assert(LumaOffset(FrameWidth - 1, FrameHeight - 1) == ImageBytes - 1);
