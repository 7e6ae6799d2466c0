#pragma once

#include <cstddef>
#include <vector>

// The positions of at most `limit` of `count` items, evenly spread from the
// first on, in order: position s * count / taken for slot s. Every sample the
// fit and the report keep of a recording is taken this way.
std::vector<std::size_t> SpreadPositions(std::size_t count, std::size_t limit);
