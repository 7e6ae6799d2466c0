#pragma once

#include <string>

#include "ColourRules.h"

// A C89 header for the device's firmware: the tables KalunLumaRules,
// KalunURules and KalunVRules (bit i set where box i's range holds the byte)
// and the macro KALUN_MATCHES(l, u, v), non-zero when some box holds the
// pixel. `rulesName` (the rules file) is named in its opening comment beside
// the boxes. `rules` must be valid.
std::string RulesCHeader(const ColourRules& rules, const std::string& rulesName);
