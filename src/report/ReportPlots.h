#pragma once

#include <string>
#include <string_view>

#include "ColourRules.h"
#include "ReportCollector.h"

// The colour of a timeline mark (a verdict, or ErrorMark), as CSS.
std::string VerdictMarkColour(int mark);

// The verdict timeline: one mark per frame, or per column of frames coloured
// by its most serious verdict; a second row for the against rules.
std::string TimelineSvg(const ReportCollector& collected, std::string_view rulesName, std::string_view againstName);

// The worst centre error of each column over frame number, both rule sets.
std::string CentreErrorSvg(const ReportCollector& collected, std::string_view rulesName, std::string_view againstName);

// The range of CogR - R of each column over frame number.
std::string RadiusDifferenceSvg(const ReportCollector& collected);

// Histograms of the centre error and of CogR - R, each bar with its count.
std::string CentreErrorHistogramSvg(const ReportCollector& collected);
std::string RadiusDifferenceHistogramSvg(const ReportCollector& collected);

// The boxes of both rule sets in the U-V plane, U across and V upward.
std::string RulesUvSvg(const ColourRules& rules, const ColourRules& against);
