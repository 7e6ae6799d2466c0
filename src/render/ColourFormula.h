#pragma once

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

}  // namespace colourformula
