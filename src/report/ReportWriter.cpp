#include "ReportWriter.h"

#include "ReportCollector.h"

namespace {

// Hands each row to the report and then to the caller's observer.
class BothSinks : public ScanSink {
public:
    BothSinks(ScanSink& first, ScanSink& second) : m_first(first), m_second(second) {}

    void Row(std::size_t index, const ScanRow& row) override
    {
        m_first.Row(index, row);
        m_second.Row(index, row);
    }

private:
    ScanSink& m_first;
    ScanSink& m_second;
};

}  // namespace

ReportOutcome WriteReport(const ReportRequest& request, const PictureEncoder& encoder, ScanSink& observer,
                          std::stop_token stop)
{
    ReportOutcome outcome;
    if (FrameNamedBy(request.htmlPath, request.sources)) {
        outcome.written = {false, "cannot write " + request.htmlPath + ": it is one of the frames reported on"};
        return outcome;
    }
    ScanOptions options;
    options.rules = request.heading.rules;
    options.against = request.heading.against;
    options.tolerance = request.heading.tolerance;
    options.threads = request.threads;
    ReportCollector collected(request.sources.size());
    BothSinks sinks(collected, observer);
    ScanFrames(request.sources, options, sinks, stop);
    outcome.rules = collected.RulesSummary();
    outcome.against = collected.AgainstSummary();
    const std::vector<Thumbnail> thumbnails = MakeThumbnails(collected, request.heading.rules, encoder, stop);
    if (stop.stop_requested()) {
        outcome.stopped = true;
        return outcome;
    }
    const std::string page = ReportPage(request.heading, collected, thumbnails);
    OutputFile file(request.htmlPath);
    outcome.written = file.Open();
    if (outcome.written.ok)
        outcome.written = file.Write(page);
    if (outcome.written.ok)
        outcome.written = file.Commit();
    return outcome;
}
