#pragma once

#include <cstdint>
#include <vector>

#include "Circle.h"
#include "ColourCells.h"
#include "FrameData.h"

// Pixels per colour cell, apart for the target (inside the stored circle) and
// the background (everything else). Pixels are read as the detector reads
// them, so a cell holds exactly the (luma, U, V) triples the rules will test.
class ColourHistogram {
public:
    ColourHistogram();

    // Adds every pixel of `frame`: those within `circle` (distance from its
    // centre at most R) as target, the others as background. A circle of R 0
    // makes the whole frame background.
    void AddFrame(const FrameData& frame, Circle circle);

    // Adds the counts of `other`.
    void Merge(const ColourHistogram& other);

    const std::vector<std::uint64_t>& Target() const { return m_target; }
    const std::vector<std::uint64_t>& Background() const { return m_background; }

private:
    std::vector<std::uint64_t> m_target;
    std::vector<std::uint64_t> m_background;
};
