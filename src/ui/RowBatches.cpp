#include "RowBatches.h"

#include <QTimer>

#include <utility>

namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

RowBatches::RowBatches(const BackgroundTask::Post& post, Deliver deliver, std::chrono::milliseconds interval)
    : m_post(post), m_deliver(std::move(deliver))
{
    m_state->interval = interval;
}

void RowBatches::Add(const ScanRow& row)
{
    const std::lock_guard lock(m_state->mutex);
    m_state->rows.push_back(row);
    if (!m_state->waiting)
        PostDelivery();
}

void RowBatches::Flush()
{
    const std::lock_guard lock(m_state->mutex);
    if (!m_state->waiting && !m_state->rows.empty())
        PostDelivery();
}

void RowBatches::PostDelivery()
{
    m_state->waiting = true;
    m_post([state = m_state, post = m_post, deliver = m_deliver] { TakeWhenDue(state, post, deliver); });
}

// On the window's thread. A batch that came too soon after the last one
// waits for its time on a timer, gathering rows, and goes through the work's
// post again: rows of stopped work are dropped even after the wait.
void RowBatches::TakeWhenDue(const std::shared_ptr<State>& state, const BackgroundTask::Post& post,
                             const Deliver& deliver)
{
    const Clock::time_point now = Clock::now();
    const Clock::time_point due = state->lastDelivery + state->interval;
    if (now < due) {
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(due - now);
        QTimer::singleShot(
            wait, [state, post, deliver] { post([state, post, deliver] { TakeWhenDue(state, post, deliver); }); });
        return;
    }
    state->lastDelivery = now;
    std::vector<ScanRow> rows;
    {
        const std::lock_guard taking(state->mutex);
        rows.swap(state->rows);
        state->waiting = false;
    }
    deliver(std::move(rows));
}
