#include "FrameList.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "TestFrames.h"

namespace {

using testframes::TempDir;

TEST(FrameList, FoldersGiveTheirFramesByNumberAndArgumentsKeepTheirOrder)
{
    const TempDir dir;
    for (const char* name :
         {"kalun10.bin", "kalun2.bin", "kalun002.bin", "kalun1.bin", "kalun100000000000000000000.bin", "kalun.bin",
          "kalunx.bin", "kalun3.bin.tmp", "Kalun4.bin", "notes.txt"})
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

// An output is refused when writing it would replace a frame being read,
// however its path reaches that frame; a hard link to a frame under another
// name is not one, since the output is renamed over its own name and the
// frame keeps its bytes.
TEST(FrameList, AnOutputIsAFrameOnlyWhenWritingItWouldReplaceOne)
{
    const TempDir dir;
    dir.Write("kalun1.bin", {1});
    dir.Write("kalun2.bin", {2});
    dir.Write("report.html", {3});
    const std::filesystem::path folder = dir.Path();
    std::filesystem::create_directory_symlink(folder, folder / "same");
    std::filesystem::create_symlink(folder / "kalun2.bin", folder / "to-frame.html");
    std::filesystem::create_hard_link(folder / "kalun1.bin", folder / "copy.html");
    std::filesystem::create_directory(folder / "links");
    std::filesystem::create_symlink(folder / "report.html", folder / "links" / "kalun7.bin");
    const auto listed = ListFrameSources({folder.string()});
    const auto linked = ListFrameSources({(folder / "links").string()});
    const struct {
        std::filesystem::path output;
        const std::vector<FrameSource>& sources;
        std::optional<std::string> frame;
    } cases[] = {
        {folder / "." / "kalun1.bin", listed, (folder / "kalun1.bin").string()},
        {folder / "same" / "kalun2.bin", listed, (folder / "kalun2.bin").string()},
        {folder / "to-frame.html", listed, (folder / "kalun2.bin").string()},
        {folder / "report.html", linked, (folder / "links" / "kalun7.bin").string()},
        {folder / "copy.html", listed, std::nullopt},
        {folder / "report.html", listed, std::nullopt},
        {folder / "new.html", listed, std::nullopt},
    };
    for (const auto& [output, sources, frame] : cases)
        EXPECT_EQ(FrameNamedBy(output.string(), sources), frame) << output;
}

}  // namespace
