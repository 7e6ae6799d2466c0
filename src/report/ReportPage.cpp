/*
 * Joins a constant head and stylesheet with the HTML fragments of the section functions into one
 * string, so the order of the additions is the order on the page. The constants leave elements
 * open for the next piece to close: Head stops inside the title, and Style closes the head and
 * opens the body.
 */
#include "ReportPage.h"

#include <array>

#include "MarkupText.h"
#include "ReportPlots.h"
#include "ReportSections.h"

namespace {

// The policy admits only data: images and inline styles, so a section that linked a file or used a
// script would get nothing from the browser.
constexpr std::string_view Head = R"(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta http-equiv="Content-Security-Policy" content="default-src 'none'; img-src data:; style-src 'unsafe-inline'">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>)";

// A .frame is the 96 x 72 thumbnail at three times its size, 288 x 216, with any svg in it laid
// over the picture; these sizes have to change together.
constexpr std::string_view Style = R"(<style>
body { font-family: sans-serif; margin: 1.5em; color: #212121; max-width: 1100px; }
h2 { border-bottom: 1px solid #ccc; margin-top: 1.6em; }
table { border-collapse: collapse; margin: 0.5em 0; }
th, td { border: 1px solid #ccc; padding: 2px 8px; text-align: left; }
td.n { text-align: right; font-variant-numeric: tabular-nums; }
svg { font-size: 11px; }
svg.chart { display: block; margin: 0.5em 0; }
.thumbs { display: flex; flex-wrap: wrap; gap: 12px; }
figure { margin: 0; width: 288px; }
.frame { position: relative; width: 288px; height: 216px; }
.frame img { image-rendering: pixelated; image-rendering: crisp-edges; width: 288px; height: 216px; }
.frame svg { position: absolute; left: 0; top: 0; }
figcaption { font-size: 12px; overflow-wrap: anywhere; }
.key span { margin-left: 12px; font-size: 16px; }
details { margin-top: 1.6em; }
summary { font-size: 1.5em; font-weight: bold; border-bottom: 1px solid #ccc; cursor: pointer; }
</style>
</head>
<body>
)";

}  // namespace

std::string ReportPage(const ReportHeading& heading, const ReportCollector& collected,
                       const ReportHeadline& headline, const std::vector<Thumbnail>& thumbnails)
{
    std::string page(Head);
    // Completes the title left open by Head; folder names may hold markup characters, hence the
    // escaping.
    page += "Recording report: " + EscapeMarkup(FolderList(heading.folders)) + "</title>\n";
    page += Style;
    page += "<h1>Recording report</h1>\n";
    page += SummarySection(heading, collected);
    page += RecordingsSection(heading, headline.recordings);
    page += LightSection(heading, headline.light);
    page += TimelineSection(heading, collected);
    page += ThumbnailSection(heading, thumbnails);
    page += RulesSection(heading);
    page += PlotSection(heading, collected);
    page += DisagreementSection(heading, collected);
    page += UnreadableSection(collected);
    return page + "</body>\n</html>\n";
}
