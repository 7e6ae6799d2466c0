#include "FrameArrivals.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "FrameConstants.h"

namespace {

using namespace std::chrono_literals;
using Clock = FrameArrivals::Clock;

constexpr std::uint64_t ShortLength = 6000;

// A folder on a simulated clock: writers change its files, each change is
// told as the system tells it (an event, then a look), and the second looks
// FrameArrivals asks for are made when due. Every version found whole is
// judged at once; what the file held then is recorded.
class SimulatedFolder {
public:
    explicit SimulatedFolder(std::size_t judgedMemory = FrameArrivals::JudgedMemory)
        : m_arrivals(DefaultSettle, ShortFileSettle, judgedMemory)
    {
    }

    // Lets `span` pass, making the looks that come due meanwhile.
    void Pass(std::chrono::milliseconds span)
    {
        const Clock::time_point until = m_now + span;
        for (auto next = m_arrivals.NextLook(); next && *next <= until; next = m_arrivals.NextLook()) {
            m_now = std::max(m_now, *next);
            for (const std::string& name : m_arrivals.DueBy(m_now))
                Look(name, {});
        }
        m_now = until;
    }

    // A writer creates `name` empty (or empties it: O_TRUNC).
    void Create(const std::string& name)
    {
        m_files[name] = File{{1, ++m_lastInode, 0, WallNs(), WallNs(), true}, "empty"};
        Look(name, {.putInPlace = true});
    }
    // A write leaves `name` `size` bytes long, holding `bytes`.
    void Write(const std::string& name, std::uint64_t size, const std::string& bytes)
    {
        File& file = m_files.at(name);
        file.stamp.size = size;
        file.stamp.modifiedNs = file.stamp.changedNs = WallNs();
        file.bytes = bytes;
        Look(name, {});
    }
    // The writer's clock is set back, or the file system keeps coarse times:
    // the times stay old as it writes.
    void Write(const std::string& name, std::uint64_t size, const std::string& bytes, std::int64_t fixedTimeNs)
    {
        Write(name, size, bytes);
        m_files.at(name).stamp.modifiedNs = m_files.at(name).stamp.changedNs = fixedTimeNs;
        Look(name, {});
    }
    // utimensat(2), as touch and cp -p do; the system tells nothing of it here.
    void SetModified(const std::string& name, std::int64_t modifiedNs)
    {
        m_files.at(name).stamp.modifiedNs = modifiedNs;
        m_files.at(name).stamp.changedNs = WallNs();
    }
    // A file there already, that the system told nothing of.
    void Found(const std::string& name, std::uint64_t size, const std::string& bytes, std::int64_t timeNs)
    {
        m_files[name] = File{{1, ++m_lastInode, size, timeNs, timeNs, true}, bytes};
    }
    // A look at every file, as at the start of following.
    void LookAtAll()
    {
        for (const auto& [name, file] : m_files)
            Look(name, {});
    }
    void Close(const std::string& name) { Look(name, {.closedAfterWrite = true}); }
    // An event that comes late, of writes the file already shows.
    void LateEvent(const std::string& name) { Look(name, {}); }
    // A finished file renamed over `name`.
    void RenameIn(const std::string& name, const std::string& bytes)
    {
        m_files[name] = File{{1, ++m_lastInode, FrameBytes, WallNs(), WallNs(), true}, bytes};
        Look(name, {.putInPlace = true, .renamedIn = true});
    }

    const std::vector<std::string>& Judged() const { return m_judged; }
    const FrameArrivals& Arrivals() const { return m_arrivals; }

private:
    struct File {
        FileStamp stamp;
        std::string bytes;
    };

    std::int64_t WallNs() const
    {
        return 1'700'000'000'000'000'000 + std::chrono::nanoseconds(m_now.time_since_epoch()).count();
    }

    void Look(const std::string& name, const NameEvents& events)
    {
        const auto found = m_files.find(name);
        m_arrivals.Look(name, found == m_files.end() ? std::nullopt : std::optional(found->second.stamp), m_now,
                        events);
        for (const FrameArrivals::Whole& whole : m_arrivals.WholeVersions()) {
            ASSERT_EQ(whole.stamp, m_files.at(whole.name).stamp);
            m_judged.push_back(whole.name + " " + m_files.at(whole.name).bytes);
            m_arrivals.Judged(whole.name);
        }
    }

