#pragma once

#include <string>

#include "ColourRules.h"

// The rules as a table for reading, one line per box (number, luma, U and V
// ranges) followed by the two thresholds; ends in a newline.
std::string RulesTable(const ColourRules& rules);
