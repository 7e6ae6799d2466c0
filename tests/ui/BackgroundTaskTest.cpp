#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <semaphore>

#include "BackgroundTask.h"

namespace {

// Work stuck in a read that ignores the stop request, as a read from a slow
// disk does: stopping and starting again return without waiting for it, and
// what it posts once it ends is dropped.
TEST(BackgroundTask, StoppingNeverWaitsForTheWork)
{
    BackgroundTask task;
    std::binary_semaphore readReturns(0);
    bool stuckResultShown = false;
    task.Start([&](std::stop_token, const BackgroundTask::Post& post) {
        readReturns.acquire();
        post([&] { stuckResultShown = true; });
    });
    task.Stop();
    EXPECT_EQ(task.Unfinished(), 1u);
    bool nextResultShown = false;
    task.Start([&](std::stop_token, const BackgroundTask::Post& post) { post([&] { nextResultShown = true; }); });
    EXPECT_TRUE(QTest::qWaitFor([&] { return nextResultShown; }));

    readReturns.release();
    EXPECT_TRUE(QTest::qWaitFor([&] {
        task.Stop();
        return task.Unfinished() == 0;
    }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(stuckResultShown);
}

// The task's end waits for its work, which posts to it until it ends.
TEST(BackgroundTask, EndingTheTaskStopsAndJoinsItsWork)
{
    std::atomic<bool> sawStop = false;
    {
        BackgroundTask task;
        std::promise<void> started;
        task.Start([&](std::stop_token stop, const BackgroundTask::Post&) {
            started.set_value();
            while (!stop.stop_requested())
                std::this_thread::yield();
            sawStop = true;
        });
        started.get_future().wait();
    }
    EXPECT_TRUE(sawStop);
}

}  // namespace
