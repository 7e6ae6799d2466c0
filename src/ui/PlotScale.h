#pragma once

#include <QPoint>
#include <QRect>

#include "ColourRules.h"
#include "FrameData.h"

// Where the U-V plot puts each value: `span` values from `first` (U to the
// right, V upward) over the square `area` in widget pixels. A position
// names the boundary before a value, so value u covers ScreenX(u) up to
// ScreenX(u + 1).
class PlotScale {
public:
    static constexpr int ValueCount = 256;

    PlotScale(QRect area, QPoint first, int span) : m_area(area), m_first(first), m_span(span) {}

    QRect Area() const { return m_area; }
    // The boundary before value `u` (or `v`) from the left (or the bottom) of the square.
    int ScreenX(int u) const;
    int ScreenY(int v) const;
    // The value whose boundary lies nearest a screen position along an axis.
    int NearestU(int x) const;
    int NearestV(int y) const;
    // The screen pixels of the cells from (uLow, vLow) to (uHigh, vHigh), all included.
    QRect CellsRect(int uLow, int vLow, int uHigh, int vHigh) const;
    QRect BoxRect(const ColourBox& box) const;

private:
    QRect m_area;
    QPoint m_first;
    int m_span;
};

// The first U and V and the span of a square around the values the frame's
// pixels take, `margin` values beyond them and at least `smallestSpan` wide.
struct PlotView {
    QPoint first{0, 0};
    int span = PlotScale::ValueCount;
};
PlotView FittedView(const FrameData& frame, int margin, int smallestSpan);
