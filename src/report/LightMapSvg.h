#pragma once

#include <string>
#include <vector>

#include "LightMap.h"

// A range drawn on a light map as a rectangle, and what it is, e.g.
// "rules.json fitted for gain 0.35 to 1.2, tint -0.25 to 0.1".
struct MarkedRange {
    std::string name;
    LightRange range;
};

// The light map as a heat map in SVG, one panel per set of rules and, for
// two, a third with their difference (the first minus the second): gain
// across on a log scale, tint up (warmer higher), each cell coloured by its
// agreement and holding it in whole percent, a colour scale beside, the
// frames' own light (gain 1, tint 0) ringed and the range each set was
// `ranges` drawn as rectangles (the first solid, the others dashed).
// `names` names each set of rules. `standalone` makes a file of its own
// (the XML namespace); otherwise it is an element for an HTML page.
std::string LightMapSvg(const LightMap& map, const std::vector<std::string>& names,
                        const std::vector<MarkedRange>& ranges, bool standalone);
