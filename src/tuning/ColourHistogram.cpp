#include "ColourHistogram.h"

#include <cstddef>

#include "DetectorPixel.h"

ColourHistogram::ColourHistogram() : m_target(CellCount, 0), m_background(CellCount, 0) {}

void ColourHistogram::AddFrame(const FrameData& frame, Circle circle)
{
    for (int y = 0; y < FrameHeight; ++y) {
        for (int x = 0; x < FrameWidth; ++x) {
            const DetectorSample read = DetectorPixel(frame, x, y);
            ++(circle.Contains(x, y) ? m_target : m_background)[PixelCell(read.Luma, read.U, read.V)];
        }
    }
}

void ColourHistogram::Merge(const ColourHistogram& other)
{
    for (std::size_t cell = 0; cell < CellCount; ++cell) {
        m_target[cell] += other.m_target[cell];
        m_background[cell] += other.m_background[cell];
    }
}
