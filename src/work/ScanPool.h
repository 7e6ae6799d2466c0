#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <stop_token>
#include <utility>
#include <vector>

#include "HelperThreads.h"

// Items 0..count-1 scanned into rows over threads: the caller and `helpers`
// worker threads. Each takes the next item, at most a window ahead of the row
// the caller hands on next, and leaves its row in that item's slot of a ring;
// the caller takes rows out in item order, and scans items itself while the
// row it needs is not ready, so it seldom sleeps and is seldom woken. The
// rows held stay under the window whatever the number of items.
// A failure ends the scan rather than the process, as HelperThreads has
// every pool fail: when a helper cannot be started, the ones started are
// stopped and joined and the constructor throws ThreadStartError; when a scan
// throws on any thread (std::bad_alloc, say), the helpers stop and Next
// throws that exception on the caller's thread.
template <class Row>
class ScanPool {
public:
    // Scans one item into its row. Each thread has its own.
    using Scan = std::function<Row(std::size_t item)>;

    ScanPool(std::size_t count, const std::function<Scan()>& makeScan, unsigned helpers, std::stop_token stop,
             const ThreadStarter& start = StartThread)
        : m_count(count),
          m_window(RowsAheadPerThread * (helpers + 1)),
          m_callerScan(makeScan()),
          m_slots(m_window),
          m_helpers("scan", std::move(stop), start)
    {
        for (unsigned helper = 0; helper < helpers; ++helper)
            m_helpers.Start([this, scan = makeScan()] { Work(scan); });
    }

    ScanPool(const ScanPool&) = delete;
    ScanPool& operator=(const ScanPool&) = delete;

    // The row of the next item in order; none once the scan is stopped.
    std::optional<Row> Next()
    {
        const std::stop_token cancelled = m_helpers.Stopped();
        std::unique_lock lock(m_mutex);
        std::optional<Row>& slot = m_slots[m_handed % m_window];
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
        std::optional<Row> row = std::move(slot);
        slot.reset();
        ++m_handed;
        // Helpers wait only while the window is full, that is until now.
        const bool windowWasFull = m_taken + 1 == m_handed + m_window;
        lock.unlock();
        if (windowWasFull)
            m_slotFree.notify_all();
        return row;
    }

private:
    // Rows each thread may finish ahead of the one the caller hands on next:
    // enough to keep every thread busy while the caller's sink writes, and a
    // bound on the rows held whatever the number of items.
    static constexpr std::size_t RowsAheadPerThread = 8;

    void Work(const Scan& scan)
    {
        const std::stop_token cancelled = m_helpers.Stopped();
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_slotFree.wait(lock, cancelled, [this] { return m_taken >= m_count || CanTake(); });
            if (cancelled.stop_requested() || m_taken >= m_count)
                return;
            const bool awaited = ScanInto(lock, scan, m_taken++);
            if (awaited && m_callerWaits)
                m_rowReady.notify_one();
        }
    }

    bool CanTake() const { return m_taken < m_count && m_taken < m_handed + m_window; }

    // Scans item `index` outside the lock and stores its row; true when it is
    // the row the caller needs next.
    bool ScanInto(std::unique_lock<std::mutex>& lock, const Scan& scan, std::size_t index)
    {
        lock.unlock();
        Row row = scan(index);
        lock.lock();
        m_slots[index % m_window] = std::move(row);
        return index == m_handed;
    }

    const std::size_t m_count;
    const std::size_t m_window;
    Scan m_callerScan;
    std::mutex m_mutex;
    std::condition_variable_any m_rowReady;
    std::condition_variable_any m_slotFree;
    std::vector<std::optional<Row>> m_slots;
    std::size_t m_taken = 0;   // items taken for scanning
    std::size_t m_handed = 0;  // rows handed to the caller
    bool m_callerWaits = false;
    // Last, so the threads start once the rest is ready and are joined first.
    HelperThreads m_helpers;
};
