/*
 * Keeps the picture as one contiguous vector of pixels, row after row from the top, which
 * PlotPoint and PixelAt reach through the row spans of ScanLine. Clear and PlotPoint change the
 * vector first and call Repaint afterwards, so an override shows the finished change. The writable
 * ScanLine does not call Repaint, which leaves that to whoever writes through the span.
 */
#include "PictureSurface.h"

#include <algorithm>
#include <cassert>
#include <cstddef>

namespace {

PixelQuad ImagePixel(Rgb colour)
{
    return PixelQuad{colour.Blue, colour.Green, colour.Red, OpaqueReserved};
}

}  // namespace

// Negative sizes become 0, which gives an empty image on which PlotPoint drops every point. The
// pixel count is computed from the clamped members, so both must stay declared before m_image.
PictureSurface::PictureSurface(int width, int height)
    : m_width(width < 0 ? 0 : width),
      m_height(height < 0 ? 0 : height),
      m_image(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height),
              ImagePixel(BackgroundColour))
{
}

void PictureSurface::Clear()
{
    std::fill(m_image.begin(), m_image.end(), ImagePixel(BackgroundColour));
    Repaint();
}

void PictureSurface::PlotPoint(double x, double y, Rgb colour)
{
    // Written so that NaN fails the test too. Inside the area both are
    // non-negative, where truncating is flooring.
    if (!(x >= 0.0 && x < m_width && y >= 0.0 && y < m_height))
        return;
    ScanLine(static_cast<int>(y))[static_cast<std::size_t>(x)] = ImagePixel(colour);
    Repaint();
}

Rgb PictureSurface::PixelAt(int x, int y) const
{
    const PixelQuad quad = ScanLine(y)[static_cast<std::size_t>(x)];
    return Rgb{quad.Red, quad.Green, quad.Blue};
}

std::span<PixelQuad> PictureSurface::ScanLine(int y)
{
    assert(y >= 0 && y < m_height);
    return std::span<PixelQuad>(m_image).subspan(static_cast<std::size_t>(y) * m_width,
                                                 static_cast<std::size_t>(m_width));
}

std::span<const PixelQuad> PictureSurface::ScanLine(int y) const
{
    assert(y >= 0 && y < m_height);
    return std::span<const PixelQuad>(m_image).subspan(static_cast<std::size_t>(y) * m_width,
                                                       static_cast<std::size_t>(m_width));
}

const std::uint8_t* PictureSurface::ImageBytes() const
{
    return reinterpret_cast<const std::uint8_t*>(m_image.data());
}
