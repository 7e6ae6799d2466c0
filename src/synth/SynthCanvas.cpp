#include "SynthCanvas.h"

#include <algorithm>
#include <cmath>

namespace {

std::uint8_t ToByte(double value)
{
    return static_cast<std::uint8_t>(std::clamp(std::nearbyint(value), 0.0, 255.0));
}

double Mix(double from, double to, double amount)
{
    return from + (to - from) * amount;
}

}  // namespace

void SynthCanvas::Blend(int x, int y, const Yuv& colour, double coverage)
{
    if (x < 0 || x >= FrameWidth || y < 0 || y >= FrameHeight || coverage <= 0)
        return;
    Yuv& pixel = At(x, y);
    pixel.Y = Mix(pixel.Y, colour.Y, coverage);
    pixel.U = Mix(pixel.U, colour.U, coverage);
    pixel.V = Mix(pixel.V, colour.V, coverage);
}

void SynthCanvas::Sample(FrameData& frame, SynthRandom& random) const
{
    for (int y = 0; y < FrameHeight; ++y) {
        for (int x = 0; x < FrameWidth; x += 2) {
            const Yuv& even = At(x, y);
            const Yuv& odd = At(x + 1, y);
            const double u = (even.U + odd.U) / 2 + random.Noise(ChromaNoise);
            const double v = (even.V + odd.V) / 2 + random.Noise(ChromaNoise);
            const double evenLuma = even.Y + random.Noise(LumaNoise);
            const double oddLuma = odd.Y + random.Noise(LumaNoise);
            frame[UOffset(x, y)] = ToByte(u);
            frame[VOffset(x, y)] = ToByte(v);
            frame[LumaOffset(x, y)] = ToByte(evenLuma);
            frame[LumaOffset(x + 1, y)] = ToByte(oddLuma);
        }
    }
}
