#pragma once

#include <stop_token>
#include <string>
#include <vector>

#include "FrameList.h"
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
};

// What a report came to.
struct ReportOutcome {
    ScanSummary rules;
    ScanSummary against;
    bool stopped = false;     // a stop request ended it; nothing was written
    FileWriteResult written;  // the page's write, when not stopped
};

// The one report generator, for the tool and the window alike: scans the
// frames once through ScanFrames with both rule sets (so its figures are
// those of a scan), handing every row to `observer` as well (progress, JUnit;
// on the calling thread, in source order), draws the worst frames, and
// writes the page to `request.htmlPath` through OutputFile, whole or not at
// all. Unreadable frames are listed, never fatal; what the scan throws (a
// worker's std::bad_alloc, say) is thrown here, and no page is written.
// Memory does not grow with the number of frames beyond a bounded number of
// pictures and names.
ReportOutcome WriteReport(const ReportRequest& request, const PictureEncoder& encoder, ScanSink& observer,
                          std::stop_token stop = {});
