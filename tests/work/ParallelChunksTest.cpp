#include "ParallelChunks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <new>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "FailureReason.h"

namespace {

using namespace std::chrono_literals;

TEST(ParallelChunks, DoesEveryItemOnceAndReportsProgressOnTheCaller)
{
    constexpr std::size_t Items = 1000;
    const std::thread::id caller = std::this_thread::get_id();
    std::vector<std::atomic<int>> calls(Items);
    std::mutex progressMutex;
    std::vector<std::size_t> progress;
    bool progressOffCaller = false;
    const std::size_t done = ForEachChunk(
        Items, 3, {},
        [&](std::size_t first, std::size_t end, unsigned) {
            for (std::size_t item = first; item < end; ++item)
                ++calls[item];
        },
        [&](std::size_t doneSoFar) {
            const std::lock_guard lock(progressMutex);
            progressOffCaller |= std::this_thread::get_id() != caller;
            progress.push_back(doneSoFar);
        });
    EXPECT_EQ(done, Items);
    for (std::size_t item = 0; item < Items; ++item)
        ASSERT_EQ(calls[item].load(), 1) << item;
    EXPECT_FALSE(progressOffCaller);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), Items) << "progress ends at every item, whoever did the last";
}

// Waits, for at most a few seconds, until `flag` is set.
void AwaitSet(const std::atomic<bool>& flag)
{
    for (int wait = 0; wait < 5000 && !flag.load(); ++wait)
        std::this_thread::sleep_for(1ms);
}

// A failure on any thread, or a helper that cannot start, stops the chunks
// not yet begun and reaches the caller as an exception once every helper has
// ended, instead of ending the process. Every chunk is slow, so a pool that
// went on after the failure would begin every chunk.
TEST(ParallelChunks, AFailureOnAnyThreadIsThrownToTheCaller)
{
    constexpr std::size_t Items = 1000;
    constexpr unsigned NoWorker = ~0U;
    const ThreadStarter refuseTheSecond = [started = 0](std::function<void()> work) mutable {
        if (++started == 2)
            throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
        return std::jthread(std::move(work));
    };
    struct Case {
        const char* where;
        unsigned workers;
        unsigned failingWorker;
        bool progressFails;
        ThreadStarter start;
        std::string reason;
    } cases[] = {
        {"a helper's chunk", 2, 1, false, StartThread, "out of memory"},
        {"the caller's chunk", 2, 0, false, StartThread, "out of memory"},
        {"the caller's progress", 2, NoWorker, true, StartThread, "out of memory"},
        {"a helper that cannot start", 3, NoWorker, false, refuseTheSecond,
         "cannot start a worker thread: " + std::make_error_code(std::errc::resource_unavailable_try_again).message()},
    };
    for (const Case& oneCase : cases) {
        SCOPED_TRACE(oneCase.where);
        std::atomic<std::size_t> begun{0};
        std::atomic<bool> failed = false;
        const auto work = [&](std::size_t first, std::size_t end, unsigned worker) {
            begun += end - first;
            if (worker == oneCase.failingWorker) {
                failed = true;
                throw std::bad_alloc();
            }
            // The caller holds its first chunk until the helper has failed,
            // so the helper is sure to take one. Every chunk then takes a
            // while, so the failure is recorded long before the caller could
            // have run through half the items alone.
            if (worker == 0 && oneCase.failingWorker == 1)
                AwaitSet(failed);
            std::this_thread::sleep_for(1ms);
        };
        const auto progress = [&](std::size_t) {
            if (oneCase.progressFails)
                throw std::bad_alloc();
        };
        std::string reason;
        try {
            ForEachChunk(Items, oneCase.workers, {}, work, progress, oneCase.start);
        } catch (...) {
            reason = FailureReason(std::current_exception());
        }
        EXPECT_EQ(reason, oneCase.reason);
        EXPECT_LT(begun.load(), Items / 2);
    }
}

}  // namespace
