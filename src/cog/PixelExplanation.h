#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ColourRules.h"
#include "FrameData.h"
#include "PixelQuad.h"

// One byte of the frame and where it lies in the file.
struct FrameByte {
    std::uint8_t Value = 0;
    std::size_t Offset = 0;

    friend bool operator==(const FrameByte&, const FrameByte&) = default;
};

// Everything the inspector tells about one pixel, worked out as the detector
// and the picture see it.
struct PixelExplanation {
    int X = 0;
    int Y = 0;
    FrameByte Luma;  // the pixel's own luma byte
    FrameByte U;     // the chroma byte at a row offset divisible by 4
    FrameByte V;
    // An odd column's detector reads its even neighbour's luma instead of its own.
    std::optional<FrameByte> BorrowedLuma;
    PixelQuad Shown{};    // the colour the picture shows, from the pixel's own luma
    int HoldingBox = -1;  // the first box holding the bytes the detector reads, or -1
    // When no box holds them: for each box, its first failing bound ("U 141 > 103").
    std::vector<std::string> FailingBounds;
};

// Explains frame pixel (x, y); 0 <= x < FrameWidth and 0 <= y < FrameHeight.
PixelExplanation ExplainPixel(const FrameData& frame, const ColourRules& rules, int x, int y);
