#include "RecordingScan.h"

#include <utility>

#include "AgainstRow.h"
#include "RowBatches.h"

namespace {

// Hands the rows on in batches, tallying on the way the outcomes of the rules
// run beside, if any. The end of the scan carries its own summaries: its last
// batch may still wait for its turn (RowBatches) when the end arrives, so the
// list's counts can be short at that moment.
class BatchingSink : public ScanSink {
public:
    BatchingSink(const BackgroundTask::Post& post, RowBatches::Deliver deliver) : m_batches(post, std::move(deliver)) {}

    void Row(std::size_t, const ScanRow& row) override
    {
        if (row.against)
            m_against.Add(AgainstRow(row));
        m_batches.Add(row);
    }

    void Flush() { m_batches.Flush(); }

    ScanSummary AgainstSummary() const { return m_against.Summary(); }

private:
    RowBatches m_batches;
    ScanTally m_against;
};

}  // namespace

RecordingScan::RecordingScan(QObject* parent) : QObject(parent)
{
    connect(&m_task, &BackgroundTask::Failed, this, &RecordingScan::Failed);
}

void RecordingScan::Start(std::vector<FrameSource> sources, const ColourRules& rules,
                          std::optional<ColourRules> against)
{
    m_done = 0;
    const std::size_t total = sources.size();
    auto deliver = [this, total](std::vector<ScanRow> rows) {
        m_done += rows.size();
        Q_EMIT RowsScanned(rows, m_done, total);
    };
    ScanOptions options;
    options.rules = rules;
    options.against = std::move(against);
    m_task.Start([this, sources = std::move(sources), options = std::move(options), deliver = std::move(deliver)](
                     std::stop_token stop, const BackgroundTask::Post& post) {
        BatchingSink sink(post, deliver);
        const ScanSummary summary = ScanFrames(sources, options, sink, stop);
        sink.Flush();
        const ScanSummary beside = options.against ? sink.AgainstSummary() : summary;
        if (!stop.stop_requested())
            post([this, summary, beside] { Q_EMIT Finished(summary, beside); });
    });
}

void RecordingScan::Stop()
{
    m_task.Stop();
}
