#include "FolderListing.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "TestFrames.h"

namespace {

constexpr int ListingTimeoutMs = 60000;

// The entries read reach the window while the folder is listed, before its
// frames, counting every entry and never going back.
TEST(FolderListing, CountsTheEntriesReadBeforeTheFramesArrive)
{
    constexpr std::size_t Entries = 500;
    const testframes::TempDir dir;
    for (std::size_t entry = 0; entry < Entries; ++entry)
        dir.Write(entry % 5 == 0 ? "kalun" + std::to_string(entry) + ".bin" : std::to_string(entry) + ".txt", {});
    FolderListing listing;
    std::vector<std::size_t> readings;
    std::size_t readingsBeforeFrames = 0;
    std::size_t frames = 0;
    QObject::connect(&listing, &FolderListing::Reading,
                     [&readings](std::size_t entries) { readings.push_back(entries); });
    QObject::connect(&listing, &FolderListing::Listed, [&](const std::vector<FrameSource>& listed, const QString&) {
        readingsBeforeFrames = readings.size();
        frames = listed.size();
    });
    listing.Start(QString::fromStdString(dir.Path().string()));
    ASSERT_TRUE(QTest::qWaitFor([&frames] { return frames > 0; }, ListingTimeoutMs));
    EXPECT_EQ(frames, Entries / 5);
    QTest::qWait(200);  // a count held back for its interval would arrive by now
    ASSERT_GE(readingsBeforeFrames, 1U);
    EXPECT_EQ(readings.size(), readingsBeforeFrames) << "a count arrived after the frames";
    for (std::size_t at = 0; at < readings.size(); ++at) {
        EXPECT_GE(readings[at], 1U);
        EXPECT_LE(readings[at], Entries);
        if (at > 0) {
            EXPECT_GE(readings[at], readings[at - 1]);
        }
    }
}

}  // namespace
