#pragma once

#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "FrameList.h"
#include "LightChange.h"
#include "OutputFile.h"
#include "ReportPage.h"
#include "ReportThumbnails.h"
#include "ScanFrames.h"
#include "ScanSummary.h"

// What to report on, with which rules, and where the page goes.
struct ReportRequest {
    std::vector<FrameSource> sources;
    ReportHeading heading;  // folders, both rule sets (valid) and their names, tolerance
    unsigned threads = 0;   // as ScanOptions::threads
    std::string htmlPath;
    // With a range, the headline gives both rule sets' agreement with the
    // frames re-lit across it (EstimateReportLight); without, nothing of light
    // is computed. Its progress, frames re-lit of all, on the calling thread.
    std::optional<LightRange> light;
    std::function<void(std::size_t done, std::size_t total)> lightProgress;
};

// What a report came to.
struct ReportOutcome {
    ScanSummary rules;
    ScanSummary against;
    bool stopped = false;              // a stop request ended it; nothing was written
    FileWriteResult written;           // the page's write, when not stopped
    std::optional<ReportLight> light;  // with ReportRequest::light, when not stopped
};

// The one report generator, for the tool and the window alike: scans the
// frames once through ScanFrames with both rule sets (so its figures are
// those of a scan), handing every row to `observer` as well (progress, JUnit;
// on the calling thread, in source order), re-lights a sample of the frames
// when asked (read again, at most LightSampleFrames), draws the worst frames, and
// writes the page to `request.htmlPath` through OutputFile, whole or not at
// all. Unreadable frames are listed, never fatal; what the scan throws (a
// worker's std::bad_alloc, say) is thrown here, and no page is written.
// Memory does not grow with the number of frames beyond a bounded number of
// pictures, sample frames and names.
ReportOutcome WriteReport(const ReportRequest& request, const PictureEncoder& encoder, ScanSink& observer,
                          std::stop_token stop = {});
