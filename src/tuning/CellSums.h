#pragma once

#include <cstdint>
#include <vector>

#include "ColourCells.h"

// Counts per cell summed over boxes in constant time: a summed-volume table
// whose entry (l, u, v) holds the counts of all cells below it on every axis.
class CellSums {
public:
    // Sums nothing until built.
    CellSums() = default;
    // `counts` holds one count per cell, indexed by CellAt.
    explicit CellSums(const std::vector<std::uint64_t>& counts);

    // Sums `counts` instead, in the same memory.
    void Build(const std::vector<std::uint64_t>& counts);

    // The counts of all cells in `box`.
    std::uint64_t Sum(const CellBox& box) const;

private:
    std::uint64_t At(int luma, int u, int v) const;
    std::size_t Entry(int luma, int u, int v) const;

    std::vector<std::uint64_t> m_sums;
};
