#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <stop_token>
#include <thread>
#include <vector>

#include <QObject>

// Runs one piece of work at a time on a thread of its own and hands its
// results back to the window's thread through the event queue. Starting
// again stops the running work first; a result posted by stopped work is
// dropped, so the window only ever sees the latest run. Stopping never waits:
// stopped work finishes on its own thread (a read in progress may take a
// while on a slow disk) and is joined once it has ended, or when the task goes.
class BackgroundTask : public QObject {
    Q_OBJECT

public:
    // Queues `step` to run on the thread that owns the task.
    using Post = std::function<void(std::function<void()> step)>;
    using Work = std::function<void(std::stop_token stop, const Post& post)>;

    explicit BackgroundTask(QObject* parent = nullptr);
    // Asks every piece of work to stop and waits for each: what they post
    // would reach a task that is gone.
    ~BackgroundTask() override;

    // Stops the running work without waiting for it, and starts `work`.
    void Start(Work work);
    // Asks the running work to stop and drops what it posts; returns at once.
    void Stop();
    // Work started and not yet ended, the running one and any stopped ones.
    std::size_t Unfinished() const;

private:
    struct Run {
        std::jthread thread;
        std::shared_ptr<std::atomic<bool>> ended;
    };
    void JoinEnded();

    Run m_running;
    std::vector<Run> m_stopped;      // asked to stop, perhaps still reading
    std::uint64_t m_generation = 0;  // read and written on the owning thread only
};
