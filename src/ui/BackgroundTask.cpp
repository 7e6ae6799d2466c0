#include "BackgroundTask.h"

#include <algorithm>
#include <utility>

BackgroundTask::BackgroundTask(QObject* parent) : QObject(parent) {}

BackgroundTask::~BackgroundTask()
{
    Stop();
    // Each jthread asks its work to stop and joins it as it goes.
    m_stopped.clear();
}

void BackgroundTask::Start(Work work)
{
    Stop();
    const std::uint64_t generation = m_generation;
    Post post = [this, generation](std::function<void()> step) {
        QMetaObject::invokeMethod(
            this,
            [this, generation, step = std::move(step)] {
                if (generation == m_generation)
                    step();
            },
            Qt::QueuedConnection);
    };
    auto ended = std::make_shared<std::atomic<bool>>(false);
    m_running.ended = ended;
    m_running.thread = std::jthread(
        [work = std::move(work), post = std::move(post), ended = std::move(ended)](std::stop_token stop) {
            work(stop, post);
            ended->store(true, std::memory_order_release);
        });
}

void BackgroundTask::Stop()
{
    ++m_generation;
    JoinEnded();
    if (!m_running.thread.joinable())
        return;
    m_running.thread.request_stop();
    m_stopped.push_back(std::move(m_running));
    m_running = {};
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
