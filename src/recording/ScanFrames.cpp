/*
 * Turns frame sources into rows, either on the calling thread or through a pool, and passes both
 * kinds through the same tally and sink. A scanner loads a file once and can judge it by two rule
 * sets. Only the calling thread touches the tally and the sink, so neither needs a lock here.
 */
#include "ScanFrames.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <utility>

#include "ScanPool.h"

namespace {

// Scans one frame at a time. Each thread has its own, so the detector's
// tables and counts are never shared between threads.
class FrameScanner {
public:
    // Without other rules the second judge is built from the main ones but not run. An empty
    // `against` compares unequal to the rules, so m_sameRules is then false.
    explicit FrameScanner(const ScanOptions& options)
        : m_judge(options.rules, options.tolerance),
          m_againstJudge(options.against.value_or(options.rules), options.tolerance),
          m_hasAgainst(options.against),
          m_sameRules(options.against == options.rules),
          m_keepFrames(options.keepFrames)
    {
    }

    ScanRow Scan(const FrameSource& source);

private:
    FrameJudge m_judge;
    FrameJudge m_againstJudge;
    bool m_hasAgainst;
    bool m_sameRules;  // the other rules are these: the detector's outcome is known
    bool m_keepFrames;
};

ScanRow FrameScanner::Scan(const FrameSource& source)
{
    ScanRow row;
    row.file = source.path;
    row.number = source.number;
    row.error = source.error;
    // A source that already carries an error becomes a row without a file being opened.
    if (!row.Readable())
        return row;
    JudgedFile judged = m_judge.JudgeFile(source.path);
    if (!judged.loaded.Ok()) {
        row.error = judged.loaded.error;
        return row;
    }
    // Has to precede the move of the reason below: with equal rules this copies the whole outcome,
    // and a later copy could find its reason emptied.
    if (m_hasAgainst)
        row.against = m_sameRules ? judged.outcome : m_againstJudge.Judge(judged.loaded.frame);
    row.stored = StoredCircle(judged.loaded.frame);
    row.cog = judged.outcome.cog;
    row.comparison = judged.outcome.comparison;
    row.failed = judged.outcome.failed;
    row.reason = std::move(judged.outcome.reason);
    row.note = LengthNote(judged.loaded);
    if (m_keepFrames)
        row.frame = std::make_shared<const FrameData>(judged.loaded.frame);
    return row;
}

}  // namespace

ScanSummary ScanFrames(const std::vector<FrameSource>& sources, const ScanOptions& options, ScanSink& sink,
                       std::stop_token stop)
{
    ScanTally tally;
    const auto hand = [&tally, &sink](std::size_t index, const ScanRow& row) {
        tally.Add(row);
        sink.Row(index, row);
    };
    const unsigned threads = WorkerCount(options.threads, sources.size());
    if (threads <= 1) {
        FrameScanner scanner(options);
        for (std::size_t index = 0; index < sources.size() && !stop.stop_requested(); ++index)
            hand(index, scanner.Scan(sources[index]));
        return tally.Summary();
    }
    const auto makeScan = [&options, &sources]() -> ScanPool<ScanRow>::Scan {
        // Made inside the lambda so that each call yields a separate scanner, which the returned
        // function keeps alive.
        auto scanner = std::make_shared<FrameScanner>(options);
        return [scanner, &sources](std::size_t index) { return scanner->Scan(sources[index]); };
    };
    // The count includes the calling thread, so 4 workers ask the pool for 3.
    ScanPool<ScanRow> pool(sources.size(), makeScan, threads - 1, stop);
    for (std::size_t index = 0; index < sources.size() && !stop.stop_requested(); ++index) {
        const std::optional<ScanRow> row = pool.Next();
        if (!row)
            break;
        // The index is counted here and not carried by the row, so it is right only while Next
        // gives the rows in source order.
        hand(index, *row);
    }
    return tally.Summary();
}
