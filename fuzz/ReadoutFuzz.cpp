// The readout at any position, NaN and infinities included: a position inside
// the image gives exactly that pixel's bytes, any other gives nothing.
// Parameters after the frame: x and y as two doubles.
#include <cmath>
#include <cstdlib>

#include "FuzzInput.h"
#include "PixelReadout.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const FuzzInput input(data, size);
    const FrameData frame = input.Frame();
    const double x = input.Double(0, 0.5);
    const double y = input.Double(sizeof(double), 0.5);
    const auto readout = ReadPixel(frame, x, y);
    const bool inside = x >= 0 && x < FrameWidth && y >= 0 && y < FrameHeight;
    if (readout.has_value() != inside)
        std::abort();
    if (!inside)
        return 0;
    const int px = static_cast<int>(std::floor(x));
    const int py = static_cast<int>(std::floor(y));
    if (readout->Y != frame[LumaOffset(px, py)] || readout->U != frame[VOffset(px, py)] ||
        readout->V != frame[UOffset(px, py)])
        std::abort();
    return 0;
}
