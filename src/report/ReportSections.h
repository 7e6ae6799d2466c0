#pragma once

#include <string>
#include <vector>

#include "ReportCollector.h"
#include "ReportPage.h"
#include "ReportThumbnails.h"

// The parts of the report page, each an HTML fragment with its heading.

// "a, b and c": the folders and frames scanned.
std::string FolderList(const std::vector<std::string>& folders);

// A frame's numbers in words: stored circle, the detector's, distance,
// radius difference, verdict and reason, or the error.
std::string RowNumbers(const ScanRow& row);

std::string SummarySection(const ReportHeading& heading, const ReportCollector& collected);
std::string DisagreementSection(const ReportHeading& heading, const ReportCollector& collected);
std::string UnreadableSection(const ReportCollector& collected);
std::string RulesSection(const ReportHeading& heading);
std::string TimelineSection(const ReportHeading& heading, const ReportCollector& collected);
std::string PlotSection(const ReportHeading& heading, const ReportCollector& collected);
std::string ThumbnailSection(const ReportHeading& heading, const std::vector<Thumbnail>& thumbnails);
