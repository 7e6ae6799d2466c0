/*
 * Tallies frame pixels into two count vectors, both CellCount long from construction on, so that
 * histograms filled separately merge by adding entry to entry.
 */
#include "ColourHistogram.h"

#include <cstddef>

#include "DetectorPixel.h"

ColourHistogram::ColourHistogram() : m_target(CellCount, 0), m_background(CellCount, 0) {}

void ColourHistogram::AddFrame(const FrameData& frame, Circle circle)
{
    // A pair's two pixels share the luma and V part of their cell.
    for (int y = 0; y < FrameHeight; ++y) {
        const std::uint8_t* row = frame.data() + RowOffset(y);
        for (int x = 0; x < FrameWidth; x += 2) {
            const DetectorPairSample read = DetectorPair(row + 2 * x);
            const std::size_t lumaAndV = PixelCell(read.Luma, 0, read.V);
            // The parts add without overlap, as U moves the index in steps of 64 and V stays below
            // 64: luma 100 and V 50 give 49152 + 12, and U 130 adds 2048, making cell 51212.
            ++(circle.Contains(x, y) ? m_target : m_background)[lumaAndV + PixelCell(0, read.EvenU, 0)];
            ++(circle.Contains(x + 1, y) ? m_target : m_background)[lumaAndV + PixelCell(0, read.OddU, 0)];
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
