#include "FrameList.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stop_token>
#include <string>
#include <vector>

#include "TestFrames.h"

namespace {

using testframes::TempDir;

TEST(FrameList, FoldersGiveTheirFramesByNumberAndArgumentsKeepTheirOrder)
{
    const TempDir dir;
    for (const char* name : {"kalun10.bin", "kalun2.bin", "kalun002.bin", "kalun1.bin", "kalun100000000000000000000.bin",
                             "kalun.bin", "kalunx.bin", "kalun3.bin.tmp", "Kalun4.bin", "notes.txt"})
        dir.Write(name, {});
    std::filesystem::create_directory(dir.Path() / "empty");
    const std::string folder = dir.Path().string();
    const auto sources = ListFrameSources({"b.bin", folder, "a.bin", folder + "/empty"});
    std::vector<std::string> paths;
    for (const FrameSource& source : sources)
        paths.push_back(source.error.empty() ? source.path : "error: " + source.error);
    const std::vector<std::string> expected{
        "b.bin",
        folder + "/kalun1.bin",
        folder + "/kalun002.bin",
        folder + "/kalun2.bin",
        folder + "/kalun10.bin",
        folder + "/kalun100000000000000000000.bin",
        "a.bin",
        "error: " + folder + "/empty: no kalun<N>.bin frames in this folder",
    };
    EXPECT_EQ(paths, expected);
}

TEST(FrameList, FramesTakeTheirNumbersFromTheirNames)
{
    const auto sources = ListFrameSources({"some/where/kalun12.bin", "notes.txt"});
    ASSERT_EQ(sources.size(), 2U);
    EXPECT_EQ(sources[0].number, 12);
    EXPECT_EQ(sources[1].number, -1);
}

// Every entry read counts, frame or not, one at a time and on across the
// folders listed, so a huge folder's listing shows a count that moves.
TEST(FrameList, ProgressCountsEveryEntryOfEveryFolder)
{
    const TempDir dir;
    for (const char* name : {"kalun1.bin", "kalun2.bin", "notes.txt"})
        dir.Write(name, {});
    std::filesystem::create_directory(dir.Path() / "more");
    dir.Write("more/kalun3.bin", {});
    std::vector<std::size_t> counts;
    const auto sources = ListFrameSources({dir.Path().string(), "kalun9.bin", (dir.Path() / "more").string()}, {},
                                          [&counts](std::size_t entries) { counts.push_back(entries); });
    EXPECT_EQ(sources.size(), 4U);
    EXPECT_EQ(counts, (std::vector<std::size_t>{1, 2, 3, 4, 5}));
}

// A listing asked to stop gives up between entries; the caller drops what it has.
TEST(FrameList, AStoppedListingEndsEarly)
{
    const TempDir dir;
    for (const char* name : {"kalun1.bin", "kalun2.bin"})
        dir.Write(name, {});
    std::stop_source stop;
    stop.request_stop();
    EXPECT_TRUE(ListFrameSources({dir.Path().string(), "kalun3.bin"}, stop.get_token()).empty());
    std::error_code error;
    EXPECT_TRUE(FrameNamesIn(dir.Path(), error, stop.get_token()).empty());
    EXPECT_FALSE(error);
}

}  // namespace
