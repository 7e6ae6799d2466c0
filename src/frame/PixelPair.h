#pragma once

#include "FrameData.h"

// A colour as exact luma and chroma, as the lens sees it before the camera
// samples it into bytes.
struct Yuv {
    double Y = 0;
    double U = 128;
    double V = 128;
};

// What the camera adds to each value of a pixel pair before it stores it (the
// sensor's noise); all zero for an exact store.
struct PairNoise {
    double U = 0;
    double V = 0;
    double EvenLuma = 0;
    double OddLuma = 0;
};

// Stores pixels x and x + 1 (x even) of row y the way the camera samples them
// (4:2:2): each keeps its own luma, the pair shares the mean of their U and the
// mean of their V. Each value, plus its noise, is rounded half to even and
// clamped to a byte.
void StorePixelPair(FrameData& frame, int x, int y, const Yuv& even, const Yuv& odd, const PairNoise& noise = {});
