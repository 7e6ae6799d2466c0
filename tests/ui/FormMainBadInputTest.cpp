#include <QMessageBox>
#include <QPointer>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <optional>

#include "Circle.h"
#include "FormMainFixture.h"
#include "PixelReadout.h"

namespace {

using testframes::Bytes;

// The frame loaded before each bad input; every byte differs from its neighbours.
const FrameData GoodFrame = testframes::CountingFrame();

FrameData FrameWithCircle(std::uint8_t x, std::uint8_t y, std::uint8_t r)
{
    FrameData frame = testframes::FrameWithGroups(20, 29, 5, 9);
    SetStoredCircle(frame, Circle{x, y, r});
    return frame;
}

// A frame whose file holds only its first `count` bytes: the rest reads as 0.
FrameData Truncated(const FrameData& frame, std::size_t count)
{
    FrameData shown{};
    std::copy_n(frame.begin(), count, shown.begin());
    return shown;
}

const FrameData ShortFrame = FrameWithCircle(40, 30, 9);
const FrameData BlankNameFrame = FrameWithCircle(1, 2, 3);
const FrameData AccentedNameFrame = FrameWithCircle(4, 5, 6);
const FrameData OutsideFrame = FrameWithCircle(7, 8, 9);

// The pixel whose "V" readout is the trailer's circle X: it shows whether the
// frame behind the pictures is still the one they show.
constexpr QPointF LastPixel{95, 71};

// One thing a user types, with what is on disk for it (made by MakeBadInputs):
// either the frame it loads or the reason shown in the LoadFailure box.
struct BadInputCase {
    const char* what;
    QString typed;
    std::optional<FrameData> loads;
    QString failure;
};

// What Load does with each: the viewer's own folder is "frames" below the test's folder.
std::vector<BadInputCase> BadInputCases()
{
    return {
        {"missing frame", "7", std::nullopt, "kalun7.bin: No such file or directory"},
        {"folder named like a frame", "8", std::nullopt, "kalun8.bin: Is a directory"},
        {"empty file", "10", FrameData{}, {}},
        {"1 byte", "11", Truncated(GoodFrame, 1), {}},
        {"13826 bytes", "12", Truncated(ShortFrame, FrameBytes - 1), {}},
        {"NUL in the name", QStringLiteral("1") + QChar(u'\0'), std::nullopt,
         "kalun1\\0.bin: the name holds a NUL character"},
        {"blank inside the name", "a b", BlankNameFrame, {}},
        {"blanks around a number", " 7 ", std::nullopt, "kalun 7 .bin: No such file or directory"},
        {"non-ASCII name", QStringLiteral("été"), AccentedNameFrame, {}},
        {"non-ASCII name, missing", QStringLiteral("日本"), std::nullopt, "kalun日本.bin: No such file or directory"},
        {"path outside the folder", "/../../outside/f", OutsideFrame, {}},
        {"/dev/zero under a frame's name", "9", FrameData{}, {}},
    };
}

class FormMainBadInputTest : public FormMainTest {
protected:
    FormMainBadInputTest() { MakeBadInputs(); }

    void MakeBadInputs()
    {
        const auto frames = m_folder.Path() / "frames";
        std::filesystem::create_directories(frames / "kalun8.bin");
        std::filesystem::create_directories(frames / "kalun");  // so "kalun/../.." resolves
        std::filesystem::create_directories(m_folder.Path() / "outside");
        m_folder.Write("frames/kalun001.bin", Bytes(GoodFrame));
        m_folder.Write("frames/kalun10.bin", {});
        m_folder.Write("frames/kalun11.bin", Bytes(GoodFrame, 1));
        m_folder.Write("frames/kalun12.bin", Bytes(ShortFrame, FrameBytes - 1));
        m_folder.Write("frames/kaluna b.bin", Bytes(BlankNameFrame));
        m_folder.Write("frames/kalun\xc3\xa9t\xc3\xa9.bin", Bytes(AccentedNameFrame));
        m_folder.Write("outside/f.bin", Bytes(OutsideFrame));
        std::filesystem::create_symlink("/dev/zero", frames / "kalun9.bin");
        QDir::setCurrent(QString::fromStdString(frames.string()));
    }

    // What the window shows of the loaded frame: both pictures, the stored
    // circle, Cog's state and the readout at LastPixel.
    struct Shown {
        std::vector<PixelQuad> kalun, cog;
        QStringList fields;
        bool cogEnabled;
        bool operator==(const Shown&) const = default;
    };
    Shown WhatIsShown()
    {
        MoveOver("PictureKalun", LastPixel);
        return Shown{Picture("PictureKalun"),
                     Picture("PictureCog"),
                     {Text("TextCircleX"), Text("TextCircleY"), Text("TextR"), Text("TextY"), Text("TextU"),
                      Text("TextV")},
                     Enabled("CommandCog")};
    }

    // What the window shows once `frame` is loaded.
    static Shown Showing(const FrameData& frame)
    {
        const PixelReadout readout = *ReadPixel(frame, LastPixel.x(), LastPixel.y());
        return Shown{ShownFrame(frame),
                     ShownFrame(frame),
                     {QString::number(frame[CircleXOffset]), QString::number(frame[CircleYOffset]),
                      QString::number(frame[CircleROffset]), QString::number(readout.Y), QString::number(readout.U),
                      QString::number(readout.V)},
                     true};
    }

