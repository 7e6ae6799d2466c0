#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>

#include <QTimer>

#include "BackgroundTask.h"

// Rows and counts for the recording's list reach the window at most this
// often: each delivery repaints the list, the timeline and the progress,
// which costs the window far more than the rows themselves.
constexpr std::chrono::milliseconds ListDeliveryInterval{40};

// What background work hands the window's thread, gathered into one batch:
// the work merges into the batch under a lock, and posts it when no batch is
// waiting; later merges join it until the window takes it, an interval after
// the batch before at the earliest. So at most one batch waits in the event
// queue, fast work cannot flood the window, and nothing merged is lost or
// waits for the next merge to be sent on. Rows and progress both go this way.
template <typename Batch>
class Coalescer {
public:
    // Runs on the window's thread with one batch.
    using Deliver = std::function<void(Batch batch)>;

    Coalescer(const BackgroundTask::Post& post, Deliver deliver, std::chrono::milliseconds interval)
        : m_post(post), m_deliver(std::move(deliver))
    {
        m_state->interval = interval;
    }

    // From the work's thread: `merge(batch)` adds to the batch, which is posted when due.
    template <typename Merge>
    void Add(Merge&& merge)
    {
        const std::lock_guard lock(m_state->mutex);
        std::forward<Merge>(merge)(m_state->batch);
        m_state->pending = true;
        if (!m_state->waiting)
            PostDelivery();
    }

    // What is merged and not yet on its way, after the last merge.
    void Flush()
    {
        const std::lock_guard lock(m_state->mutex);
        if (!m_state->waiting && m_state->pending)
            PostDelivery();
    }

private:
    using Clock = std::chrono::steady_clock;
    struct State {
        std::mutex mutex;
        Batch batch{};
        bool pending = false;                  // something was merged since the last delivery
        bool waiting = false;                  // a delivery is in the window's queue
        std::chrono::milliseconds interval{};  // between two deliveries at the least
        Clock::time_point lastDelivery;        // read and written on the window's thread only
    };

    void PostDelivery()  // under the state's lock
    {
        m_state->waiting = true;
        m_post([state = m_state, post = m_post, deliver = m_deliver] { TakeWhenDue(state, post, deliver); });
    }

    // On the window's thread. A batch that came too soon after the last one
    // waits for its time on a timer, gathering more, and goes through the
    // work's post again: batches of stopped work are dropped even after the wait.
    static void TakeWhenDue(const std::shared_ptr<State>& state, const BackgroundTask::Post& post,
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
        Batch batch{};
        {
            const std::lock_guard taking(state->mutex);
            std::swap(batch, state->batch);
            state->pending = false;
            state->waiting = false;
        }
        deliver(std::move(batch));
    }

    const BackgroundTask::Post& m_post;
    Deliver m_deliver;
    std::shared_ptr<State> m_state = std::make_shared<State>();
};
