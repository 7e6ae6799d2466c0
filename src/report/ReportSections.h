#pragma once

#include <optional>
#include <string>
#include <vector>

#include "RecordingTallies.h"
#include "ReportCollector.h"
#include "ReportLight.h"
#include "ReportPage.h"
#include "ReportThumbnails.h"

// The parts of the report page, each an HTML fragment with its heading.

// "a, b and c": the folders and frames scanned.
std::string FolderList(const std::vector<std::string>& folders);

// A frame's numbers in words: stored circle, the detector's, distance,
// radius difference, verdict and reason, or the error.
std::string RowNumbers(const ScanRow& row);

// The headline: the summary table with the count of frames the rule sets
// judge differently, a row per recording when there are several, and the
// figures under light when they were asked for.
std::string SummarySection(const ReportHeading& heading, const ReportCollector& collected);
std::string RecordingsSection(const ReportHeading& heading, const std::vector<RecordingFigures>& recordings);
std::string LightSection(const ReportHeading& heading, const std::optional<ReportLight>& light);

// The long lists, folded in <details> under a summary with their count.
std::string DisagreementSection(const ReportHeading& heading, const ReportCollector& collected);
std::string UnreadableSection(const ReportCollector& collected);
std::string RulesSection(const ReportHeading& heading);
std::string TimelineSection(const ReportHeading& heading, const ReportCollector& collected);
std::string PlotSection(const ReportHeading& heading, const ReportCollector& collected);
std::string ThumbnailSection(const ReportHeading& heading, const std::vector<Thumbnail>& thumbnails);
