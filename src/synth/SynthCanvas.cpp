/*
 * Blends colours into the canvas and converts it to frame bytes, pair by pair, with noise from the
 * caller's generator.
 */
#include "SynthCanvas.h"

namespace {

double Mix(double from, double to, double amount)
{
    return from + (to - from) * amount;
}

}  // namespace

void SynthCanvas::Blend(int x, int y, const Yuv& colour, double coverage)
{
    // Coverage above 1 is not capped and would overshoot the colour; 0.25 takes 100 towards 200 to
    // 125.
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
        // Steps by whole pairs, reading x + 1, so FrameWidth must be even.
        for (int x = 0; x < FrameWidth; x += 2) {
            // Braces draw the noise in this order, which the stored scenes depend on.
            const PairNoise noise{random.Noise(ChromaNoise), random.Noise(ChromaNoise), random.Noise(LumaNoise),
                                  random.Noise(LumaNoise)};
            StorePixelPair(frame, x, y, At(x, y), At(x + 1, y), noise);
        }
    }
}
