/*
 * Checks that frames are grouped into recordings by folder, numbered in order of first appearance,
 * with different spellings of one folder counted as one.
 */
#include "Recordings.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace {

TEST(Recordings, AreTheFoldersTheFramesComeFrom)
{
    const std::vector<FrameSource> sources{
        {"lab/kalun1.bin", 1, {}},   {"lab/kalun2.bin", 2, {}},  {"hall/kalun1.bin", 1, {}},
        {"./lab/kalun3.bin", 3, {}}, {"kalun7.bin", 7, {}},      {"lab/./kalun4.bin", 4, {}},
        {"./kalun8.bin", 8, {}},     {"lab//kalun5.bin", 5, {}}, {"hall/../lab/kalun6.bin", 6, {}}};
    EXPECT_EQ(RecordingOfEach(sources), (std::vector<std::size_t>{0, 0, 1, 0, 2, 0, 2, 0, 0}));
    EXPECT_EQ(CountRecordings(sources), 3U);
    // The folder comes back as the path spells it: grouping treats ./lab as lab, yet the prefix
    // stays here.
    EXPECT_EQ(RecordingFolder(sources[3]), "./lab");
    EXPECT_EQ(RecordingFolder(sources[4]), ".");
    EXPECT_EQ(CountRecordings({}), 0U);
}

}  // namespace
