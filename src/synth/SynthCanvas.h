#pragma once

#include <array>

#include "FrameData.h"
#include "PixelPair.h"
#include "SynthRandom.h"

// Sensor noise the camera adds to every byte it stores (triangular, bounded).
inline constexpr double LumaNoise = 6;
inline constexpr double ChromaNoise = 3;

// A synthetic scene, one colour per pixel; Sample turns it into the camera's
// 4:2:2 image.
class SynthCanvas {
public:
    Yuv& At(int x, int y) { return m_pixels[Index(x, y)]; }
    const Yuv& At(int x, int y) const { return m_pixels[Index(x, y)]; }

    // Mixes `colour` into pixel (x, y) by `coverage` (0 keeps the pixel,
    // 1 replaces it); pixels outside the frame are skipped, which is how
    // objects run off the edge.
    void Blend(int x, int y, const Yuv& colour, double coverage);

    // Writes the image bytes of `frame`: each pixel keeps its luma, each pair
    // of pixels shares the mean of their chroma, and every byte gets sensor
    // noise. The trailer is left alone.
    void Sample(FrameData& frame, SynthRandom& random) const;

private:
    static std::size_t Index(int x, int y) { return static_cast<std::size_t>(y) * FrameWidth + x; }

    std::array<Yuv, std::size_t{FrameWidth} * FrameHeight> m_pixels{};
};
