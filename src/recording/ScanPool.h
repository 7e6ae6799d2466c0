#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <stop_token>
#include <vector>

#include "FrameList.h"
#include "HelperThreads.h"
#include "ScanFrames.h"

// Scans one frame into its row. Each thread has its own.
using FrameScan = std::function<ScanRow(const FrameSource&)>;

// Frames shared out over threads: the caller and `helpers` worker threads.
// Each takes the next frame index, at most a window ahead of the row the
// caller hands on next, and leaves its row in that index's slot of a ring;
// the caller takes rows out in index order, and scans frames itself while the
// row it needs is not ready, so it seldom sleeps and is seldom woken.
// A failure ends the scan rather than the process, as HelperThreads has
// every pool fail: when a helper cannot be started, the ones started are
// stopped and joined and the constructor throws ThreadStartError; when a scan
// throws on any thread (std::bad_alloc, say), the helpers stop and Next
// throws that exception on the caller's thread.
class ScanPool {
public:
    ScanPool(const std::vector<FrameSource>& sources, const std::function<FrameScan()>& makeScan, unsigned helpers,
             std::stop_token stop, const ThreadStarter& start = StartThread);

    ScanPool(const ScanPool&) = delete;
    ScanPool& operator=(const ScanPool&) = delete;

    // The row of the next frame in order; none once the scan is stopped.
    std::optional<ScanRow> Next();

private:
    void Work(const FrameScan& scan);
    bool CanTake() const { return m_taken < m_sources.size() && m_taken < m_handed + m_window; }
    // Scans frame `index` outside the lock and stores its row; true when it
    // is the row the caller needs next.
    bool ScanInto(std::unique_lock<std::mutex>& lock, const FrameScan& scan, std::size_t index);

    const std::vector<FrameSource>& m_sources;
    const std::size_t m_window;
    FrameScan m_callerScan;
    std::mutex m_mutex;
    std::condition_variable_any m_rowReady;
    std::condition_variable_any m_slotFree;
    std::vector<std::optional<ScanRow>> m_slots;
    std::size_t m_taken = 0;   // frames taken for scanning
    std::size_t m_handed = 0;  // rows handed to the caller
    bool m_callerWaits = false;
    // Last, so the threads start once the rest is ready and are joined first.
    HelperThreads m_helpers;
};
