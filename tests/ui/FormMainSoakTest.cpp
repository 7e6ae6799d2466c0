#include <QMessageBox>

#include <unistd.h>

#include <array>
#include <cstddef>
#include <fstream>
#include <iostream>

#include "FormMainFixture.h"

// g++ says it builds with AddressSanitizer by a macro, clang by a feature test.
#if defined(__SANITIZE_ADDRESS__)
#define KALUN_WITH_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KALUN_WITH_ADDRESS_SANITIZER 1
#endif
#endif

#if defined(KALUN_WITH_ADDRESS_SANITIZER)
// AddressSanitizer keeps freed blocks in quarantine, so resident memory grows
// by design there; the bytes the program holds allocated are what must not.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

constexpr int Rounds = 10'000;
constexpr int SettledRound = 1'000;  // caches, fonts and the message box's first use are in place by then
constexpr int MissingEvery = 50;      // every 50th Load names a frame that is not there
// Growth allowed after SettledRound: allocator noise, far below a leak of even
// 100 bytes a round, which would come to 900,000 bytes.
constexpr std::size_t AllowedGrowth = 512 * 1024;

#if defined(KALUN_WITH_ADDRESS_SANITIZER)
std::size_t MemoryInUse()
{
    return __sanitizer_get_current_allocated_bytes();
}
const char* const MemoryMeasure = "allocated bytes";
#else
// Resident memory from /proc/self/statm: its second field, in pages.
std::size_t MemoryInUse()
{
    std::ifstream statm("/proc/self/statm");
    std::size_t sizePages = 0;
    std::size_t residentPages = 0;
    statm >> sizePages >> residentPages;
    return residentPages * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}
const char* const MemoryMeasure = "resident bytes";
#endif

// The frames Load alternates between: a ball Cog finds, one without target
// colour, and a tall bar the shape check turns down.
const std::array<FrameData, 3> SoakFrames{testframes::FrameWithGroups(30, 39, 10, 15), testframes::CountingFrame(),
                                          testframes::FrameWithGroups(0, 71, 40, 47)};

class FormMainSoakTest : public FormMainTest {
protected:
    void LoadAndDismissFailure(const QString& number)
    {
        Load(number);
        auto* box = m_form.findChild<QMessageBox*>();
        ASSERT_NE(box, nullptr);
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // One round as a user works: Load a frame, Cog, then move over a picture.
    void Round(int round)
    {
        if (round % MissingEvery == 0)
            LoadAndDismissFailure(QStringLiteral("404"));
        Load(QString::number(round % SoakFrames.size()));
        Click("CommandCog");
        MoveOver(round % 2 == 0 ? "PictureKalun" : "PictureCog", QPointF(round % FrameWidth, round % FrameHeight));
        QCoreApplication::processEvents();
    }
};

TEST_F(FormMainSoakTest, LoadCogAndReadoutTenThousandTimesHoldNoMoreMemory)
{
    for (std::size_t number = 0; number < SoakFrames.size(); ++number)
        WriteFrame(std::to_string(number), SoakFrames[number]);

    std::size_t settled = 0;
    for (int round = 1; round <= Rounds; ++round) {
        Round(round);
        if (round == SettledRound)
            settled = MemoryInUse();
    }
    const std::size_t last = MemoryInUse();
    std::cout << MemoryMeasure << " after round " << SettledRound << ": " << settled << ", after round " << Rounds
              << ": " << last << '\n';
    EXPECT_LE(last, settled + AllowedGrowth);

    EXPECT_EQ(m_form.findChild<QMessageBox*>(), nullptr);
    EXPECT_EQ(Picture("PictureKalun"), ShownFrame(SoakFrames[Rounds % SoakFrames.size()]));
}

}  // namespace
