/*
 * Picks evenly spaced indices by integer division: 10 items with a limit of 4 give 0, 2, 5 and 7.
 */
#include "SpreadPositions.h"

#include <algorithm>

std::vector<std::size_t> SpreadPositions(std::size_t count, std::size_t limit)
{
    const std::size_t taken = std::min(count, limit);
    std::vector<std::size_t> positions;
    positions.reserve(taken);
    for (std::size_t slot = 0; slot < taken; ++slot)
        positions.push_back(slot * count / taken);
    return positions;
}
