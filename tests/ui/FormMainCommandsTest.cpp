/*
 * Drives the main window through its Load and Cog commands and compares what it then shows with
 * values worked out apart from it. Frames are written as files, loaded by clicks, and the pictures
 * are compared pixel for pixel with the same frame converted or searched in memory. Failed loads
 * are checked by taking a snapshot of the window before and after. The last test builds a window
 * of its own with a loader it can hold back, to put a slow read and a quick one in a known order.
 */
#include <QMessageBox>
#include <QPointer>

#include <QAction>

#include <array>
#include <atomic>
#include <memory>
#include <semaphore>

#include "Circle.h"
#include "Cog06.h"
#include "FormMainFixture.h"

namespace {

// A ball the detector finds at 25, 34 with radius 5, and a stored circle.
FrameData BallFrame()
{
    FrameData frame = testframes::FrameWithGroups(30, 39, 10, 15);
    // The stored circle 111, 22, 33 differs in each value from the 25, 34, 5 the detector finds,
    // so a field filled from the wrong source shows up.
    SetStoredCircle(frame, Circle{111, 22, 33});
    return frame;
}

// A frame without target colour.
FrameData PlainFrame()
{
    FrameData frame = testframes::CountingFrame();
    // Only the circle's X is set to a known value, which tells this frame from BallFrame's 111; Y
    // and radius keep whatever the counting pattern holds there.
    frame[CircleXOffset] = 7;
    return frame;
}

// What the detector draws and finds for a frame, worked out on in-memory pictures.
struct DetectorView {
    std::vector<PixelQuad> cog, sumX, sumY;
    QStringList result;
};

// Follows the window's order: the frame is drawn into the picture first, then the detector runs
// and draws over it, and only then are the pictures read back. Without the first step the marks
// would lie on a blank picture and match nothing the window shows. The plot sizes, 96 by 40 and 40
// by 72, are those of the window's own plots.
DetectorView ExpectedCog(const FrameData& frame)
{
    PictureSurface cog(FrameWidth, FrameHeight), sumX(96, 40), sumY(40, 72);
    PixelData pixels{};
    ConvertFrame(frame, pixels);
    SetPictureBits(cog, pixels);
    Cog06 detector;
    std::uint8_t x = 0, y = 0, r = 0;
    detector.FindCog(frame, FrameWidth, FrameHeight, x, y, r, cog, sumX, sumY);
    DetectorView view;
    GetPictureBits(cog, view.cog);
    GetPictureBits(sumX, view.sumX);
    GetPictureBits(sumY, view.sumY);
    view.result = QStringList{QString::number(x), QString::number(y), QString::number(r)};
    return view;
}

class FormMainCommandsTest : public FormMainTest {
protected:
    QStringList CogFields() { return {Text("TextCogX"), Text("TextCogY"), Text("TextCogR")}; }
    QStringList CircleFields() { return {Text("TextCircleX"), Text("TextCircleY"), Text("TextR")}; }

