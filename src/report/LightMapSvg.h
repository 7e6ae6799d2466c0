#pragma once

#include <optional>
#include <string>
#include <vector>

#include "LightMap.h"

// One set of rules on a light map as the picture names it.
struct LightMapRules {
    std::string name;                      // e.g. the rules file's name
    std::optional<LightRange> fittedFor;   // drawn as a rectangle
};

// The light map as a heat map in SVG, one panel per set of rules and, for
// two, a third with their difference (the first minus the second): gain
// across on a log scale, tint up (warmer higher), each cell coloured by its
// agreement and holding it in whole percent, a colour scale beside, the
// frames' own light (gain 1, tint 0) ringed and the range each set was
// fitted for drawn as a rectangle. `standalone` makes a file of its own (the
// XML namespace); otherwise it is an element for an HTML page.
std::string LightMapSvg(const LightMap& map, const std::vector<LightMapRules>& rules, bool standalone);
