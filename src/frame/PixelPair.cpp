/*
 * Packs two neighbouring colours into four frame bytes, averaging their chroma and passing each
 * value through one rounding step.
 */
#include "PixelPair.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace {

std::uint8_t ToByte(double value)
{
    // The clamp comes before the cast, because converting an out-of-range double to a byte is
    // undefined.
    return static_cast<std::uint8_t>(std::clamp(std::nearbyint(value), 0.0, 255.0));
}

}  // namespace

void StorePixelPair(FrameData& frame, int x, int y, const Yuv& even, const Yuv& odd, const PairNoise& noise)
{
    assert(x % 2 == 0 && x >= 0 && x + 1 < FrameWidth && y >= 0 && y < FrameHeight);
    // U of 100 and 101 average to 100.5, stored as 100.
    frame[UOffset(x, y)] = ToByte((even.U + odd.U) / 2 + noise.U);
    frame[VOffset(x, y)] = ToByte((even.V + odd.V) / 2 + noise.V);
    frame[LumaOffset(x, y)] = ToByte(even.Y + noise.EvenLuma);
    frame[LumaOffset(x + 1, y)] = ToByte(odd.Y + noise.OddLuma);
}
