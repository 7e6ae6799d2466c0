#include "BackgroundTask.h"

#include <QTimer>

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <utility>

#include "FailureReason.h"

namespace {

// What a failure is told as when even its words cannot be made.
const QString OutOfMemory = QStringLiteral("out of memory");

// How often a task looks for a failure that could not be posted.
constexpr int WatchIntervalMs = 250;

// Work of every task started and not yet ended, which the program's end
// waits for. Made once and never destroyed: work left running past that wait
// must not meet a destroyed mutex while the process ends.
struct RunningWork {
    std::mutex mutex;
    std::condition_variable ended;
    std::size_t count = 0;

    void Add()
    {
        const std::lock_guard lock(mutex);
        ++count;
    }
    void Remove()
    {
        const std::lock_guard lock(mutex);
        --count;
        ended.notify_all();
    }
};

RunningWork& AllWork()
{
    static auto* const work = new RunningWork;
    return *work;
}

}  // namespace

// Where work posts to: the task while it lives. The task's end empties it
// under the lock, so a post never reaches a task that is being destroyed.
struct BackgroundTask::Mailbox {
    std::mutex mutex;
    BackgroundTask* task = nullptr;
    // The generation whose failure could not be posted, plus one; 0 for none.
    // Set without allocating, read by the task's watch.
    std::atomic<std::uint64_t> unpostedFailure{0};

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

    // Called inside a handler of the work's exception. Telling it needs
    // memory (its words, the queued call); when that fails too, the failure
    // is left where the watch finds it, so it never reaches std::terminate.
    void FailCurrent(std::uint64_t generation) noexcept
    {
        try {
            const QString reason = QString::fromStdString(FailureReason(std::current_exception()));
            const std::lock_guard lock(mutex);
            if (task != nullptr)
                task->FailLater(generation, reason);
        } catch (...) {
            unpostedFailure.store(generation + 1, std::memory_order_release);
        }
    }
};

BackgroundTask::BackgroundTask(QObject* parent, ThreadStarter start)
    : QObject(parent), m_start(std::move(start)), m_mailbox(std::make_shared<Mailbox>()), m_watch(new QTimer(this))
{
    m_mailbox->task = this;
    m_watch->setInterval(WatchIntervalMs);
    connect(m_watch, &QTimer::timeout, this, &BackgroundTask::Watch_Timeout);
}

BackgroundTask::~BackgroundTask()
{
    Stop();
    {
        const std::lock_guard lock(m_mailbox->mutex);
        m_mailbox->task = nullptr;
    }
    // Work still running holds only what it was given and the mailbox, now
    // empty: it ends on its own, and the program's end waits for it a while.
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
            mailbox->FailCurrent(generation);
        }
        ended->store(true, std::memory_order_release);
        AllWork().Remove();
    };
    AllWork().Add();
    try {
        run.thread = m_start(std::move(body));
    } catch (...) {
        AllWork().Remove();
        FailLater(generation, QString::fromStdString(FailureReason(std::current_exception())));
        return;
    }
    m_running = std::move(run);
    m_watch->start();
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

// Work marks its failure before it marks its end, so once every run is seen
// ended, a failure that could not be posted is seen too.
void BackgroundTask::Watch_Timeout()
{
    JoinEnded();
    const bool idle = Unfinished() == 0;
    const std::uint64_t unposted = m_mailbox->unpostedFailure.exchange(0, std::memory_order_acquire);
    if (unposted == m_generation + 1)
        Q_EMIT Failed(OutOfMemory);
    if (idle)
        m_watch->stop();
}

// Joining work that has ended takes no time; the rest is left to end.
void BackgroundTask::JoinEnded()
{
    std::erase_if(m_stopped, [](const Run& run) { return run.ended->load(std::memory_order_acquire); });
}

std::size_t BackgroundTask::Unfinished() const
{
    const auto running = static_cast<std::size_t>(
        m_running.thread.joinable() && !m_running.ended->load(std::memory_order_acquire) ? 1 : 0);
    return running + static_cast<std::size_t>(std::count_if(m_stopped.begin(), m_stopped.end(), [](const Run& run) {
               return !run.ended->load(std::memory_order_acquire);
           }));
}

bool BackgroundTask::WaitForAllWork(std::chrono::milliseconds bound)
{
    RunningWork& work = AllWork();
    std::unique_lock lock(work.mutex);
    return work.ended.wait_for(lock, bound, [&work] { return work.count == 0; });
}
