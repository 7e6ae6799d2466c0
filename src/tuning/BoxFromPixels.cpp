/*
 * Makes a colour box from the pixels under a rectangle: it clips the rectangle, collects the three
 * samples in separate lists and trims each list by itself, so a pixel dropped for its luma can
 * still count for U or V.
 */
#include "BoxFromPixels.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "DetectorPixel.h"

namespace {

constexpr std::size_t PercentBase = 100;

// The range left after dropping LeftOutPercent of `values` at each end, by
// nearest rank; the same count is dropped at both ends.
ColourRange RobustRange(std::vector<std::uint8_t>& values)
{
    std::sort(values.begin(), values.end());
    const std::size_t last = values.size() - 1;
    // Rounds down: 101 values drop 5 at each end and keep values[5]..values[95], while 20 or fewer
    // drop none.
    const std::size_t dropped = last * LeftOutPercent / PercentBase;
    return ColourRange{values[dropped], values[last - dropped]};
}

}  // namespace

std::optional<ColourBox> BoxFromPixels(const FrameData& frame, PixelRectangle rectangle)
{
    const int left = std::max(rectangle.left, 0);
    const int top = std::max(rectangle.top, 0);
    const int right = std::min(rectangle.left + rectangle.width, FrameWidth);
    const int bottom = std::min(rectangle.top + rectangle.height, FrameHeight);
    // Also guarantees RobustRange a value, as its size() - 1 would wrap on an empty list.
    if (left >= right || top >= bottom)
        return std::nullopt;
    std::vector<std::uint8_t> luma;
    std::vector<std::uint8_t> u;
    std::vector<std::uint8_t> v;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            const DetectorSample read = DetectorPixel(frame, x, y);
            luma.push_back(read.Luma);
            u.push_back(read.U);
            v.push_back(read.V);
        }
    }
    return ColourBox{RobustRange(luma), RobustRange(u), RobustRange(v)};
}
