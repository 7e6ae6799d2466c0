#pragma once

#include <string>

#include "FitRules.h"

// The table of agreements and matched pixels of `report`, ending with the
// line that names the rules file written to `out`.
std::string FitReportText(const FitReport& report, const std::string& out);

// The same as one JSON object on one line, in the style of scan --json.
std::string FitReportJson(const FitReport& report, const std::string& out);
