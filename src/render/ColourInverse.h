#pragma once

#include "PixelPair.h"

// The frame's luma and chroma for a colour: the inverse of the conversion's
//   R = 1.4 v + Y,   G = 1.02 Y - 0.75 v - 0.336 u,   B = 1.77 u + Y
// with u = U - 128 and v = V - 128. Solving the first and third for v and u
// and putting them into the second gives
//   Y = (G + (0.75 / 1.4) R + (0.336 / 1.77) B) / (1.02 + 0.75 / 1.4 + 0.336 / 1.77)
//   U = 128 + (B - Y) / 1.77,   V = 128 + (R - Y) / 1.4
// The values are exact, neither rounded nor clamped; the conversion floors its
// results, so a byte round trip may come out up to a level lower.
Yuv InverseColour(double red, double green, double blue);
