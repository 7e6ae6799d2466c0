#pragma once

#include <cstdint>

#include "Circle.h"
#include "FrameData.h"

namespace benchframes {

// A frame like the camera's: a lit background whose brightness and tint drift
// across the image with a little noise, and a target-coloured disc of radius 12
// around (48, 36), with the device's circle in the trailer. Deterministic.
inline FrameData SampleFrame()
{
    constexpr int CentreX = 48;
    constexpr int CentreY = 36;
    constexpr int Radius = 12;
    FrameData frame{};
    std::uint32_t noise = 12345;
    const auto jitter = [&noise] {
        noise = noise * 1664525u + 1013904223u;
        return static_cast<int>(noise >> 28);  // 0..15
    };
    for (int y = 0; y < FrameHeight; ++y)
        for (int k = 0; k < FrameWidth / 2; ++k) {
            const bool inDisc = Circle{CentreX, CentreY, Radius}.Contains(2 * k, y);
            const std::size_t at = RowOffset(y) + 4 * static_cast<std::size_t>(k);
            frame[at] = static_cast<std::uint8_t>(inDisc ? 78 + jitter() : 120 + k / 4 + jitter());
            frame[at + 1] = static_cast<std::uint8_t>(inDisc ? 100 + jitter() : 60 + 2 * y + jitter());
            frame[at + 2] = static_cast<std::uint8_t>(inDisc ? 105 + jitter() : 130 + y / 8 + jitter());
            frame[at + 3] = static_cast<std::uint8_t>(inDisc ? 100 + jitter() : 60 + 2 * y + jitter());
        }
    SetStoredCircle(frame, Circle{CentreX, CentreY, Radius});
    return frame;
}

}  // namespace benchframes
