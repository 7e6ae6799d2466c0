#pragma once

#include <cmath>
#include <cstdint>

// The constants of the colour formula of ConvertPixel, shared by every
// variant of ConvertFrame so that all compute with the very same doubles.
// Red and blue take luma unscaled; green scales it by 1.02.
namespace colourformula {

inline constexpr double ChromaOffset = 128.0;
inline constexpr double RedFromV = 1.4;
inline constexpr double BlueFromU = 1.77;
inline constexpr double GreenFromY = 1.02;
inline constexpr double GreenFromV = 0.75;
inline constexpr double GreenFromU = 0.336;
inline constexpr double LowestByte = 0.0;
inline constexpr double HighestByte = 255.0;

// Bit positions of the channels in a PixelQuad read as a little-endian 32-bit word.
inline constexpr int GreenShift = 8;
inline constexpr int RedShift = 16;

// The three sums of the colour formula before floor and clamp, each in its
// order of operations; luma is Y, uc and vc are U - 128 and V - 128.
inline double RedSum(double luma, double vc)
{
    return RedFromV * vc + luma;
}
inline double GreenSum(double luma, double uc, double vc)
{
    return (GreenFromY * luma - GreenFromV * vc) - GreenFromU * uc;
}
inline double BlueSum(double luma, double uc)
{
    return BlueFromU * uc + luma;
}

// Floors a sum and clamps it to a byte.
inline std::uint8_t FloorToByte(double value)
{
    const double floored = std::floor(value);
    if (floored < LowestByte)
        return 0;
    if (floored > HighestByte)
        return 255;
    return static_cast<std::uint8_t>(floored);
}

}  // namespace colourformula