    // Everything the window shows apart from the frame number.
    struct Shown {
        std::vector<PixelQuad> kalun, cog, sumX, sumY;
        QStringList fields;
        bool cogEnabled;
        // Compares the members one by one, so a single check covers the pictures, the fields and
        // the state of Cog.
        bool operator==(const Shown&) const = default;
    };
    Shown WhatIsShown()
    {
        Shown shown{Picture("PictureKalun"), Picture("PictureCog"), Picture("PictureSumX"), Picture("PictureSumY"), {},
                    Enabled("CommandCog")};
        for (const char* field :
             {"TextCircleX", "TextCircleY", "TextR", "TextCogX", "TextCogY", "TextCogR", "TextY", "TextU", "TextV"})
            shown.fields << Text(field);
        return shown;
    }
};

TEST_F(FormMainCommandsTest, StartsWithWhitePicturesFrame001AndCogDisabled)
{
    EXPECT_TRUE(Enabled("CommandLoad"));
    EXPECT_FALSE(Enabled("CommandCog"));
    EXPECT_EQ(Text("TextFileName"), QStringLiteral("001"));
    EXPECT_EQ(Picture("PictureKalun"), WhitePicture(96, 72));
    EXPECT_EQ(Picture("PictureCog"), WhitePicture(96, 72));
    EXPECT_EQ(Picture("PictureSumX"), WhitePicture(96, 40));
    EXPECT_EQ(Picture("PictureSumY"), WhitePicture(40, 72));
    EXPECT_EQ(CircleFields(), (QStringList{"", "", ""}));
    EXPECT_EQ(CogFields(), (QStringList{"", "", ""}));
}

TEST_F(FormMainCommandsTest, LoadShowsTheFrameInBothPicturesAndItsCircle)
{
    WriteFrame("001", BallFrame());
    Click("CommandLoad");
    EXPECT_EQ(Picture("PictureKalun"), ShownFrame(BallFrame()));
    EXPECT_EQ(Picture("PictureCog"), ShownFrame(BallFrame()));
    EXPECT_EQ(CircleFields(), (QStringList{"111", "22", "33"}));
    EXPECT_TRUE(Enabled("CommandCog"));
    EXPECT_TRUE(Enabled("CommandLoad"));
    EXPECT_EQ(Picture("PictureSumX"), WhitePicture(96, 40));
    EXPECT_EQ(CogFields(), (QStringList{"", "", ""}));
}

// Cog runs twice because the first run leaves its marks in PictureCog. The second must still match
// a detector run on an unmarked picture, so neither the result nor the marks may depend on what an
// earlier run drew.
TEST_F(FormMainCommandsTest, CogMarksPlotsAndShowsTheSameResultEachTime)
{
    const DetectorView expected = ExpectedCog(BallFrame());
    // Pins the expected result to fixed numbers before the window is involved; a change in the
    // detector stops the test here instead of passing because both sides changed alike.
    ASSERT_EQ(expected.result, (QStringList{"25", "34", "5"}));
    WriteFrame("001", BallFrame());
    Click("CommandLoad");
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        Click("CommandCog");
        EXPECT_EQ(CogFields(), expected.result);
        EXPECT_EQ(Picture("PictureCog"), expected.cog);
        EXPECT_EQ(Picture("PictureSumX"), expected.sumX);
        EXPECT_EQ(Picture("PictureSumY"), expected.sumY);
        EXPECT_EQ(Picture("PictureKalun"), ShownFrame(BallFrame()));
        EXPECT_TRUE(Enabled("CommandCog"));
    }
}

// After the second load the window shows two frames at once: pictures and circle belong to 002,
// while the Cog fields and plots still belong to 001. That is why the expected plots come from
// BallFrame.
TEST_F(FormMainCommandsTest, LoadAfterCogWipesTheMarksAndKeepsResultAndPlots)
{
    WriteFrame("001", BallFrame());
    WriteFrame("002", PlainFrame());
    Click("CommandLoad");
    Click("CommandCog");
    const DetectorView ball = ExpectedCog(BallFrame());

    Load("002");
    EXPECT_EQ(Picture("PictureCog"), ShownFrame(PlainFrame()));
    EXPECT_EQ(Picture("PictureKalun"), ShownFrame(PlainFrame()));
    EXPECT_EQ(CogFields(), ball.result);
    EXPECT_EQ(Picture("PictureSumX"), ball.sumX);
    EXPECT_EQ(Picture("PictureSumY"), ball.sumY);
    EXPECT_EQ(CircleFields(), (QStringList{"7", QString::number(PlainFrame()[CircleYOffset]),
                                           QString::number(PlainFrame()[CircleROffset])}));
}

// A frame that cannot be read is reported in a box that names the file and
// the reason; the program goes on and nothing shown changes.
TEST_F(FormMainCommandsTest, FailedLoadReportsAndKeepsEverything)
{
    struct FailureCase {
        const char* number;
        const char* reason;
    };
    const FailureCase cases[] = {{"7", "No such file or directory"}, {"8", "Is a directory"}};
    // A directory under a frame's name makes the read fail for another reason than a missing file
    // does.
    ASSERT_TRUE(QDir().mkdir(QStringLiteral("kalun8.bin")));
    WriteFrame("001", BallFrame());
    Click("CommandLoad");
    Click("CommandCog");
    // Fills the Y, U and V readout, so that the snapshots compare real values there.
    MoveOver("PictureKalun", {20.0, 31.0});
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.number);
        const Shown before = WhatIsShown();
        Load(QString::fromLatin1(c.number));

        QPointer<QMessageBox> box = m_form.findChild<QMessageBox*>();
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isVisible());
        EXPECT_TRUE(box->informativeText().contains(QStringLiteral("kalun%1.bin").arg(c.number)));
        EXPECT_TRUE(box->informativeText().contains(QString::fromLatin1(c.reason)));
        EXPECT_TRUE(WhatIsShown() == before);
        EXPECT_TRUE(Enabled("CommandLoad"));
        EXPECT_TRUE(m_form.isVisible());

        // OK closes the box, but its deletion is deferred; sending the DeferredDelete events
        // carries it out now. Otherwise the next round's findChild could return this old box, and
        // the check after the loop could find one left over.
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(box.isNull());
    }
    Load(QStringLiteral("001"));
    EXPECT_EQ(m_form.findChild<QMessageBox*>(), nullptr);
    EXPECT_EQ(Picture("PictureCog"), ShownFrame(BallFrame()));
}

