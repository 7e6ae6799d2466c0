/*
 * Builds a list of frames from interleaved folders, passes one row per frame to RecordingTallies
 * and checks the totals per folder. The tallies are given the sources first, and each row then
 * refers to them by index.
 */
#include "RecordingTallies.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Frames of one folder are one recording, even when listed apart.
TEST(RecordingTallies, SumsEachFolderApartHoweverItsFramesAreListed)
{
    const std::vector<std::string> paths = {"lab/kalun1.bin", "lab/kalun2.bin", "dusk/kalun1.bin", "lab/kalun3.bin",
                                            "kalun9.bin",     "dusk/kalun2.bin", "kalun8.bin"};
    std::vector<FrameSource> sources;
    for (const std::string& path : paths)
        sources.push_back({path, -1, {}});
    RecordingTallies tallies(sources);
    for (std::size_t index = 0; index < sources.size(); ++index) {
        ScanRow row;
        row.file = sources[index].path;
        // Unreadable rows are enough here, since they too count as frames, under both rule sets.
        row.error = "cannot read frame " + row.file;
        tallies.Row(index, row);
    }
    const std::vector<RecordingFigures> figures = tallies.Figures();
    ASSERT_EQ(figures.size(), 3U);
    // Recordings come in the order their folder first appears, not by name: lab before dusk. Names
    // without a folder are gathered under ".".
    const std::vector<std::pair<std::string, int>> expected = {{"lab", 3}, {"dusk", 2}, {".", 2}};
    for (std::size_t recording = 0; recording < expected.size(); ++recording) {
        EXPECT_EQ(figures[recording].folder, expected[recording].first);
        EXPECT_EQ(figures[recording].rules.frames, expected[recording].second) << recording;
        EXPECT_EQ(figures[recording].against.frames, expected[recording].second) << recording;
    }
}

}  // namespace
