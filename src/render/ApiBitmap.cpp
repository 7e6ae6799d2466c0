/*
 * Copies pixels between a flat array and a picture surface, reversing the order of the lines on
 * the way. Both directions rewrite the Reserved byte: OpaqueReserved going in, 0 coming out.
 */
#include "ApiBitmap.h"

#include <cstddef>

namespace {

std::size_t PixelTotal(const PictureSurface& surface)
{
    return static_cast<std::size_t>(surface.Width()) * static_cast<std::size_t>(surface.Height());
}

std::size_t ArrayRowOf(const PictureSurface& surface, int line)
{
    return static_cast<std::size_t>(surface.Height() - 1 - line) * static_cast<std::size_t>(surface.Width());
}

}  // namespace

std::int32_t SetPictureBits(PictureSurface& surface, std::span<const PixelQuad> pixels)
{
    std::int32_t result = -1;
    if (pixels.size() >= PixelTotal(surface)) {
        for (int line = 0; line < surface.Height(); ++line) {
            const PixelQuad* source = pixels.data() + ArrayRowOf(surface, line);
            for (PixelQuad& target : surface.ScanLine(line)) {
                target = *source++;
                target.Reserved = OpaqueReserved;
            }
        }
        result = 0;
    }
    // Runs on the failure path too, where the image is unchanged.
    surface.Repaint();
    return result;
}

std::int32_t GetPictureBits(const PictureSurface& surface, std::vector<PixelQuad>& pixels)
{
    pixels.resize(PixelTotal(surface));
    for (int line = 0; line < surface.Height(); ++line) {
        PixelQuad* target = pixels.data() + ArrayRowOf(surface, line);
        for (const PixelQuad& source : surface.ScanLine(line)) {
            *target = source;
            target->Reserved = 0;
            ++target;
        }
    }
    return static_cast<std::int32_t>(pixels.size());
}
