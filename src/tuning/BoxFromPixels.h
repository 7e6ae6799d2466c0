#pragma once

#include <optional>

#include "ColourRules.h"
#include "FrameData.h"

// A rectangle of frame pixels: columns left .. left + width - 1, rows top .. top + height - 1.
struct PixelRectangle {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// Share of the pixels, at each end of a sample's range, that a box made from
// a rectangle leaves out, so that a stray pixel does not widen it.
inline constexpr int LeftOutPercent = 5;

// The box that holds the pixels of `rectangle`, as the detector reads them
// (an odd column with its even neighbour's luma): per sample the range from
// the 5th to the 95th percentile by nearest rank. The rectangle is clipped to
// the image; nothing when no pixel is left.
std::optional<ColourBox> BoxFromPixels(const FrameData& frame, PixelRectangle rectangle);
