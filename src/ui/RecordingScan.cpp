#include "RecordingScan.h"

#include <memory>
#include <mutex>
#include <utility>

#include "ReportCollector.h"

namespace {

// Collects rows on the scanning thread; the first row of an empty batch posts
// the batch's delivery, later rows join it until the window takes it. The
// other rules' outcomes are tallied on the way.
class BatchingSink : public ScanSink {
public:
    using Deliver = std::function<void(std::vector<ScanRow>)>;

    BatchingSink(const BackgroundTask::Post& post, Deliver deliver) : m_post(post), m_deliver(std::move(deliver)) {}

    void Row(const ScanRow& row) override
    {
        m_against.Add(AgainstRow(row));
        const std::lock_guard lock(m_state->mutex);
        m_state->rows.push_back(row);
        if (m_state->rows.size() > 1)
            return;
        m_post([state = m_state, deliver = m_deliver] {
            std::vector<ScanRow> rows;
            {
                const std::lock_guard taking(state->mutex);
                rows.swap(state->rows);
            }
            deliver(std::move(rows));
        });
    }

    ScanSummary AgainstSummary() const { return m_against.Summary(); }

private:
    struct State {
        std::mutex mutex;
        std::vector<ScanRow> rows;
    };
    const BackgroundTask::Post& m_post;
    Deliver m_deliver;
    std::shared_ptr<State> m_state = std::make_shared<State>();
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
        emit RowsScanned(rows, m_done, total);
    };
    ScanOptions options;
    options.rules = rules;
    options.against = std::move(against);
    m_task.Start([this, sources = std::move(sources), options = std::move(options), deliver = std::move(deliver)](
                     std::stop_token stop, const BackgroundTask::Post& post) {
        BatchingSink sink(post, deliver);
        const ScanSummary summary = ScanFrames(sources, options, sink, stop);
        if (!stop.stop_requested())
            post([this, summary, against = sink.AgainstSummary()] { emit Finished(summary, against); });
    });
}

void RecordingScan::Stop()
{
    m_task.Stop();
}
