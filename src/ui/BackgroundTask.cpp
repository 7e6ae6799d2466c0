#include "BackgroundTask.h"

#include <utility>

BackgroundTask::BackgroundTask(QObject* parent) : QObject(parent) {}

BackgroundTask::~BackgroundTask()
{
    Stop();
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
    m_thread =
        std::jthread([work = std::move(work), post = std::move(post)](std::stop_token stop) { work(stop, post); });
}

void BackgroundTask::Stop()
{
    ++m_generation;
    if (m_thread.joinable()) {
        m_thread.request_stop();
        m_thread.join();
    }
}
