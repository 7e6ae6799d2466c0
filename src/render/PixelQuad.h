#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "FrameConstants.h"

// One pixel of a 32-bit device-independent bitmap, in memory order B, G, R, X:
// the same four bytes as QImage::Format_RGB32 on a little-endian machine.
struct PixelQuad {
    std::uint8_t Blue = 0;
    std::uint8_t Green = 0;
    std::uint8_t Red = 0;
    std::uint8_t Reserved = 0;

    friend bool operator==(const PixelQuad&, const PixelQuad&) = default;
};
static_assert(sizeof(PixelQuad) == 4);

inline constexpr std::size_t PixelCount = std::size_t{FrameWidth} * FrameHeight;

// The converted frame, bottom-up: array row r is frame row FrameHeight - 1 - r.
using PixelData = std::array<PixelQuad, PixelCount>;

// Index in PixelData of frame pixel (x, y).
constexpr std::size_t PixelIndex(int x, int y)
{
    return static_cast<std::size_t>(FrameHeight - y - 1) * FrameWidth + static_cast<std::size_t>(x);
}
static_assert(PixelIndex(0, 0) == 6816);
static_assert(PixelIndex(FrameWidth - 1, FrameHeight - 1) == FrameWidth - 1);
