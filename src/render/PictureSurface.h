#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "PixelQuad.h"
#include "Rgb.h"

// A picture with a drawing area of whole pixels (origin top-left, y downward)
// and a persistent image that receives all drawing and from which the picture
// is shown. On its own it lives in memory, which is all tests and tools need;
// a window's picture derives from it and shows the image in Repaint.
//
// The persistent image is stored top-down in PixelQuad order with Reserved set
// to 0xFF, so a toolkit can show it as a 32-bit RGB image without copying.
class PictureSurface {
public:
    PictureSurface(int width, int height);
    virtual ~PictureSurface() = default;

    PictureSurface(const PictureSurface&) = delete;
    PictureSurface& operator=(const PictureSurface&) = delete;

    int Width() const { return m_width; }
    int Height() const { return m_height; }

    // Fills the image with the background colour.
    void Clear();

    // Sets the pixel that holds the point (x, y) to `colour`. Fractional
    // coordinates map to the pixel they fall in, i.e. both are floored;
    // points outside the drawing area are dropped.
    void PlotPoint(double x, double y, Rgb colour);

    // The colour at pixel (x, y); the point must lie inside the drawing area.
    Rgb PixelAt(int x, int y) const;

    // Row y of the persistent image, top row 0.
    std::span<PixelQuad> ScanLine(int y);
    std::span<const PixelQuad> ScanLine(int y) const;

    // Shows the persistent image anew; in memory there is nothing to show.
    virtual void Repaint() {}

protected:
    const std::uint8_t* ImageBytes() const;

private:
    int m_width;
    int m_height;
    std::vector<PixelQuad> m_image;
};

// The fourth byte of every pixel of a persistent image.
inline constexpr std::uint8_t OpaqueReserved = 0xFF;
