#include "ScanPool.h"

#include <utility>

namespace {

// Rows each thread may finish ahead of the one the caller hands on next:
// enough to keep every thread busy while the sink writes, and a bound on the
// rows held whatever the number of frames.
constexpr std::size_t RowsAheadPerThread = 8;

}  // namespace

ScanPool::ScanPool(const std::vector<FrameSource>& sources, const std::function<FrameScan()>& makeScan,
                   unsigned helpers, std::stop_token stop, const ThreadStarter& start)
    : m_sources(sources),
      m_window(RowsAheadPerThread * (helpers + 1)),
      m_callerScan(makeScan()),
      m_slots(m_window),
      m_helpers("scan", std::move(stop), start)
{
    for (unsigned helper = 0; helper < helpers; ++helper)
        m_helpers.Start([this, scan = makeScan()] { Work(scan); });
}

bool ScanPool::ScanInto(std::unique_lock<std::mutex>& lock, const FrameScan& scan, std::size_t index)
{
    lock.unlock();
    ScanRow row = scan(m_sources[index]);
    lock.lock();
    m_slots[index % m_window] = std::move(row);
    return index == m_handed;
}

void ScanPool::Work(const FrameScan& scan)
{
    const std::stop_token cancelled = m_helpers.Stopped();
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_slotFree.wait(lock, cancelled, [this] { return m_taken >= m_sources.size() || CanTake(); });
        if (cancelled.stop_requested() || m_taken >= m_sources.size())
            return;
        const bool awaited = ScanInto(lock, scan, m_taken++);
        if (awaited && m_callerWaits)
            m_rowReady.notify_one();
    }
}

std::optional<ScanRow> ScanPool::Next()
{
    const std::stop_token cancelled = m_helpers.Stopped();
    std::unique_lock lock(m_mutex);
    std::optional<ScanRow>& slot = m_slots[m_handed % m_window];
    while (!slot.has_value()) {
        // A helper's failure is kept before the stop it requests, so a
        // stopped pool is told apart from a failed one here.
        m_helpers.ThrowFailure();
        if (cancelled.stop_requested())
            return std::nullopt;
        if (CanTake()) {
            ScanInto(lock, m_callerScan, m_taken++);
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