// No frame file is written, so the name the window starts with, 001, leads to a failed load.
TEST_F(FormMainCommandsTest, FailedFirstLoadLeavesTheStartedState)
{
    Click("CommandLoad");
    ASSERT_NE(m_form.findChild<QMessageBox*>(), nullptr);
    EXPECT_TRUE(Enabled("CommandLoad"));
    EXPECT_FALSE(Enabled("CommandCog"));
    EXPECT_EQ(Picture("PictureKalun"), WhitePicture(96, 72));
    EXPECT_EQ(CircleFields(), (QStringList{"", "", ""}));
}

// A read from a mount that hangs, simulated by a loader held at a gate,
// leaves the window answering: Load stays disabled, the readout and the
// other commands go on, Escape gives the read up, a later Load shows its
// frame, and what the hung read returns at last is dropped.
TEST_F(FormMainCommandsTest, AReadThatHangsLeavesTheWindowAnsweringAndCanBeGivenUp)
{
    // Shared between the test and the loader, which holds its own reference: if an assertion ends
    // the test early, a worker still waiting on the semaphore does not lose it.
    struct Gate {
        std::binary_semaphore open{0};
        std::atomic<bool> entered = false;
    };
    auto gate = std::make_shared<Gate>();
    WriteFrame("001", BallFrame());
    WriteFrame("7", PlainFrame());
    FormMain form(nullptr, [gate](const std::string& path) {
        // Only frame 7 is held at the gate; 001 is read straight through, so the later load can
        // finish while the earlier one still hangs.
        if (path == "kalun7.bin") {
            gate->entered = true;
            gate->open.acquire();
        }
        return LoadFrameFile(path);
    });
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    auto* load = form.findChild<QPushButton*>(QStringLiteral("CommandLoad"));
    auto* fileName = form.findChild<QLineEdit*>(QStringLiteral("TextFileName"));
    auto* circleX = form.findChild<QLineEdit*>(QStringLiteral("TextCircleX"));

    fileName->setText(QStringLiteral("7"));
    QTest::mouseClick(load, Qt::LeftButton);
    // Waits until the loader is inside the read; without this, Escape might come before the read
    // had begun and the test would not cover a hung one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate->entered.load(); }, LoadTimeoutMs));
    QTest::qWait(50);
    EXPECT_FALSE(load->isEnabled());
    EXPECT_TRUE(circleX->text().isEmpty());

    QTest::keyClick(fileName, Qt::Key_Escape);
    EXPECT_TRUE(load->isEnabled());
    EXPECT_FALSE(form.findChild<QAction*>(QStringLiteral("ActionCancelLoad"))->isEnabled());
    fileName->setText(QStringLiteral("001"));
    QTest::mouseClick(load, Qt::LeftButton);
    // Load is disabled while a read is under way, so its being enabled again marks the end of this
    // second load.
    ASSERT_TRUE(QTest::qWaitFor([&] { return load->isEnabled(); }, LoadTimeoutMs));
    EXPECT_EQ(circleX->text(), QStringLiteral("111"));

    gate->open.release();
    // Runs the event loop long enough for a late result to show itself: if the released read of
    // frame 7 were still delivered, the circle's X would change from 111 to 7.
    QTest::qWait(100);
    EXPECT_EQ(circleX->text(), QStringLiteral("111"));
    EXPECT_EQ(form.findChild<QMessageBox*>(), nullptr);
}

}  // namespace
