#include "ScanPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <new>
#include <string>
#include <system_error>
#include <vector>

namespace {

// Sources that name no file: the scans here never read one.
std::vector<FrameSource> Sources(int count)
{
    std::vector<FrameSource> sources;
    for (int number = 1; number <= count; ++number)
        sources.push_back(FrameSource{"kalun" + std::to_string(number) + ".bin", number, {}});
    return sources;
}

// A scan that gives each frame a row named after it.
FrameScan NamingScan()
{
    return [](const FrameSource& source) {
        ScanRow row;
        row.file = source.path;
        return row;
    };
}

TEST(ScanPool, HandsEveryRowInOrder)
{
    const std::vector<FrameSource> sources = Sources(200);
    ScanPool pool(sources, NamingScan, 3, {});
    for (const FrameSource& source : sources) {
        const std::optional<ScanRow> row = pool.Next();
        ASSERT_TRUE(row.has_value());
        EXPECT_EQ(row->file, source.path);
    }
}

// The third thread cannot be started: the two started are stopped and joined
// (else this test would never end) and the pool reports why.
TEST(ScanPool, AThreadThatCannotStartStopsTheOthersAndIsReported)
{
    const std::vector<FrameSource> sources = Sources(200);
    int started = 0;
    const ThreadStarter failingThird = [&started](std::function<void()> work) {
        if (++started == 3)
            throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
        return std::jthread(std::move(work));
    };
    try {
        ScanPool pool(sources, NamingScan, 4, {}, failingThird);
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
    const std::vector<FrameSource> sources = Sources(500);
    for (const unsigned helpers : {1U, 3U}) {
        std::atomic<int> scanned{0};
        const auto makeScan = [&scanned]() -> FrameScan {
            return [&scanned](const FrameSource& source) {
                if (source.number == 137)
                    throw std::bad_alloc();
                ++scanned;
                return ScanRow{};
            };
        };
        ScanPool pool(sources, makeScan, helpers, {});
        std::size_t handed = 0;
        const auto handAll = [&] {
            for (std::size_t index = 0; index < sources.size() && pool.Next(); ++index)
                ++handed;
        };
        EXPECT_THROW(handAll(), std::bad_alloc) << helpers;
        // The failure ends the scan as soon as the caller next waits: rows of
        // frames before it still being scanned elsewhere may go unhanded, but
        // no row at or past the failing frame is ever handed.
        EXPECT_LE(handed, 136U) << helpers;
    }
}

}  // namespace