    void DismissFailure(QMessageBox* box)
    {
        QPointer<QMessageBox> dismissed = box;
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(dismissed.isNull());
    }
};

// The line edit passes a typed NUL on to Load, where it is refused: the
// operating system would open the name only up to the NUL.
TEST_F(FormMainBadInputTest, NameFieldKeepsANulCharacter)
{
    SetText("TextFileName", QStringLiteral("1") + QChar(u'\0'));
    EXPECT_EQ(Text("TextFileName").size(), 2);
}

// Every bad input is reported or loaded as the frame format defines; a report
// leaves the earlier frame, its pictures and its fields exactly as they were.
TEST_F(FormMainBadInputTest, EachBadInputLoadsOrIsReportedAndLosesNothing)
{
    for (const BadInputCase& c : BadInputCases()) {
        SCOPED_TRACE(c.what);
        Load(QStringLiteral("001"));
        ASSERT_EQ(m_form.findChild<QMessageBox*>(), nullptr);
        const Shown before = WhatIsShown();
        ASSERT_TRUE(before == Showing(GoodFrame));

        Load(c.typed);
        QMessageBox* box = m_form.findChild<QMessageBox*>();
        EXPECT_TRUE(Enabled("CommandLoad"));
        EXPECT_TRUE(m_form.isVisible());
        if (c.loads) {
            EXPECT_EQ(box, nullptr) << box->informativeText().toStdString();
            EXPECT_TRUE(WhatIsShown() == Showing(*c.loads));
            continue;
        }
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isVisible());
        EXPECT_EQ(box->informativeText(), c.failure);
        EXPECT_TRUE(WhatIsShown() == before);
        DismissFailure(box);
    }
}

// Only the frame's first bytes are read, however long the file: a 4 GiB file
// that holds no data past them loads like a complete frame.
TEST_F(FormMainBadInputTest, HugeFileLoadsItsFirstFrame)
{
    constexpr off_t HugeBytes = off_t{4} << 30;
    const auto path = m_folder.Write("frames/kalun13.bin", Bytes(ShortFrame));
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    const bool grown = ::ftruncate(fd, HugeBytes) == 0;
    ::close(fd);
    if (!grown)
        GTEST_SKIP() << "the temporary folder's file system holds no sparse 4 GiB file";
    ASSERT_EQ(std::filesystem::file_size(path), static_cast<std::uintmax_t>(HugeBytes));

    Load(QStringLiteral("13"));
    EXPECT_EQ(m_form.findChild<QMessageBox*>(), nullptr);
    EXPECT_TRUE(WhatIsShown() == Showing(ShortFrame));
}

// A file of another length than a frame's loads as the format defines, and
// the name field says how it was read, in the scan's words; a whole frame
// says nothing. The stored circle shows as unsigned bytes.
TEST_F(FormMainBadInputTest, FileLengthIsNotedOnTheNameField)
{
    m_folder.Write("frames/kalun14.bin", Bytes(FrameWithCircle(200, 150, 255)));
    std::vector<std::uint8_t> longer = Bytes(GoodFrame);
    longer.resize(FrameBytes + 5);
    m_folder.Write("frames/kalun15.bin", longer);
    const struct {
        const char* typed;
        QString note;
    } cases[] = {
        {"12", "kalun12.bin: short file (13826 bytes): the missing bytes read as 0"},
        {"10", "kalun10.bin: short file (0 bytes): the missing bytes read as 0"},
        {"15", "kalun15.bin: long file (13832 bytes): only the first 13827 read"},
        {"14", ""},
    };
    auto* name = Find<QLineEdit>("TextFileName");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Load(QString::fromLatin1(c.typed));
        EXPECT_EQ(m_form.findChild<QMessageBox*>(), nullptr);
        EXPECT_EQ(name->toolTip(), c.note);
        EXPECT_EQ(name->accessibleDescription(), c.note);
    }
    EXPECT_EQ(QStringList({Text("TextCircleX"), Text("TextCircleY"), Text("TextR")}),
              QStringList({"200", "150", "255"}));
}

// A pipe named as a frame never holds the window: one a writer keeps open
// with nothing written is refused at once, naming it, and the frame shown
// stays; one without a writer reads as an empty file.
TEST_F(FormMainBadInputTest, PipeNamedAsAFrameIsRefusedAtOnce)
{
    const std::string pipe = (m_folder.Path() / "frames" / "kalun5.bin").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    Load(QStringLiteral("001"));
    const Shown before = WhatIsShown();

    const int writer = ::open(pipe.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    Load(QStringLiteral("5"));
    ::close(writer);
    auto* box = m_form.findChild<QMessageBox*>(QStringLiteral("LoadFailure"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->informativeText(), QStringLiteral("kalun5.bin: it is a pipe with nothing to read"));
    EXPECT_TRUE(WhatIsShown() == before);
    DismissFailure(box);

    Load(QStringLiteral("5"));
    EXPECT_EQ(m_form.findChild<QMessageBox*>(), nullptr);
    EXPECT_TRUE(WhatIsShown() == Showing(FrameData{}));
}

}  // namespace
