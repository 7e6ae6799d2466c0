#pragma once

#include <string>

#include "CogResult.h"

// "" when a circle was found; otherwise the reasons as one line, e.g.
// "no busy run: at most 2 matches in a column, 5 in a row (busy needs more than 3)",
// "shape check: SumY[22] = 59 > 3 × CogR = 48; radius too small: CogR = 2".
std::string DescribeRejection(const CogResult& result);

// "1 match", "4 matches".
std::string MatchCount(int matches);
