#pragma once

#include <cstdint>

// A colour as the pictures are drawn in.
struct Rgb {
    std::uint8_t Red = 0;
    std::uint8_t Green = 0;
    std::uint8_t Blue = 0;

    friend bool operator==(const Rgb&, const Rgb&) = default;
};

inline constexpr Rgb BackgroundColour{255, 255, 255};
// Magenta: the detector's marks and both count plots.
inline constexpr Rgb MarkColour{255, 0, 255};
