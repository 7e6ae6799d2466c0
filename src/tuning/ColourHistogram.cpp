#include "ColourHistogram.h"

#include <cstddef>

namespace {

// The largest h with h * h <= value.
int SquareRootDown(int value)
{
    int root = 0;
    while ((root + 1) * (root + 1) <= value)
        ++root;
    return root;
}

}  // namespace

ColourHistogram::ColourHistogram() : m_target(CellCount, 0), m_background(CellCount, 0) {}

void ColourHistogram::AddFrame(const FrameData& frame, Circle circle)
{
    const int radius = circle.R;
    for (int y = 0; y < FrameHeight; ++y) {
        const int dy = y - circle.Y;
        if (radius == 0 || dy * dy > radius * radius) {
            AddRow(frame, y, 1, 0);
            continue;
        }
        const int half = SquareRootDown(radius * radius - dy * dy);
        AddRow(frame, y, circle.X - half, circle.X + half);
    }
}

void ColourHistogram::AddRow(const FrameData& frame, int y, int insideFirst, int insideLast)
{
    // Column pair 2k, 2k + 1 shares group k's luma (an odd column reads its
    // even neighbour's) and V; the odd column takes U from group k + 1, as
    // the frame's addressing gives it.
    for (int x = 0; x < FrameWidth; x += 2) {
        const std::size_t lumaAndV = PixelCell(frame[LumaOffset(x, y)], 0, frame[VOffset(x, y)]);
        const std::size_t even = lumaAndV + PixelCell(0, frame[UOffset(x, y)], 0);
        const std::size_t odd = lumaAndV + PixelCell(0, frame[UOffset(x + 1, y)], 0);
        ++(x >= insideFirst && x <= insideLast ? m_target : m_background)[even];
        ++(x + 1 >= insideFirst && x + 1 <= insideLast ? m_target : m_background)[odd];
    }
}

void ColourHistogram::Merge(const ColourHistogram& other)
{
    for (std::size_t cell = 0; cell < CellCount; ++cell) {
        m_target[cell] += other.m_target[cell];
        m_background[cell] += other.m_background[cell];
    }
}
