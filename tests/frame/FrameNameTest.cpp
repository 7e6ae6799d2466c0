/*
 * Checks both directions of frame naming: FrameFileName builds a name from typed text, while
 * IsFrameName and FrameNumber judge an existing one. Building accepts any of the texts tried, so
 * it can give names such as "kalun.bin" that the second test expects to be refused.
 */
#include "FrameName.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

TEST(FrameFileName, KeepsTheTypedTextExactly)
{
    const std::pair<std::string, std::string> cases[] = {
        {"001", "kalun001.bin"},
        {"12", "kalun12.bin"},
        {"", "kalun.bin"},
        {"a b", "kaluna b.bin"},
        {" 7 ", "kalun 7 .bin"},
        {"\xc3\xa9t\xc3\xa9", "kalun\xc3\xa9t\xc3\xa9.bin"},
    };
    for (const auto& [typed, name] : cases)
        EXPECT_EQ(FrameFileName(typed), name) << "typed '" << typed << "'";
}

TEST(FrameName, NumbersComeFromFrameNamesAlone)
{
    // A number of -1 stands both for a name that is no frame name and for digits beyond
    // 2147483647, so only frameName tells the two apart.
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
}

}  // namespace
