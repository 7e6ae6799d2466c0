#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "BackgroundTask.h"
#include "ScanFrames.h"

// Rows judged by background work, handed to the window's thread in batches:
// a row posts the batch when none is waiting, and later rows join it until
// the window takes it, an interval (DeliveryInterval unless given) after the
// batch before at the earliest. So at most one batch waits in the event queue, a few a second, a
// fast scan or follower cannot flood the window, and no row waits for the
// next one to be sent on.
class RowBatches {
public:
    // The window takes rows at most this often by default: each delivery
    // repaints the list, the timeline and the progress, which costs the
    // window far more than the rows themselves.
    static constexpr std::chrono::milliseconds DeliveryInterval{40};

    // Runs on the window's thread with the rows of one batch, in order.
    using Deliver = std::function<void(std::vector<ScanRow> rows)>;

    RowBatches(const BackgroundTask::Post& post, Deliver deliver,
               std::chrono::milliseconds interval = DeliveryInterval);

    // From the work's thread: `row` joins the batch, which is posted when due.
    void Add(const ScanRow& row);
    // The rows not yet on their way, after the last one.
    void Flush();

private:
    struct State {
        std::mutex mutex;
        std::vector<ScanRow> rows;
        std::chrono::milliseconds interval;
        bool waiting = false;                                // a delivery is in the window's queue
        std::chrono::steady_clock::time_point lastDelivery;  // read and written on the window's thread only
    };

    void PostDelivery();  // under the state's lock
    static void TakeWhenDue(const std::shared_ptr<State>& state, const BackgroundTask::Post& post,
                            const Deliver& deliver);

    const BackgroundTask::Post& m_post;
    Deliver m_deliver;
    std::shared_ptr<State> m_state = std::make_shared<State>();
};
