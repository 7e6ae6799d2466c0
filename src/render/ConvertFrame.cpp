#include "ConvertFrame.h"

#include <cmath>

namespace {

constexpr double ChromaOffset = 128.0;
constexpr double RedFromV = 1.4;
constexpr double BlueFromU = 1.77;
constexpr double GreenFromY = 1.02;
constexpr double GreenFromV = 0.75;
constexpr double GreenFromU = 0.336;

std::uint8_t FloorToByte(double value)
{
    const double floored = std::floor(value);
    if (floored < 0.0)
        return 0;
    if (floored > 255.0)
        return 255;
    return static_cast<std::uint8_t>(floored);
}

void ConvertRow(const FrameData& frame, int y, PixelQuad* row)
{
    for (int x = 0; x < FrameWidth; ++x)
        row[x] = ConvertPixel(frame[LumaOffset(x, y)], frame[UOffset(x, y)], frame[VOffset(x, y)]);
}

}  // namespace

PixelQuad ConvertPixel(std::uint8_t y, std::uint8_t u, std::uint8_t v)
{
    const double luma = y;
    const double uc = u - ChromaOffset;
    const double vc = v - ChromaOffset;
    PixelQuad quad;
    quad.Red = FloorToByte(RedFromV * vc + luma);
    quad.Green = FloorToByte((GreenFromY * luma - GreenFromV * vc) - GreenFromU * uc);
    quad.Blue = FloorToByte(BlueFromU * uc + luma);
    return quad;
}

void ConvertFrame(const FrameData& frame, PixelData& pixels)
{
    for (int y = 0; y < FrameHeight; ++y)
        ConvertRow(frame, y, &pixels[PixelIndex(0, y)]);
}
