#pragma once

#include <cstdint>

#include "FrameData.h"
#include "PixelQuad.h"

// The colour of one pixel from its luma and chroma bytes, in IEEE double and in
// exactly this order, each result floored and then clamped to 0..255:
//   R = floor(1.4 * (V - 128) + Y)
//   G = floor((1.02 * Y - 0.75 * (V - 128)) - 0.336 * (U - 128))
//   B = floor(1.77 * (U - 128) + Y)
// Reserved stays 0.
PixelQuad ConvertPixel(std::uint8_t y, std::uint8_t u, std::uint8_t v);

// Rewrites every pixel of `pixels` from the image in `frame`, bottom-up.
void ConvertFrame(const FrameData& frame, PixelData& pixels);
