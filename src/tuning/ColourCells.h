#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "ColourRules.h"

// The colour space the fit searches, coarsened into cells: 8 luma levels by 4
// U levels by 4 V levels each. Chroma is finer than luma because the target
// and its decoys differ in hue, while a shaded ball spreads over luma anyway;
// 32 x 64 x 64 cells keep one frame pass's counts within a few MiB per thread.
inline constexpr int LumaCellShift = 3;
inline constexpr int ChromaCellShift = 2;
inline constexpr int LumaCells = 256 >> LumaCellShift;
inline constexpr int ChromaCells = 256 >> ChromaCellShift;
inline constexpr std::size_t CellCount = std::size_t{LumaCells} * ChromaCells * ChromaCells;
static_assert(LumaCells == 32 && ChromaCells == 64 && CellCount == 131072);

// The axes of a cell box, in the order of a ColourBox's ranges.
enum CellAxis { LumaAxis = 0, UAxis = 1, VAxis = 2 };
inline constexpr int CellAxes = 3;
inline constexpr std::array<int, CellAxes> CellsOnAxis{LumaCells, ChromaCells, ChromaCells};

// The cell of the pixel with these bytes: luma cell, then U cell, then V cell.
constexpr std::size_t PixelCell(std::uint8_t luma, std::uint8_t u, std::uint8_t v)
{
    return (std::size_t{luma} >> LumaCellShift) * ChromaCells * ChromaCells +
           (std::size_t{u} >> ChromaCellShift) * ChromaCells + (std::size_t{v} >> ChromaCellShift);
}

// The cell at cell coordinates (luma, U, V).
constexpr std::size_t CellAt(int lumaCell, int uCell, int vCell)
{
    return (static_cast<std::size_t>(lumaCell) * ChromaCells + static_cast<std::size_t>(uCell)) * ChromaCells +
           static_cast<std::size_t>(vCell);
}

// An inclusive box of cells: per axis, the first and the last cell.
struct CellBox {
    std::array<int, CellAxes> low{};
    std::array<int, CellAxes> high{};

    friend bool operator==(const CellBox&, const CellBox&) = default;
};

// The colour box covering exactly the byte values of the cells in `box`.
ColourBox ToColourBox(const CellBox& box);
