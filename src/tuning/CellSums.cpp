#include "CellSums.h"

#include <cstddef>

namespace {

// The table has one more entry than cells on each axis: entry 0 sums nothing.
constexpr std::size_t ChromaEntries = ChromaCells + 1;
constexpr std::size_t LumaEntries = LumaCells + 1;

}  // namespace

CellSums::CellSums(const std::vector<std::uint64_t>& counts)
{
    Build(counts);
}

void CellSums::Build(const std::vector<std::uint64_t>& counts)
{
    // Entries with an index 0 stay 0; every other one is written below.
    m_sums.resize(LumaEntries * ChromaEntries * ChromaEntries, 0);
    // Inclusion and exclusion over the seven smaller corners; the unsigned
    // wrap-around of the intermediate differences cancels out exactly.
    for (int l = 1; l <= LumaCells; ++l)
        for (int u = 1; u <= ChromaCells; ++u)
            for (int v = 1; v <= ChromaCells; ++v)
                m_sums[Entry(l, u, v)] = counts[CellAt(l - 1, u - 1, v - 1)] + At(l - 1, u, v) + At(l, u - 1, v) +
                                         At(l, u, v - 1) - At(l - 1, u - 1, v) - At(l - 1, u, v - 1) -
                                         At(l, u - 1, v - 1) + At(l - 1, u - 1, v - 1);
}

std::uint64_t CellSums::Sum(const CellBox& box) const
{
    const int l0 = box.low[LumaAxis], l1 = box.high[LumaAxis] + 1;
    const int u0 = box.low[UAxis], u1 = box.high[UAxis] + 1;
    const int v0 = box.low[VAxis], v1 = box.high[VAxis] + 1;
    return At(l1, u1, v1) - At(l0, u1, v1) - At(l1, u0, v1) - At(l1, u1, v0) + At(l0, u0, v1) + At(l0, u1, v0) +
           At(l1, u0, v0) - At(l0, u0, v0);
}

std::uint64_t CellSums::At(int luma, int u, int v) const
{
    return m_sums[Entry(luma, u, v)];
}

std::size_t CellSums::Entry(int luma, int u, int v) const
{
    return (static_cast<std::size_t>(luma) * ChromaEntries + static_cast<std::size_t>(u)) * ChromaEntries +
           static_cast<std::size_t>(v);
}
