#include "BackgroundTask.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <utility>

#include "FailureReason.h"

// Where work posts to: the task while it lives. The task's end empties it
// under the lock, so a post never reaches a task that is being destroyed.
struct BackgroundTask::Mailbox {
    std::mutex mutex;
    BackgroundTask* task = nullptr;

    // Queues `step` on the task's thread, to run if `generation` is still the latest.
    void Deliver(std::uint64_t generation, std::function<void()> step)
    {
        const std::lock_guard lock(mutex);
        if (task == nullptr)
            return;
        QMetaObject::invokeMethod(
            task,
            [target = task, generation, step = std::move(step)] {
                if (generation == target->m_generation)
                    step();
            },
            Qt::QueuedConnection);
    }

    void Fail(std::uint64_t generation, const QString& reason)
    {
        const std::lock_guard lock(mutex);
        if (task != nullptr)
            task->FailLater(generation, reason);
    }
};

BackgroundTask::BackgroundTask(QObject* parent, ThreadStarter start)
    : QObject(parent), m_start(std::move(start)), m_mailbox(std::make_shared<Mailbox>())
{
    m_mailbox->task = this;
}

BackgroundTask::~BackgroundTask()
{
    Stop();
    {
        const std::lock_guard lock(m_mailbox->mutex);
        m_mailbox->task = nullptr;
    }
    // Work still running holds only what it was given and the mailbox, now
    // empty: it ends on its own.
    for (Run& run : m_stopped) {
        if (run.thread.joinable())
            run.thread.detach();
    }
}

void BackgroundTask::Start(Work work)
{
    Stop();
    const std::uint64_t generation = m_generation;
    Post post = [mailbox = m_mailbox, generation](std::function<void()> step) {
        mailbox->Deliver(generation, std::move(step));
    };
    Run run;
    run.ended = std::make_shared<std::atomic<bool>>(false);
    auto body = [work = std::move(work), post = std::move(post), mailbox = m_mailbox, generation,
                 ended = run.ended, stop = run.stop.get_token()] {
        try {
            work(stop, post);
        } catch (...) {
            mailbox->Fail(generation, QString::fromStdString(FailureReason(std::current_exception())));
        }
        ended->store(true, std::memory_order_release);
    };
    try {
        run.thread = m_start(std::move(body));
    } catch (...) {
        FailLater(generation, QString::fromStdString(FailureReason(std::current_exception())));
        return;
    }
    m_running = std::move(run);
}

void BackgroundTask::Stop()
{
    ++m_generation;
    JoinEnded();
    if (!m_running.thread.joinable())
        return;
    m_running.stop.request_stop();
    m_stopped.push_back(std::move(m_running));
    m_running = {};
}

// Emitted through the event queue, so a failure always comes after what the
// work posted before it, and never inside Start.
void BackgroundTask::FailLater(std::uint64_t generation, const QString& reason)
{
    QMetaObject::invokeMethod(
        this,
        [this, generation, reason] {
            if (generation == m_generation)
                Q_EMIT Failed(reason);
        },
        Qt::QueuedConnection);
}

// Joining work that has ended takes no time; the rest is left to end.
void BackgroundTask::JoinEnded()
{
    std::erase_if(m_stopped, [](const Run& run) { return run.ended->load(std::memory_order_acquire); });
}

std::size_t BackgroundTask::Unfinished() const
{
    const auto running = static_cast<std::size_t>(m_running.thread.joinable() ? 1 : 0);
    return running + static_cast<std::size_t>(std::count_if(m_stopped.begin(), m_stopped.end(), [](const Run& run) {
               return !run.ended->load(std::memory_order_acquire);
           }));
}
