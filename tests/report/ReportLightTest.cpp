/*
 * Writes a small synthetic recording with one unreadable entry to a temporary folder, then checks
 * which frames ReadLightSample keeps and that a stop requested beforehand leaves the sample empty.
 */
#include "ReportLight.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stop_token>

#include "SynthScene.h"
#include "TestFrames.h"

namespace {

using testframes::TempDir;

// Frames 1, 2, 4 and 5 readable; the name of frame 3 is a folder, which the
// scan lists as an error and the sample leaves out.
std::vector<FrameSource> FramesWithAFolderAmongThem(const std::filesystem::path& folder)
{
    for (int number : {1, 2, 4, 5}) {
        const FrameData frame = MakeScene(1, number).frame;
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the folder is listed.
        std::ofstream(folder / SynthFileName(number), std::ios::binary)
            .write(reinterpret_cast<const char*>(frame.data()), static_cast<std::streamsize>(frame.size()));
    }
    std::filesystem::create_directory(folder / SynthFileName(3));
    return ListFrameSources({folder.string()});
}

TEST(ReadLightSample, ReadsEveryReadableFrameUnlessStopped)
{
    const TempDir dir;
    const std::vector<FrameSource> sources = FramesWithAFolderAmongThem(dir.Path());
    ASSERT_EQ(sources.size(), 5u);

    const LightSample sample = ReadLightSample(sources);
    // Positions index `sources`, not the sample: index 2 is frame 3's folder, so frames[2] pairs
    // with position 3, which is frame 4.
    EXPECT_EQ(sample.positions, (std::vector<std::size_t>{0, 1, 3, 4}));
    ASSERT_EQ(sample.frames.size(), 4u);
    EXPECT_EQ(sample.frames[2], MakeScene(1, 4).frame);

    // Stopping before the call keeps the result independent of timing.
    std::stop_source stopped;
    stopped.request_stop();
    const LightSample none = ReadLightSample(sources, stopped.get_token());
    EXPECT_TRUE(none.frames.empty());
    EXPECT_TRUE(none.positions.empty());
}

}  // namespace
