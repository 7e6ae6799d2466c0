#pragma once

#include <cstdint>
#include <optional>

#include "FrameData.h"

// The raw bytes shown for the pixel under the pointer, under the captions the
// window gives them. The field captioned "V" shows the flanking chroma byte at
// a row offset divisible by 4 (the frame's U, which drives blue) and the field
// captioned "U" the other one (the frame's V, which drives red). This pairing
// is how the tool has always shown them; tracking thresholds are written
// against it.
struct PixelReadout {
    std::uint8_t Y = 0;
    std::uint8_t U = 0;
    std::uint8_t V = 0;
};

// The readout at a position in image pixels, as a pointer reports it: the
// position is floored to the pixel it lies in. Positions outside the
// FrameWidth x FrameHeight image give nothing.
std::optional<PixelReadout> ReadPixel(const FrameData& frame, double x, double y);
