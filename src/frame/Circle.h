#pragma once

#include <cstdint>

#include "FrameData.h"

// A circle as the device stores it in a frame's trailer and as the detector
// reports it: centre X, Y and radius R in pixels; R 0 means no circle.
struct Circle {
    std::uint8_t X = 0;
    std::uint8_t Y = 0;
    std::uint8_t R = 0;

    // Whether pixel (x, y) lies inside or on the circle; an R of 0 holds none.
    constexpr bool Contains(int x, int y) const
    {
        const int dx = x - X;
        const int dy = y - Y;
        return R != 0 && dx * dx + dy * dy <= R * R;
    }

    friend bool operator==(const Circle&, const Circle&) = default;
};

// The circle the device stored in the frame's trailer.
Circle StoredCircle(const FrameData& frame);

// Writes `circle` into the frame's trailer; the image bytes stay as they are.
void SetStoredCircle(FrameData& frame, Circle circle);
