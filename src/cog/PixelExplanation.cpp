/*
 * Collects what the picture shows and what the detector decides for one pixel. The two use the
 * same U and V bytes but may take luma from different places, so the colour comes from the pixel's
 * own luma and the box test from the detector's.
 */
#include "PixelExplanation.h"

#include <cassert>

#include "ConvertFrame.h"
#include "DetectorPixel.h"

namespace {

FrameByte ByteAt(const FrameData& frame, std::size_t offset)
{
    return {frame[offset], offset};
}

}  // namespace

PixelExplanation ExplainPixel(const FrameData& frame, const ColourRules& rules, int x, int y)
{
    assert(x >= 0 && x < FrameWidth && y >= 0 && y < FrameHeight);
    PixelExplanation explained;
    explained.X = x;
    explained.Y = y;
    const DetectorOffsets read = DetectorOffsetsOf(x, y);
    explained.Luma = ByteAt(frame, LumaOffset(x, y));
    explained.U = ByteAt(frame, read.U);
    explained.V = ByteAt(frame, read.V);
    // Differs for odd x only: pixel (5, 0) owns luma byte 11, but the detector reads byte 9, that
    // of pixel (4, 0).
    if (read.Luma != explained.Luma.Offset)
        explained.BorrowedLuma = ByteAt(frame, read.Luma);
    explained.Shown = ConvertPixel(explained.Luma.Value, explained.U.Value, explained.V.Value);

    const std::uint8_t lumaRead = frame[read.Luma];
    explained.HoldingBox = HoldingBox(rules, lumaRead, explained.U.Value, explained.V.Value);
    // Filled in the order of rules.Boxes, so entry i belongs to box i.
    if (explained.HoldingBox < 0)
        for (const ColourBox& box : rules.Boxes)
            explained.FailingBounds.push_back(FirstFailingBound(box, lumaRead, explained.U.Value, explained.V.Value));
    return explained;
}