    FrameArrivals m_arrivals;
    Clock::time_point m_now{};
    std::map<std::string, File> m_files;
    ino_t m_lastInode = 0;
    std::vector<std::string> m_judged;
};

// A frame written front to back in `pieces`, `pause` apart, then closed.
void WriteFrame(SimulatedFolder& folder, const std::string& name, const std::string& bytes, int pieces,
                std::chrono::milliseconds pause)
{
    folder.Create(name);
    for (int piece = 1; piece <= pieces; ++piece) {
        folder.Pass(pause);
        folder.Write(name, FrameBytes * piece / pieces, piece == pieces ? bytes : "part");
    }
    folder.Close(name);
}

struct SimulatedWriter {
    const char* name;
    std::function<void(SimulatedFolder&)> write;
    std::vector<std::string> judged;  // in order, each once
};

const std::int64_t CardClockNs = 946'684'800'000'000'000;  // 2000-01-01, as a card's clock may say

const SimulatedWriter SimulatedWriters[] = {
    {"OldTimestampMidWrite",
     [](SimulatedFolder& folder) {
         folder.Create("kalun1.bin");
         folder.Write("kalun1.bin", ShortLength, "half", CardClockNs);
         folder.Pass(300ms);
         folder.Write("kalun1.bin", FrameBytes, "X1", CardClockNs);
         folder.Close("kalun1.bin");
     },
     {"kalun1.bin X1"}},
    {"PreallocatedThenPwrite",
     [](SimulatedFolder& folder) {
         folder.Create("kalun1.bin");
         folder.Write("kalun1.bin", FrameBytes, "zeros");  // ftruncate
         folder.Pass(300ms);
         folder.Write("kalun1.bin", FrameBytes, "half");
         folder.Pass(300ms);
         folder.Write("kalun1.bin", FrameBytes, "X1");
         folder.Close("kalun1.bin");
     },
     {"kalun1.bin X1"}},
    {"LastPieceFirst",
     [](SimulatedFolder& folder) {
         folder.Create("kalun1.bin");
         folder.Write("kalun1.bin", FrameBytes, "tail only");
         folder.Pass(50ms);
         folder.Write("kalun1.bin", FrameBytes, "X1");
         folder.Close("kalun1.bin");
     },
     {"kalun1.bin X1"}},
    {"PauseOf800msWithTheFileOpen",
     [](SimulatedFolder& folder) {
         folder.Create("kalun1.bin");
         folder.Write("kalun1.bin", ShortLength, "half");
         folder.Pass(800ms);
         folder.Write("kalun1.bin", FrameBytes, "X1");
         folder.Pass(800ms);
         folder.Close("kalun1.bin");
         // Preallocated: at full length through the pause.
         folder.Create("kalun2.bin");
         folder.Write("kalun2.bin", FrameBytes, "zeros");
         folder.Pass(800ms);
         folder.Write("kalun2.bin", FrameBytes, "X2");
         folder.Close("kalun2.bin");
     },
     {"kalun1.bin X1", "kalun2.bin X2"}},
    {"Closed6sAfterWriting",
     [](SimulatedFolder& folder) {
         folder.Create("kalun1.bin");
         folder.Write("kalun1.bin", FrameBytes, "X1");
         folder.Pass(6s);
         folder.Close("kalun1.bin");
         folder.Pass(6s);
         folder.LateEvent("kalun1.bin");
     },
     {"kalun1.bin X1"}},
    {"RenamedIn",
     [](SimulatedFolder& folder) {
         folder.RenameIn("kalun1.bin", "X1");
         folder.Pass(10s);
         folder.RenameIn("kalun1.bin", "X2");
     },
     {"kalun1.bin X1", "kalun1.bin X2"}},
    {"CopyKeepingAnOldTimestamp",
     [](SimulatedFolder& folder) {
         folder.Create("kalun1.bin");
         folder.Write("kalun1.bin", FrameBytes / 2, "half");
         folder.Write("kalun1.bin", FrameBytes, "X1");
         folder.SetModified("kalun1.bin", CardClockNs);
         folder.Close("kalun1.bin");
         folder.Pass(10s);
     },
     {"kalun1.bin X1"}},
    {"OneByteAWrite",
     [](SimulatedFolder& folder) {
         folder.Create("kalun1.bin");
         for (std::uint64_t size = 1; size <= FrameBytes; ++size) {
             folder.Pass(1ms);
             folder.Write("kalun1.bin", size, size == FrameBytes ? "X1" : "part");
         }
         folder.Close("kalun1.bin");
     },
     {"kalun1.bin X1"}},
    {"TruncatedAndWrittenAgain",
     [](SimulatedFolder& folder) {
         WriteFrame(folder, "kalun1.bin", "X1", 4, 5ms);
         folder.Pass(2s);
         folder.Write("kalun1.bin", 0, "empty");  // O_TRUNC on the same file
         WriteFrame(folder, "kalun1.bin", "X2", 4, 5ms);
     },
     {"kalun1.bin X1", "kalun1.bin X2"}},
    {"RewrittenInPlace",
     [](SimulatedFolder& folder) {
         WriteFrame(folder, "kalun1.bin", "X1", 2, 5ms);
         folder.Pass(2s);
         folder.Write("kalun1.bin", FrameBytes, "X1 and X2 mixed");
         folder.Pass(300ms);
         folder.Write("kalun1.bin", FrameBytes, "X2");
         folder.Close("kalun1.bin");
     },
     {"kalun1.bin X1", "kalun1.bin X2"}},
    {"GrownPastTheFrame",
     [](SimulatedFolder& folder) {
         WriteFrame(folder, "kalun1.bin", "X1", 2, 5ms);
         folder.Pass(2s);
         folder.Write("kalun1.bin", FrameBytes + 100, "X1 long");
         folder.Close("kalun1.bin");
     },
     {"kalun1.bin X1", "kalun1.bin X1 long"}},
    {"WriterEndingHalfWay",
     [](SimulatedFolder& folder) {
         folder.Create("kalun1.bin");
         folder.Write("kalun1.bin", ShortLength, "short");
         folder.Close("kalun1.bin");  // as the system closes a writer's files when it dies
         WriteFrame(folder, "kalun2.bin", "X2", 2, 5ms);
     },
     {"kalun1.bin short", "kalun2.bin X2"}},
    {"WriterStallingWithAShortFileOpen",
     [](SimulatedFolder& folder) {
         folder.Create("kalun1.bin");
         folder.Write("kalun1.bin", ShortLength, "short");
         folder.Pass(ShortFileSettle - 100ms);
         folder.Write("kalun1.bin", ShortLength + 1, "short");  // still writing: the wait starts again
         folder.Pass(ShortFileSettle + 100ms);
         folder.Write("kalun1.bin", FrameBytes, "X1");
         folder.Pass(DefaultSettle + 100ms);
     },
     {"kalun1.bin short", "kalun1.bin X1"}},
    {"FramesThereAtTheStartWithOldTimes",
     [](SimulatedFolder& folder) {
         folder.Found("kalun3.bin", ShortLength, "short", CardClockNs);
         folder.Found("kalun2.bin", FrameBytes, "X2", CardClockNs);
         folder.LookAtAll();
     },
     {"kalun2.bin X2", "kalun3.bin short"}},
};

void PrintTo(const SimulatedWriter& writer, std::ostream* out)
{
    *out << writer.name;
}

class ArrivingWriters : public testing::TestWithParam<SimulatedWriter> {};

TEST_P(ArrivingWriters, EachWholeVersionIsJudgedOnceAndNoPartEver)
{
    SimulatedFolder folder;
    GetParam().write(folder);
    folder.Pass(2 * ShortFileSettle);
    EXPECT_EQ(folder.Judged(), GetParam().judged);
}

INSTANTIATE_TEST_SUITE_P(Writers, ArrivingWriters, testing::ValuesIn(SimulatedWriters),
                         [](const testing::TestParamInfo<SimulatedWriter>& writer) { return writer.param.name; });

// Judged versions are remembered by count, not time: a late event long after
// judges nothing, and the oldest judged are forgotten first.
TEST(FrameArrivals, JudgedVersionsAreRememberedByCount)
{
    SimulatedFolder folder(3);
    for (const char* name : {"kalun1.bin", "kalun2.bin", "kalun3.bin", "kalun4.bin"})
        WriteFrame(folder, name, "X", 1, 1ms);
    folder.Pass(std::chrono::hours(2));
    folder.LateEvent("kalun4.bin");
    folder.LateEvent("kalun2.bin");
    EXPECT_EQ(folder.Judged().size(), 4U);
    EXPECT_EQ(folder.Arrivals().Names(), (std::vector<std::string>{"kalun2.bin", "kalun3.bin", "kalun4.bin"}));
}

// A frame removed is forgotten; one put in its place is a new version.
TEST(FrameArrivals, ARemovedFrameIsForgotten)
{
    FrameArrivals arrivals;
    const Clock::time_point start{};
    const FileStamp stamp{1, 7, FrameBytes, 1, 1, true};
    arrivals.Look("kalun1.bin", stamp, start, {.closedAfterWrite = true});
    ASSERT_EQ(arrivals.WholeVersions().size(), 1U);
    arrivals.Judged("kalun1.bin");
    arrivals.Look("kalun1.bin", std::nullopt, start + 1ms);
    EXPECT_TRUE(arrivals.Names().empty());
    arrivals.Look("kalun1.bin", stamp, start + 2ms, {.closedAfterWrite = true});
    EXPECT_EQ(arrivals.WholeVersions().size(), 1U);
}

// Entries a scan reports as errors are judged at once, once.
TEST(FrameArrivals, EntriesThatAreNoRegularFileAreWholeAtOnce)
{
    FrameArrivals arrivals;
    FileStamp pipe{1, 8, 0, 1, 1, false};
    arrivals.Look("kalun5.bin", pipe, Clock::time_point{});
    ASSERT_EQ(arrivals.WholeVersions().size(), 1U);
    arrivals.Judged("kalun5.bin");
    arrivals.Look("kalun5.bin", pipe, Clock::time_point{} + 1h);
    EXPECT_TRUE(arrivals.WholeVersions().empty());
    EXPECT_FALSE(arrivals.NextLook());
}

}  // namespace
