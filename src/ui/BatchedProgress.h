#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>

#include "BackgroundTask.h"

// Progress counted by background work and shown on the window's thread: at
// most one showing waits in the event queue at a time, and it shows the
// latest count when it runs, so a fast worker cannot flood the window.
class BatchedProgress {
public:
    using Show = std::function<void(std::size_t done, std::size_t total)>;

    BatchedProgress(const BackgroundTask::Post& post, Show show);

    // From any of the work's threads: `done` of `total` steps so far.
    void Update(std::size_t done, std::size_t total);

private:
    struct Latest {
        std::atomic<std::size_t> done{0};
        std::atomic<std::size_t> total{0};
        std::atomic<bool> waiting{false};
    };
    const BackgroundTask::Post& m_post;
    Show m_show;
    std::shared_ptr<Latest> m_latest = std::make_shared<Latest>();
};
