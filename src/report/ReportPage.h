#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ColourRules.h"
#include "RecordingTallies.h"
#include "ReportCollector.h"
#include "ReportLight.h"
#include "ReportThumbnails.h"

// What the page says about the run besides the rows.
struct ReportHeading {
    std::vector<std::string> folders;  // the folders and frames scanned, as given
    std::string rulesName;             // e.g. "tuned.json" or "device rules"
    std::string againstName;
    ColourRules rules;
    ColourRules against;
    double tolerance = 0;
};

// The headline figures beside the summary.
struct ReportHeadline {
    std::vector<RecordingFigures> recordings;  // shown when there are two or more
    std::optional<ReportLight> light;          // when a light range was asked for
};

// The whole report as one HTML5 document that needs nothing else: pictures as
// data URIs, plots as inline SVG, no script, and a content security policy
// that lets the page load nothing from anywhere. Each figure of the summary
// carries its exact value in data-value, under the id
// "<rules|against>-<figure>", e.g. id="rules-agree". The page leads with the
// answer: the headline figures, the verdicts over the recording and the
// frames to look at come first, the long lists of frames last and folded.
std::string ReportPage(const ReportHeading& heading, const ReportCollector& collected,
                       const ReportHeadline& headline, const std::vector<Thumbnail>& thumbnails);
