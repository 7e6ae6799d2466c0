#pragma once

#include <chrono>
#include <vector>

#include "Coalescer.h"
#include "ScanFrames.h"

// Rows judged by background work, handed to the window's thread in batches
// in their order, a few a second at most (see Coalescer).
class RowBatches {
public:
    // The window takes rows at most this often by default: each delivery
    // repaints the list, the timeline and the progress, which costs the
    // window far more than the rows themselves.
    static constexpr std::chrono::milliseconds DeliveryInterval{40};

    // Runs on the window's thread with the rows of one batch, in order.
    using Deliver = Coalescer<std::vector<ScanRow>>::Deliver;

    RowBatches(const BackgroundTask::Post& post, Deliver deliver,
               std::chrono::milliseconds interval = DeliveryInterval)
        : m_rows(post, std::move(deliver), interval)
    {
    }

    // From the work's thread: `row` joins the batch, which is posted when due.
    void Add(const ScanRow& row)
    {
        m_rows.Add([&row](std::vector<ScanRow>& rows) { rows.push_back(row); });
    }
    // The rows not yet on their way, after the last one.
    void Flush() { m_rows.Flush(); }

private:
    Coalescer<std::vector<ScanRow>> m_rows;
};
