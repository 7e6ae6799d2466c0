#include "ScanFrames.h"

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include "CogResult.h"
#include "FrameLoad.h"

namespace {

// Rows each thread may finish ahead of the one the caller hands on next:
// enough to keep every thread busy while the sink writes, and a bound on the
// rows held whatever the number of frames.
constexpr std::size_t RowsAheadPerThread = 8;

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

// Passes a stop request of the caller on to the pool's own.
struct ForwardStop {
    std::stop_source* target;
    void operator()() const { target->request_stop(); }
};

// Frames shared out over threads: the caller and `helpers` worker threads.
// Each takes the next frame index, at most a window ahead of the row the
// caller hands on next, and leaves its row in that index's slot of a ring;
// the caller takes rows out in index order, and scans frames itself while the
// row it needs is not ready, so it seldom sleeps and is seldom woken.
class ScanPool {
public:
    ScanPool(const std::vector<FrameSource>& sources, const ScanOptions& options, unsigned helpers,
             std::stop_token stop);
    ~ScanPool() { m_cancel.request_stop(); }

    ScanPool(const ScanPool&) = delete;
    ScanPool& operator=(const ScanPool&) = delete;

    // The row of the next frame in order; none once the scan is stopped.
    std::optional<ScanRow> Next();

private:
    void Work();
    bool CanTake() const { return m_taken < m_sources.size() && m_taken < m_handed + m_window; }
    // Scans frame `index` outside the lock and stores its row; true when it
    // is the row the caller needs next.
    bool ScanInto(std::unique_lock<std::mutex>& lock, FrameScanner& scanner, std::size_t index);

    const std::vector<FrameSource>& m_sources;
    const ScanOptions& m_options;
    const std::size_t m_window;
    FrameScanner m_callerScanner;
    std::stop_source m_cancel;
    std::stop_callback<ForwardStop> m_forward;
    std::mutex m_mutex;
    std::condition_variable_any m_rowReady;
    std::condition_variable_any m_slotFree;
    std::vector<std::optional<ScanRow>> m_slots;
    std::size_t m_taken = 0;   // frames taken for scanning
    std::size_t m_handed = 0;  // rows handed to the caller
    bool m_callerWaits = false;
    // Last, so the threads start once the rest is ready and are joined first.
    std::vector<std::jthread> m_helpers;
};

ScanPool::ScanPool(const std::vector<FrameSource>& sources, const ScanOptions& options, unsigned helpers,
                   std::stop_token stop)
    : m_sources(sources),
      m_options(options),
      m_window(RowsAheadPerThread * (helpers + 1)),
      m_callerScanner(options),
      m_forward(stop, ForwardStop{&m_cancel}),
      m_slots(m_window)
{
    m_helpers.reserve(helpers);
    for (unsigned helper = 0; helper < helpers; ++helper)
        m_helpers.emplace_back([this] { Work(); });
}

bool ScanPool::ScanInto(std::unique_lock<std::mutex>& lock, FrameScanner& scanner, std::size_t index)
{
    lock.unlock();
    ScanRow row = scanner.Scan(m_sources[index]);
    lock.lock();
    m_slots[index % m_window] = std::move(row);
    return index == m_handed;
}

void ScanPool::Work()
{
    FrameScanner scanner(m_options);
    const std::stop_token cancelled = m_cancel.get_token();
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_slotFree.wait(lock, cancelled, [this] { return m_taken >= m_sources.size() || CanTake(); });
        if (cancelled.stop_requested() || m_taken >= m_sources.size())
            return;
        const bool awaited = ScanInto(lock, scanner, m_taken++);
        if (awaited && m_callerWaits)
            m_rowReady.notify_one();
    }
}

std::optional<ScanRow> ScanPool::Next()
{
    const std::stop_token cancelled = m_cancel.get_token();
    std::unique_lock lock(m_mutex);
    std::optional<ScanRow>& slot = m_slots[m_handed % m_window];
    while (!slot.has_value()) {
        if (cancelled.stop_requested())
            return std::nullopt;
        if (CanTake()) {
            ScanInto(lock, m_callerScanner, m_taken++);
            continue;
        }
        m_callerWaits = true;
        m_rowReady.wait(lock, cancelled, [&slot] { return slot.has_value(); });
        m_callerWaits = false;
    }
    std::optional<ScanRow> row = std::move(slot);
    slot.reset();
    ++m_handed;
    // Helpers wait only while the window is full, that is until now.
    const bool windowWasFull = m_taken + 1 == m_handed + m_window;
    lock.unlock();
    if (windowWasFull)
        m_slotFree.notify_all();
    return row;
}

// The threads to scan with: as asked, 0 for one per core, never more than frames.
unsigned ThreadCount(unsigned threads, std::size_t frames)
{
    const unsigned wanted = threads != 0 ? threads : std::max(1U, std::thread::hardware_concurrency());
    return static_cast<unsigned>(std::min<std::size_t>(wanted, frames));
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
    const unsigned threads = ThreadCount(options.threads, sources.size());
    if (threads <= 1) {
        FrameScanner scanner(options);
        for (std::size_t index = 0; index < sources.size() && !stop.stop_requested(); ++index)
            hand(scanner.Scan(sources[index]));
        return tally.Summary();
    }
    ScanPool pool(sources, options, threads - 1, stop);
    for (std::size_t index = 0; index < sources.size() && !stop.stop_requested(); ++index) {
        const std::optional<ScanRow> row = pool.Next();
        if (!row)
            break;
        hand(*row);
    }
    return tally.Summary();
}
