/*
 * Converts between U, V values and screen positions, and picks the square of values that a frame's
 * pixels fill. Each value owns a cell whose far edge is where the next value starts, so
 * neighbouring cells meet without gap or overlap. V grows upward, so vertical positions are
 * measured from the area's bottom edge.
 */
#include "PlotScale.h"

#include <algorithm>
#include <cmath>

int PlotScale::ScreenX(int u) const
{
    return m_area.left() +
           static_cast<int>(std::nearbyint(static_cast<double>(u - m_first.x()) * m_area.width() / m_span));
}

int PlotScale::ScreenY(int v) const
{
    return m_area.top() + m_area.height() -
           static_cast<int>(std::nearbyint(static_cast<double>(v - m_first.y()) * m_area.height() / m_span));
}

// Not limited to the view: an x left of the area can give a value below m_first.
int PlotScale::NearestU(int x) const
{
    return m_first.x() +
           static_cast<int>(std::nearbyint(static_cast<double>(x - m_area.left()) * m_span / m_area.width()));
}

int PlotScale::NearestV(int y) const
{
    return m_first.y() + static_cast<int>(std::nearbyint(static_cast<double>(m_area.top() + m_area.height() - y) *
                                                         m_span / m_area.height()));
}

QRect PlotScale::CellsRect(int uLow, int vLow, int uHigh, int vHigh) const
{
    return QRect(QPoint(ScreenX(uLow), ScreenY(vHigh + 1)), QPoint(ScreenX(uHigh + 1) - 1, ScreenY(vLow) - 1));
}

QRect PlotScale::BoxRect(const ColourBox& box) const
{
    return CellsRect(box.U.Low, box.V.Low, box.U.High, box.V.High);
}

// The dots of a real recording fill only a few percent of the whole range.
PlotView FittedView(const FrameData& frame, int margin, int smallestSpan)
{
    constexpr int LargestValue = PlotScale::ValueCount - 1;
    int lowU = LargestValue, highU = 0, lowV = LargestValue, highV = 0;
    for (int y = 0; y < FrameHeight; ++y)
        for (int x = 0; x < FrameWidth; x += 2) {
            lowU = std::min<int>(lowU, frame[UOffset(x, y)]);
            highU = std::max<int>(highU, frame[UOffset(x, y)]);
            lowV = std::min<int>(lowV, frame[VOffset(x, y)]);
            highV = std::max<int>(highV, frame[VOffset(x, y)]);
        }
    PlotView view;
    // U 100 to 119 and V 120 to 129 with margin 4 need 19 + 1 + 8 = 28 values; U then starts at
    // (220 - 28) / 2 = 96, four below its lowest. smallestSpan must not exceed ValueCount.
    view.span = std::clamp(std::max(highU - lowU, highV - lowV) + 1 + 2 * margin, smallestSpan, PlotScale::ValueCount);
    const auto first = [&view](int low, int high) {
        return std::clamp((low + high + 1 - view.span) / 2, 0, PlotScale::ValueCount - view.span);
    };
    view.first = {first(lowU, highU), first(lowV, highV)};
    return view;
}
