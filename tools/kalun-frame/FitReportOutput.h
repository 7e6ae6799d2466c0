#pragma once

#include <string>

#include "FitRules.h"
#include "RecordingCrossCheck.h"

// The table of agreements and matched pixels of `report`, then the line that
// names the rules file written to `out`; after it, for several recordings,
// the table of `crossCheck`.
std::string FitReportText(const FitReport& report, const std::string& out, const CrossCheck& crossCheck = {});

// The same as one JSON object on one line, in the style of scan --json.
std::string FitReportJson(const FitReport& report, const std::string& out, const CrossCheck& crossCheck = {});
