#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <stop_token>
#include <thread>
#include <vector>

#include <QObject>
#include <QString>

#include "ThreadStarter.h"

class QTimer;

// Runs one piece of work at a time on a thread of its own and hands its
// results back to the window's thread through the event queue. Starting
// again stops the running work first; a result posted by stopped work is
// dropped, so the window only ever sees the latest run. Stopping never waits:
// stopped work finishes on its own thread (a read in progress may take a
// while on a slow disk) and is joined once it has ended. Work that throws, or
// whose thread cannot start, ends in Failed rather than in std::terminate,
// even when telling why runs out of memory too.
class BackgroundTask : public QObject {
    Q_OBJECT

public:
    // Queues `step` to run on the thread that owns the task. It never runs
    // once the task is gone or the work stopped.
    using Post = std::function<void(std::function<void()> step)>;
    // The work may outlive its task: it reaches its starter only through
    // `post`, never touching the starter's members on its own thread.
    using Work = std::function<void(std::stop_token stop, const Post& post)>;

    explicit BackgroundTask(QObject* parent = nullptr, ThreadStarter start = StartThread);
    // Asks every piece of work to stop and leaves it to end on its own:
    // nothing it posts from then on arrives, and the window never waits.
    ~BackgroundTask() override;

    // Stops the running work without waiting for it, and starts `work`.
    void Start(Work work);
    // Asks the running work to stop and drops what it posts; returns at once.
    void Stop();
    // Work started and not yet ended, the running one and any stopped ones.
    std::size_t Unfinished() const;

    // Waits at most `bound` for the work of every task to end, stopped work
    // included; true when none runs any more. For the program's end only.
    static bool WaitForAllWork(std::chrono::milliseconds bound);

Q_SIGNALS:
    // The latest work threw, or its thread could not start: `reason` says
    // why ("out of memory"). Emitted on the owning thread, after what the
    // work posted before it.
    void Failed(const QString& reason);

private:
    struct Mailbox;
    struct Run {
        std::stop_source stop;
        std::jthread thread;
        std::shared_ptr<std::atomic<bool>> ended;
    };
    void JoinEnded();
    void FailLater(std::uint64_t generation, const QString& reason);
    void Watch_Timeout();

    ThreadStarter m_start;
    std::shared_ptr<Mailbox> m_mailbox;
    Run m_running;
    std::vector<Run> m_stopped;      // asked to stop, perhaps still reading
    std::uint64_t m_generation = 0;  // read and written on the owning thread only
    // Looks now and then, while work runs, for a failure that could not be
    // posted for want of memory.
    QTimer* m_watch = nullptr;
};
