#pragma once

#include <cstddef>

// Geometry of one frame from the H8 camera: a 96 x 72 YUV 4:2:2 image followed
// by the three bytes of the circle the device found.
inline constexpr int FrameWidth = 96;
inline constexpr int FrameHeight = 72;
inline constexpr int RowStride = 2 * FrameWidth;  // bytes per image row
inline constexpr std::size_t ImageBytes = std::size_t{FrameHeight} * RowStride;
inline constexpr std::size_t TrailerBytes = 3;
inline constexpr std::size_t FrameBytes = ImageBytes + TrailerBytes;

// Trailer: the circle stored by the device.
inline constexpr std::size_t CircleXOffset = ImageBytes;
inline constexpr std::size_t CircleYOffset = ImageBytes + 1;
inline constexpr std::size_t CircleROffset = ImageBytes + 2;

static_assert(RowStride == 192);
static_assert(ImageBytes == 13824);
static_assert(FrameBytes == 13827);
