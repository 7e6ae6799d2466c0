#include "FrameList.h"

#include <gtest/gtest.h>

#include <filesystem>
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

TEST(FrameList, NumbersComeFromFrameNamesAlone)
{
    struct Case {
        const char* name;
        bool frameName;
        int number;
    };
    const Case cases[] = {
        {"kalun001.bin", true, 1},         {"kalun0.bin", true, 0},
        {"kalun2147483647.bin", true, 2147483647},
        {"kalun2147483648.bin", true, -1},  // a frame, but its number does not fit
        {"kalun.bin", false, -1},          {"kalun1x.bin", false, -1},
        {"Kalun1.bin", false, -1},         {"kalun1.bin.tmp", false, -1},
        {"kalun-1.bin", false, -1},        {"kalun+1.bin", false, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsFrameName(c.name), c.frameName) << c.name;
        EXPECT_EQ(FrameNumber(c.name), c.number) << c.name;
    }
    const auto sources = ListFrameSources({"some/where/kalun12.bin", "notes.txt"});
    ASSERT_EQ(sources.size(), 2U);
    EXPECT_EQ(sources[0].number, 12);
    EXPECT_EQ(sources[1].number, -1);
}

}  // namespace
