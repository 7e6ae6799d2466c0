#include "ScanPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <new>
#include <string>
#include <system_error>
#include <thread>

namespace {

using NamePool = ScanPool<std::string>;

// A scan that gives each item a row named after it.
NamePool::Scan NamingScan()
{
    return [](std::size_t item) { return "item " + std::to_string(item); };
}

TEST(ScanPool, HandsEveryRowInOrder)
{
    constexpr std::size_t Items = 200;
    NamePool pool(Items, NamingScan, 3, {});
    for (std::size_t item = 0; item < Items; ++item) {
        const std::optional<std::string> row = pool.Next();
        ASSERT_TRUE(row.has_value());
        EXPECT_EQ(*row, "item " + std::to_string(item));
    }
}

// Helpers run at most a window of rows ahead of the caller, so a caller that
// takes no row holds the memory of a few rows, not of every item.
TEST(ScanPool, ScansOnlyAFewRowsAheadOfTheCaller)
{
    constexpr std::size_t Items = 100000;
    std::atomic<std::size_t> scanned{0};
    const auto makeScan = [&scanned]() -> NamePool::Scan {
        return [&scanned](std::size_t item) {
            ++scanned;
            return std::to_string(item);
        };
    };
    NamePool pool(Items, makeScan, 3, {});
    // Time enough for the helpers to run far ahead if nothing held them.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_LE(scanned.load(), 100U);
    for (std::size_t item = 0; item < Items; ++item)
        ASSERT_EQ(pool.Next(), std::to_string(item));
    EXPECT_EQ(scanned.load(), Items);
}

// The third thread cannot be started: the two started are stopped and joined
// (else this test would never end) and the pool reports why.
TEST(ScanPool, AThreadThatCannotStartStopsTheOthersAndIsReported)
{
    int started = 0;
    const ThreadStarter failingThird = [&started](std::function<void()> work) {
        if (++started == 3)
            throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
        return std::jthread(std::move(work));
    };
    try {
        NamePool pool(200, NamingScan, 4, {}, failingThird);
        FAIL() << "the pool started without its third thread";
    } catch (const ThreadStartError& error) {
        EXPECT_NE(std::string(error.what()).find("cannot start a scan thread"), std::string::npos) << error.what();
    }
    EXPECT_EQ(started, 3);
}

// A scan that throws, on a helper or on the caller's thread, ends the scan
// with that exception on the caller's thread instead of ending the process.
TEST(ScanPool, AnExceptionInAScanBecomesTheScansError)
{
    constexpr std::size_t Items = 500;
    constexpr std::size_t Failing = 137;
    for (const unsigned helpers : {1U, 3U}) {
        std::atomic<int> scanned{0};
        const auto makeScan = [&scanned]() -> NamePool::Scan {
            return [&scanned](std::size_t item) {
                if (item == Failing)
                    throw std::bad_alloc();
                ++scanned;
                return std::string();
            };
        };
        NamePool pool(Items, makeScan, helpers, {});
        std::size_t handed = 0;
        const auto handAll = [&] {
            for (std::size_t item = 0; item < Items && pool.Next(); ++item)
                ++handed;
        };
        EXPECT_THROW(handAll(), std::bad_alloc) << helpers;
        // The failure ends the scan as soon as the caller next waits: rows of
        // items before it still being scanned elsewhere may go unhanded, but
        // no row at or past the failing item is ever handed.
        EXPECT_LE(handed, Failing) << helpers;
    }
}

}  // namespace
