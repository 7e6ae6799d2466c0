/*
 * Provides a smooth texture whose randomness is all drawn at construction; lookups only
 * interpolate the stored grid, so they can be repeated in any order without advancing the
 * generator.
 */
#pragma once

#include <cstddef>
#include <vector>

#include "FrameData.h"
#include "SynthRandom.h"

// Smooth random texture: random values on a grid of `spacing` pixels,
// blended with a smoothstep between grid points. Values lie in [-1, 1].
class ValueNoise {
public:
    ValueNoise(SynthRandom& random, int spacing)
        : m_spacing(spacing), m_columns(FrameWidth / spacing + 2), m_rows(FrameHeight / spacing + 2)
    {
        m_values.resize(static_cast<std::size_t>(m_columns) * m_rows);
        for (double& value : m_values)
            value = random.Real(-1, 1);
    }

    double At(int x, int y) const
    {
        const int column = x / m_spacing;
        const int row = y / m_spacing;
        // With spacing 4, x = 5 lies in column 1 at 0.25, which Smooth turns into 0.15625.
        const double across = Smooth(static_cast<double>(x % m_spacing) / m_spacing);
        const double down = Smooth(static_cast<double>(y % m_spacing) / m_spacing);
        const double top = Lerp(Grid(column, row), Grid(column + 1, row), across);
        const double bottom = Lerp(Grid(column, row + 1), Grid(column + 1, row + 1), across);
        return Lerp(top, bottom, down);
    }

private:
    // Its slope is zero at 0 and 1, so neighbouring cells join without a crease.
    static double Smooth(double t) { return t * t * (3 - 2 * t); }
    static double Lerp(double a, double b, double t) { return a + (b - a) * t; }
    double Grid(int column, int row) const { return m_values[static_cast<std::size_t>(row) * m_columns + column]; }

    int m_spacing;
    int m_columns;
    int m_rows;
    std::vector<double> m_values;
};
