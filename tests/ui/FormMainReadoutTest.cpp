#include <optional>

#include "FormMainFixture.h"

namespace {

struct ReadoutCase {
    QPointF position;  // in the drawing area
    // Byte numbers shown in TextY, TextV, TextU; none: the fields keep their text.
    std::optional<std::array<int, 3>> bytes;
};

const ReadoutCase ReadoutCases[] = {
    {{0, 0}, {{1, 0, 2}}},
    {{1, 0}, {{3, 4, 2}}},
    {{95, 71}, {{13823, 13824, 13822}}},  // "V" shows the trailer's circle X
    {{1.9, 0.2}, {{3, 4, 2}}},            // a scaled display reports fractions
    {{10.5, 3.99}, {{597, 596, 598}}},
    {{-0.5, 10}, std::nullopt},  // on the border
    {{-2, -2}, std::nullopt},
    {{96, 10}, std::nullopt},  // dragged out of the picture
    {{10, 72}, std::nullopt},
    {{1e9, -1e9}, std::nullopt},
};

TEST_F(FormMainTest, ReadoutShowsZerosBeforeAnyLoad)
{
    for (const char* picture : {"PictureKalun", "PictureCog"}) {
        SetText("TextY", "x");
        MoveOver(picture, {50.5, 30.5});
        EXPECT_EQ((QStringList{Text("TextY"), Text("TextU"), Text("TextV")}), (QStringList{"0", "0", "0"}));
    }
}

// Both image pictures read the frame's bytes, never the picture, so the
// detector's marks change nothing.
TEST_F(FormMainTest, ReadoutShowsTheFrameBytesUnderThePointer)
{
    const FrameData frame = testframes::CountingFrame();
    WriteFrame("001", frame);
    Click("CommandLoad");
    Click("CommandCog");
    const QStringList kept{"kept Y", "kept U", "kept V"};
    for (const char* picture : {"PictureKalun", "PictureCog"}) {
        for (const ReadoutCase& c : ReadoutCases) {
            SCOPED_TRACE(testing::Message() << picture << " at " << c.position.x() << ", " << c.position.y());
            SetText("TextY", kept[0]);
            SetText("TextU", kept[1]);
            SetText("TextV", kept[2]);
            MoveOver(picture, c.position);
            QStringList expected = kept;
            if (c.bytes)
                expected = {QString::number(frame[(*c.bytes)[0]]), QString::number(frame[(*c.bytes)[2]]),
                            QString::number(frame[(*c.bytes)[1]])};
            EXPECT_EQ((QStringList{Text("TextY"), Text("TextU"), Text("TextV")}), expected);
        }
    }
}

// The real path: the platform delivers a plain move (no button held) because
// the pictures track the mouse.
TEST_F(FormMainTest, ReadoutFollowsThePointerWithoutAButtonHeld)
{
    WriteFrame("001", testframes::CountingFrame());
    Click("CommandLoad");
    QTest::mouseMove(Find<QtPictureSurface>("PictureCog"), QPoint(1 + 2, 0 + 2));
    EXPECT_EQ((QStringList{Text("TextY"), Text("TextU"), Text("TextV")}), (QStringList{"3", "2", "4"}));
}

}  // namespace
