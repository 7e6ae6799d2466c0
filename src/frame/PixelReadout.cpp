/*
 * Turns a fractional pointer position into a pixel's three bytes, or nothing outside the image.
 */
#include "PixelReadout.h"

#include <cmath>

std::optional<PixelReadout> ReadPixel(const FrameData& frame, double x, double y)
{
    // Floor, not truncation: -0.5 becomes -1 and is rejected instead of landing in column 0.
    const double column = std::floor(x);
    const double row = std::floor(y);
    // Written so that NaN fails the test too.
    if (!(column >= 0.0 && column < FrameWidth && row >= 0.0 && row < FrameHeight))
        return std::nullopt;
    const int px = static_cast<int>(column);
    const int py = static_cast<int>(row);
    return PixelReadout{frame[LumaOffset(px, py)], frame[VOffset(px, py)], frame[UOffset(px, py)]};
}
