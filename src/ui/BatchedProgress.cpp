#include "BatchedProgress.h"

BatchedProgress::BatchedProgress(const BackgroundTask::Post& post, Show show) : m_post(post), m_show(std::move(show)) {}

void BatchedProgress::Update(std::size_t done, std::size_t total)
{
    m_latest->done.store(done, std::memory_order_relaxed);
    m_latest->total.store(total, std::memory_order_relaxed);
    if (m_latest->waiting.exchange(true))
        return;
    m_post([latest = m_latest, show = m_show] {
        latest->waiting.store(false);
        show(latest->done.load(std::memory_order_relaxed), latest->total.load(std::memory_order_relaxed));
    });
}
