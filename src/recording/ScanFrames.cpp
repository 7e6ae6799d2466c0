#include "ScanFrames.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <utility>

#include "CogResult.h"
#include "FrameLoad.h"
#include "ScanPool.h"

namespace {

// Scans one frame at a time. Each thread has its own, so the detector's
// tables and counts are never shared between threads.
class FrameScanner {
public:
    explicit FrameScanner(const ScanOptions& options)
        : m_options(options), m_tables(options.rules), m_againstTables(options.against.value_or(options.rules))
    {
    }

    ScanRow Scan(const FrameSource& source);

private:
    RulesOutcome Detect(const FrameData& frame, Circle stored, const ColourRules& rules, const ColourTables& tables);

    const ScanOptions& m_options;
    ColourTables m_tables;
    ColourTables m_againstTables;
    CogResult m_result;
};

RulesOutcome FrameScanner::Detect(const FrameData& frame, Circle stored, const ColourRules& rules,
                                  const ColourTables& tables)
{
    CountCog(frame, static_cast<std::uint8_t>(FrameWidth), static_cast<std::uint8_t>(FrameHeight), rules, tables,
             m_result);
    RulesOutcome outcome;
    outcome.cog = Circle{m_result.CogX, m_result.CogY, m_result.CogR};
    outcome.comparison = Compare(stored, outcome.cog, m_options.tolerance);
    outcome.failed = FailedChecksOf(m_result);
    outcome.reason = DescribeRejection(m_result);
    return outcome;
}

ScanRow FrameScanner::Scan(const FrameSource& source)
{
    ScanRow row;
    row.file = source.path;
    row.number = source.number;
    row.error = source.error;
    if (!row.Readable())
        return row;
    const LoadedFrame loaded = LoadFrameFile(source.path);
    if (!loaded.Ok()) {
        row.error = loaded.error;
        return row;
    }
    row.stored = StoredCircle(loaded.frame);
    RulesOutcome outcome = Detect(loaded.frame, row.stored, m_options.rules, m_tables);
    row.cog = outcome.cog;
    row.comparison = outcome.comparison;
    row.failed = outcome.failed;
    row.reason = std::move(outcome.reason);
    row.note = LengthNote(loaded);
    if (m_options.against)
        row.against = Detect(loaded.frame, row.stored, *m_options.against, m_againstTables);
    return row;
}

}  // namespace

ScanSummary ScanFrames(const std::vector<FrameSource>& sources, const ScanOptions& options, ScanSink& sink,
                       std::stop_token stop)
{
    ScanTally tally;
    const auto hand = [&tally, &sink](const ScanRow& row) {
        tally.Add(row);
        sink.Row(row);
    };
    const unsigned threads = WorkerCount(options.threads, sources.size());
    if (threads <= 1) {
        FrameScanner scanner(options);
        for (std::size_t index = 0; index < sources.size() && !stop.stop_requested(); ++index)
            hand(scanner.Scan(sources[index]));
        return tally.Summary();
    }
    const auto makeScan = [&options]() -> FrameScan {
        auto scanner = std::make_shared<FrameScanner>(options);
        return [scanner](const FrameSource& source) { return scanner->Scan(source); };
    };
    ScanPool pool(sources, makeScan, threads - 1, stop);
    for (std::size_t index = 0; index < sources.size() && !stop.stop_requested(); ++index) {
        const std::optional<ScanRow> row = pool.Next();
        if (!row)
            break;
        hand(*row);
    }
    return tally.Summary();
}
