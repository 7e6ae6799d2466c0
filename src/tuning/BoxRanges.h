#pragma once

#include <array>

#include "ColourRules.h"

// The three ranges of a box in the order luma, U, V, so that a search can
// treat the axes alike.
inline std::array<ColourRange, 3> RangesOf(const ColourBox& box)
{
    return {box.Luma, box.U, box.V};
}

inline std::array<ColourRange*, 3> RangesOf(ColourBox& box)
{
    return {&box.Luma, &box.U, &box.V};
}
