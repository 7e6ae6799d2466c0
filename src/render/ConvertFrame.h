#pragma once

#include <cstdint>
#include <span>

#include "FrameData.h"
#include "PixelQuad.h"

// The colour of one pixel from its luma and chroma bytes, in IEEE double and in
// exactly this order, each result floored and then clamped to 0..255:
//   R = floor(1.4 * (V - 128) + Y)
//   G = floor((1.02 * Y - 0.75 * (V - 128)) - 0.336 * (U - 128))
//   B = floor(1.77 * (U - 128) + Y)
// Reserved stays 0.
PixelQuad ConvertPixel(std::uint8_t y, std::uint8_t u, std::uint8_t v);

// Rewrites every pixel of `pixels` from the image in `frame`, bottom-up. Runs
// the fastest variant this processor can execute; all give the same bytes.
void ConvertFrame(const FrameData& frame, PixelData& pixels);

// One implementation of ConvertFrame. Every variant gives exactly the bytes of
// ConvertPixel; they differ only in the instructions they need.
struct ConvertFrameVariant {
    const char* name;
    void (*convert)(const FrameData& frame, PixelData& pixels);
    bool (*supported)();  // whether this processor can execute it
};

// Every variant built in, the portable one first and the fastest last.
std::span<const ConvertFrameVariant> ConvertFrameVariants();
