/*
 * Takes a report from the scan to the written file. One scan feeds the collector, the tallies per
 * recording and the caller's observer; the light figures and thumbnails follow, and the page is
 * built from these results and written last.
 */
#include "ReportWriter.h"

#include "RecordingTallies.h"
#include "ReportCollector.h"

namespace {

// Hands each row to every sink in turn.
class EverySink : public ScanSink {
public:
    // The sinks are not owned and must outlive the scan. They are called in the order given.
    explicit EverySink(std::vector<ScanSink*> sinks) : m_sinks(std::move(sinks)) {}

    void Row(std::size_t index, const ScanRow& row) override
    {
        for (ScanSink* sink : m_sinks)
            sink->Row(index, row);
    }

private:
    std::vector<ScanSink*> m_sinks;
};

void ScanBothRuleSets(const ReportRequest& request, ScanSink& sink, std::stop_token stop)
{
    ScanOptions options;
    options.rules = request.heading.rules;
    options.against = request.heading.against;
    options.tolerance = request.heading.tolerance;
    options.threads = request.threads;
    ScanFrames(request.sources, options, sink, stop);
}

// A step runs only if the one before succeeded, so Commit follows a complete write and the result
// returned is that of the first failure.
FileWriteResult WritePage(const std::string& path, const std::string& page)
{
    OutputFile file(path);
    FileWriteResult written = file.Open();
    if (written.ok)
        written = file.Write(page);
    if (written.ok)
        written = file.Commit();
    return written;
}

}  // namespace

ReportOutcome WriteReport(const ReportRequest& request, const PictureEncoder& encoder, ScanSink& observer,
                          std::stop_token stop)
{
    ReportOutcome outcome;
    // Tested before the scan, so that a report never replaces one of its own input frames and the
    // refusal costs no scanning.
    if (FrameNamedBy(request.htmlPath, request.sources)) {
        outcome.written = {false, "cannot write " + request.htmlPath + ": it is one of the frames reported on"};
        return outcome;
    }
    ReportCollector collected(request.sources.size());
    RecordingTallies recordings(request.sources);
    EverySink sinks({&collected, &recordings, &observer});
    ScanBothRuleSets(request, sinks, stop);
    // Set before the stop is tested, so a stopped outcome still carries the summaries of what was
    // collected.
    outcome.rules = collected.RulesSummary();
    outcome.against = collected.AgainstSummary();
    ReportHeadline headline{recordings.Figures(), {}};
    if (request.light && !stop.stop_requested())
        headline.light = EstimateReportLight(request.sources, request.heading, *request.light, request.threads,
                                             request.lightProgress, stop);
    const std::vector<Thumbnail> thumbnails = MakeThumbnails(collected, request.heading.rules, encoder, stop);
    // After a stop the light figures and thumbnails may be incomplete, so neither is passed on and
    // no page is written.
    if (stop.stop_requested()) {
        outcome.stopped = true;
        return outcome;
    }
    outcome.light = headline.light;
    outcome.written = WritePage(request.htmlPath, ReportPage(request.heading, collected, headline, thumbnails));
    return outcome;
}
