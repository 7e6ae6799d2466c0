#include "BatchedProgress.h"

BatchedProgress::BatchedProgress(const BackgroundTask::Post& post, Show show) : m_post(post), m_show(std::move(show)) {}

void BatchedProgress::Update(std::size_t done, std::size_t total)
{
    m_latest->done.store(done, std::memory_order_relaxed);
    m_latest->total.store(total, std::memory_order_relaxed);
    if (m_latest->waiting.exchange(true, std::memory_order_acq_rel))
        return;
    m_post([latest = m_latest, show = m_show] {
        // Taking the flag back reads the last worker's exchange, and with it
        // every count stored before: the final count is never lost, and a
        // count stored after this either shows here or posts anew.
        latest->waiting.exchange(false, std::memory_order_acq_rel);
        show(latest->done.load(std::memory_order_relaxed), latest->total.load(std::memory_order_relaxed));
    });
}
