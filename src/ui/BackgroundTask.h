#pragma once

#include <cstdint>
#include <functional>
#include <stop_token>
#include <thread>

#include <QObject>

// Runs one piece of work at a time on a thread of its own and hands its
// results back to the window's thread through the event queue. Starting
// again stops the running work first; a result posted by stopped work is
// dropped, so the window only ever sees the latest run.
class BackgroundTask : public QObject {
    Q_OBJECT

public:
    // Queues `step` to run on the thread that owns the task.
    using Post = std::function<void(std::function<void()> step)>;
    using Work = std::function<void(std::stop_token stop, const Post& post)>;

    explicit BackgroundTask(QObject* parent = nullptr);
    ~BackgroundTask() override;

    // Stops the running work, waits for it, and starts `work`.
    void Start(Work work);
    // Asks the running work to stop, waits for it and drops what it posted.
    void Stop();

private:
    std::jthread m_thread;
    std::uint64_t m_generation = 0;  // read and written on the owning thread only
};
