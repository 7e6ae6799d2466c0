#pragma once

#include <chrono>
#include <cstddef>
#include <functional>

#include "Coalescer.h"

// Progress counted by background work and shown on the window's thread: at
// most one showing waits in the event queue at a time, and it shows the
// latest count when it runs (see Coalescer), so a fast worker cannot flood
// the window and the final count is never lost.
class BatchedProgress {
public:
    using Show = std::function<void(std::size_t done, std::size_t total)>;

    BatchedProgress(const BackgroundTask::Post& post, Show show)
        : m_latest(post, [show = std::move(show)](Count count) { show(count.done, count.total); },
                   std::chrono::milliseconds(0))
    {
    }

    // From any of the work's threads: `done` of `total` steps so far.
    void Update(std::size_t done, std::size_t total)
    {
        m_latest.Add([done, total](Count& latest) { latest = {done, total}; });
    }

private:
    struct Count {
        std::size_t done = 0;
        std::size_t total = 0;
    };
    Coalescer<Count> m_latest;
};
