#include "RecordingScan.h"

#include <utility>

#include "RowBatches.h"

namespace {

// Hands the rows on in batches.
class BatchingSink : public ScanSink {
public:
    BatchingSink(const BackgroundTask::Post& post, RowBatches::Deliver deliver) : m_batches(post, std::move(deliver)) {}

    void Row(std::size_t, const ScanRow& row) override { m_batches.Add(row); }

    void Flush() { m_batches.Flush(); }

private:
    RowBatches m_batches;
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
        emit RowsScanned(rows, m_done, total);
    };
    ScanOptions options;
    options.rules = rules;
    options.against = std::move(against);
    m_task.Start([this, sources = std::move(sources), options = std::move(options), deliver = std::move(deliver)](
                     std::stop_token stop, const BackgroundTask::Post& post) {
        BatchingSink sink(post, deliver);
        ScanFrames(sources, options, sink, stop);
        sink.Flush();
        if (!stop.stop_requested())
            post([this] { emit Finished(); });
    });
}

void RecordingScan::Stop()
{
    m_task.Stop();
}
