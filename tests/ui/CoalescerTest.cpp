/*
 * Checks that what worker threads hand to the window in merged batches arrives whole and in order,
 * and ends on the last value. Both tests start work on a BackgroundTask, which hands that work a
 * post function for the class under test to deliver through. The test then runs the event loop
 * with qWaitFor, so the posted steps run on the test's own thread, where the containers they fill
 * are also read.
 */
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

#include "BackgroundTask.h"
#include "BatchedProgress.h"
#include "Coalescer.h"

namespace {

constexpr int CoalescerTimeoutMs = 60000;

// Four threads merge as fast as they can while the window takes batches:
// every item arrives exactly once, in each thread's order, and the window
// never holds more than one delivery in its queue.
TEST(Coalescer, EveryItemArrivesOnceWithOneDeliveryQueuedAtMost)
{
    constexpr int Threads = 4;
    constexpr int ItemsPerThread = 5000;
    BackgroundTask task;
    std::vector<std::vector<int>> received(Threads);
    std::atomic<int> queued = 0;
    int mostQueued = 0;
    std::atomic<bool> ended = false;
    task.Start([&](std::stop_token, const BackgroundTask::Post& post) {
        const BackgroundTask::Post counting = [&queued, &mostQueued, post](std::function<void()> step) {
            mostQueued = std::max(mostQueued, ++queued);
            post([&queued, step = std::move(step)] {
                // Counted off before the step runs, because the step has already left the queue; a
                // delivery posted while it runs is then counted as 1, not 2.
                --queued;
                step();
            });
        };
        Coalescer<std::vector<std::pair<int, int>>> items(
            counting,
            [&](std::vector<std::pair<int, int>> batch) {
                for (const auto& [thread, item] : batch)
                    received[static_cast<std::size_t>(thread)].push_back(item);
            },
            std::chrono::milliseconds(1));
        std::vector<std::jthread> merging;
        for (int thread = 0; thread < Threads; ++thread)
            merging.emplace_back([&items, thread] {
                for (int item = 0; item < ItemsPerThread; ++item)
                    items.Add([&](auto& batch) { batch.emplace_back(thread, item); });
            });
        // Destroying the jthreads joins them, so each Add has returned before Flush; a Flush made
        // earlier could miss items merged after it.
        merging.clear();
        items.Flush();
        ended = true;
    });
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            std::size_t all = 0;
            for (const auto& items : received)
                all += items.size();
            return ended && all == Threads * ItemsPerThread;
        },
        CoalescerTimeoutMs));
    // Position 0 must hold 0 and position 4999 must hold 4999; with the total at 4 * 5000 = 20000,
    // that leaves no room for a lost, repeated or swapped item.
    for (const auto& items : received)
        for (int item = 0; item < ItemsPerThread; ++item)
            ASSERT_EQ(items[static_cast<std::size_t>(item)], item);
    EXPECT_LE(mostQueued, 1);
}

// However the updates race the window, the last count shown is the last one made.
TEST(Coalescer, ProgressEndsOnTheFinalCount)
{
    constexpr std::size_t Steps = 20000;
    BackgroundTask task;
    std::size_t shown = 0;
    task.Start([&](std::stop_token, const BackgroundTask::Post& post) {
        BatchedProgress progress(post, [&shown](std::size_t done, std::size_t) { shown = done; });
        // Nothing is flushed by hand after the loop: the update for 20000 of 20000 has to reach
        // the window without further help from the caller.
        for (std::size_t done = 1; done <= Steps; ++done)
            progress.Update(done, Steps);
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown == Steps; }, CoalescerTimeoutMs));
}

}  // namespace
