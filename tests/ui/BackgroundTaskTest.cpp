#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <new>
#include <semaphore>
#include <system_error>

#include "BackgroundTask.h"
#include "WorkerAllocationFailure.h"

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

// The task's end asks its work to stop and does not wait for it: work stuck
// in a read outlives the task, and what it posts then goes nowhere.
TEST(BackgroundTask, EndingTheTaskNeverWaitsForItsWork)
{
    struct Shared {
        std::binary_semaphore readReturns{0};
        std::atomic<bool> sawStop = false;
        std::atomic<bool> ended = false;
    };
    auto shared = std::make_shared<Shared>();
    bool resultShown = false;
    {
        BackgroundTask task;
        task.Start([shared, &resultShown](std::stop_token stop, const BackgroundTask::Post& post) {
            shared->readReturns.acquire();
            shared->sawStop = stop.stop_requested();
            post([&resultShown] { resultShown = true; });
            shared->ended = true;
        });
    }
    shared->readReturns.release();
    EXPECT_TRUE(QTest::qWaitFor([&] { return shared->ended.load(); }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(shared->sawStop);
    EXPECT_FALSE(resultShown);
}

// Work that throws, or whose thread cannot start, ends in Failed on the
// task's thread with the reason, after what the work posted; the program goes on.
TEST(BackgroundTask, AWorkerFailureIsReportedNotFatal)
{
    const BackgroundTask::Work throwsOutOfMemory = [](std::stop_token, const BackgroundTask::Post& post) {
        post([] {});
        throw std::bad_alloc();
    };
    const ThreadStarter cannotStart = [](std::function<void()>) -> std::jthread {
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    };
    struct Case {
        ThreadStarter start;
        const char* reason;
    } cases[] = {
        {StartThread, "out of memory"},
        {cannotStart, "Resource temporarily unavailable"},
    };
    for (const Case& oneCase : cases) {
        BackgroundTask task(nullptr, oneCase.start);
        QStringList failures;
        QObject::connect(&task, &BackgroundTask::Failed, [&](const QString& reason) { failures << reason; });
        task.Start(throwsOutOfMemory);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !failures.empty(); })) << oneCase.reason;
        EXPECT_TRUE(failures.front().contains(QLatin1String(oneCase.reason))) << failures.front().toStdString();
        EXPECT_TRUE(QTest::qWaitFor([&] {
            task.Stop();
            return task.Unfinished() == 0;
        }));
    }
}

// A failure of work that was stopped is dropped with the rest of its results.
TEST(BackgroundTask, AStoppedWorkersFailureIsDropped)
{
    BackgroundTask task;
    bool failed = false;
    QObject::connect(&task, &BackgroundTask::Failed, [&] { failed = true; });
    std::binary_semaphore mayThrow(0);
    std::atomic<bool> ended = false;
    task.Start([&](std::stop_token, const BackgroundTask::Post&) {
        mayThrow.acquire();
        ended = true;
        throw std::bad_alloc();
    });
    task.Stop();
    mayThrow.release();
    EXPECT_TRUE(QTest::qWaitFor([&] { return ended.load(); }));
    QTest::qWait(20);
    EXPECT_FALSE(failed);
}

// Telling a failure needs memory (its words, the queued call): when that runs
// out too, as it may when the work ran out, the failure is still reported
// and the program goes on.
TEST(BackgroundTask, AFailureThatCannotBeToldForWantOfMemoryIsStillReported)
{
    BackgroundTask task;
    QStringList failures;
    QObject::connect(&task, &BackgroundTask::Failed, [&](const QString& reason) { failures << reason; });
    {
        const WorkerAllocationFailure failure;
        task.Start([](std::stop_token, const BackgroundTask::Post&) { throw std::bad_alloc(); });
        EXPECT_TRUE(QTest::qWaitFor([&] { return !failures.empty(); }));
        EXPECT_TRUE(failure.Struck());
    }
    EXPECT_EQ(failures, QStringList{QStringLiteral("out of memory")});
    EXPECT_TRUE(QTest::qWaitFor([&] { return task.Unfinished() == 0; }));
}

// The program's end waits for work that ignores its stop a bounded time only,
// and returns as soon as the last work has ended.
TEST(BackgroundTask, TheProgramsEndWaitsABoundedTimeForAllWork)
{
    auto readReturns = std::make_shared<std::binary_semaphore>(0);
    {
        BackgroundTask task;
        task.Start([readReturns](std::stop_token, const BackgroundTask::Post&) { readReturns->acquire(); });
    }
    EXPECT_FALSE(BackgroundTask::WaitForAllWork(std::chrono::milliseconds(50)));
    readReturns->release();
    EXPECT_TRUE(BackgroundTask::WaitForAllWork(std::chrono::minutes(1)));
}

}  // namespace
