#include "RecordingScan.h"

#include <memory>
#include <mutex>
#include <utility>

namespace {

// Collects rows on the scanning thread; the first row of an empty batch posts
// the batch's delivery, later rows join it until the window takes it.
class BatchingSink : public ScanSink {
public:
    using Deliver = std::function<void(std::vector<ScanRow>)>;

    BatchingSink(const BackgroundTask::Post& post, Deliver deliver) : m_post(post), m_deliver(std::move(deliver)) {}

    void Row(std::size_t, const ScanRow& row) override
    {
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

private:
    struct State {
        std::mutex mutex;
        std::vector<ScanRow> rows;
    };
    const BackgroundTask::Post& m_post;
    Deliver m_deliver;
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

}  // namespace

RecordingScan::RecordingScan(QObject* parent) : QObject(parent) {}

void RecordingScan::Start(std::vector<FrameSource> sources, ScanOptions options)
{
    m_done = 0;
    const std::size_t total = sources.size();
    auto deliver = [this, total](std::vector<ScanRow> rows) {
        m_done += rows.size();
        emit RowsScanned(rows, m_done, total);
    };
    m_task.Start([this, sources = std::move(sources), options = std::move(options), deliver = std::move(deliver)](
                     std::stop_token stop, const BackgroundTask::Post& post) {
        BatchingSink sink(post, deliver);
        const ScanSummary summary = ScanFrames(sources, options, sink, stop);
        if (!stop.stop_requested())
            post([this, summary] { emit Finished(summary); });
    });
}

void RecordingScan::Stop()
{
    m_task.Stop();
}
