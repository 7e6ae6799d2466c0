#include "RecordingScan.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <utility>

#include "ReportCollector.h"

namespace {

// The window takes rows at most this often: each delivery repaints the list,
// the timeline and the progress, which costs the window far more than the
// rows themselves.
constexpr std::chrono::milliseconds DeliveryInterval(40);

// Collects rows on the scanning thread. A row posts the batch's delivery
// when none is waiting and the last went a DeliveryInterval ago; later rows
// join the batch until the window takes it. The outcomes of the rules run
// beside, if any, are tallied on the way.
class BatchingSink : public ScanSink {
public:
    using Deliver = std::function<void(std::vector<ScanRow>)>;

    BatchingSink(const BackgroundTask::Post& post, Deliver deliver) : m_post(post), m_deliver(std::move(deliver)) {}

    void Row(std::size_t, const ScanRow& row) override
    {
        if (row.against)
            m_against.Add(AgainstRow(row));
        const std::lock_guard lock(m_state->mutex);
        m_state->rows.push_back(row);
        const auto now = std::chrono::steady_clock::now();
        if (!m_state->waiting && now - m_lastPost >= DeliveryInterval)
            PostDelivery(now);
    }

    // The rows not yet on their way, after the last one.
    void Flush()
    {
        const std::lock_guard lock(m_state->mutex);
        if (!m_state->waiting && !m_state->rows.empty())
            PostDelivery(std::chrono::steady_clock::now());
    }

    ScanSummary AgainstSummary() const { return m_against.Summary(); }

private:
    struct State {
        std::mutex mutex;
        std::vector<ScanRow> rows;
        bool waiting = false;  // a delivery is in the window's queue
    };

    // Under the state's lock.
    void PostDelivery(std::chrono::steady_clock::time_point now)
    {
        m_state->waiting = true;
        m_lastPost = now;
        m_post([state = m_state, deliver = m_deliver] {
            std::vector<ScanRow> rows;
            {
                const std::lock_guard taking(state->mutex);
                rows.swap(state->rows);
                state->waiting = false;
            }
            deliver(std::move(rows));
        });
    }

    const BackgroundTask::Post& m_post;
    Deliver m_deliver;
    std::shared_ptr<State> m_state = std::make_shared<State>();
    std::chrono::steady_clock::time_point m_lastPost;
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
        sink.Flush();
        const ScanSummary beside = options.against ? sink.AgainstSummary() : summary;
        if (!stop.stop_requested())
            post([this, summary, beside] { emit Finished(summary, beside); });
    });
}

void RecordingScan::Stop()
{
    m_task.Stop();
}
