#include "FollowFrames.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Circle.h"
#include "ColourRules.h"
#include "FileStamp.h"
#include "TestFrames.h"

namespace {

using namespace std::chrono_literals;
using testframes::TempDir;

// Short enough for fast tests, far longer than the writers' pauses even on a
// loaded machine.
constexpr auto TestSettle = 400ms;
constexpr auto TestShortSettle = 800ms;
constexpr auto RowWait = 10s;

// A frame told apart from others by its stored circle's X.
FrameData FrameMarked(std::uint8_t x)
{
    FrameData frame = testframes::CountingFrame();
    SetStoredCircle(frame, Circle{x, 30, 8});
    return frame;
}

// "kalun2.bin X7 whole", "kalun3.bin X0 short file (5000 bytes)": which frame,
// which version, and whether it was read whole.
std::string Described(const ScanRow& row)
{
    const std::string note = row.note.empty() ? "whole" : row.note.substr(0, row.note.find(':'));
    const std::string folder = std::filesystem::path(row.file).parent_path().string() + "/";
    std::string error = row.error;
    for (std::size_t at = error.find(folder); at != std::string::npos; at = error.find(folder))
        error.erase(at, folder.size());
    return std::filesystem::path(row.file).filename().string() + " X" + std::to_string(row.stored.X) + " " +
           (row.Readable() ? note : error);
}

// Writes `frame`'s first `bytes` bytes into `path` in `pieces` write() calls
// with `pause` between them, as a device's capture does; `flags` say how the
// file is opened.
void WriteInPieces(const std::filesystem::path& path, const FrameData& frame, int pieces,
                   std::chrono::milliseconds pause, std::size_t bytes = FrameBytes, int flags = O_CREAT | O_TRUNC)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | flags, 0644);
    ASSERT_GE(fd, 0);
    const std::size_t piece = (bytes + pieces - 1) / pieces;
    for (std::size_t at = 0; at < bytes; at += piece) {
        if (at > 0)
            std::this_thread::sleep_for(pause);
        const std::size_t count = std::min(piece, bytes - at);
        ASSERT_EQ(::write(fd, frame.data() + at, count), static_cast<ssize_t>(count));
    }
    ::close(fd);
}

// A temporary folder followed on a thread of its own, its rows collected.
class FollowedFolder {
public:
    explicit FollowedFolder(const std::function<void(const std::filesystem::path&)>& before = {},
                            std::optional<std::chrono::milliseconds> poll = std::nullopt,
                            std::shared_ptr<FollowRulesChange> rulesChange = nullptr,
                            const std::map<std::string, FileStamp>* judgedBefore = nullptr)
    {
        if (before)
            before(m_dir.Path());
        FollowOptions options;
        options.poll = poll;
        options.rulesChange = std::move(rulesChange);
        if (judgedBefore)
            options.judgedBefore = *judgedBefore;
        options.settle = TestSettle;
        options.shortSettle = TestShortSettle;
        m_thread = std::jthread([this, options](std::stop_token stop) {
            m_end = FollowFrames(m_dir.Path().string(), options, m_sink, stop);
        });
        // Frames written from now on are new to the follower.
        EXPECT_TRUE(m_sink.WaitFor(0));
    }

    std::filesystem::path Path(const std::string& name) const { return m_dir.Path() / name; }
    const std::filesystem::path& Folder() const { return m_dir.Path(); }

    // Waits until `count` rows have come; false when they did not in time.
    bool WaitForRows(std::size_t count) { return m_sink.WaitFor(count); }

    // Stops following, after a pause in which a row judged twice, or a short
    // frame judged too early, would come.
    std::vector<std::string> Stop()
    {
        std::this_thread::sleep_for(TestShortSettle + 150ms);
        m_thread.request_stop();
        m_thread.join();
        return m_sink.Rows();
    }

    const FollowEnd& End() const { return m_end; }
    std::size_t Frames() { return m_sink.Frames(); }
    std::string How() { return m_sink.How(); }

private:
    class Sink : public FollowSink {
    public:
        void Started(const std::string& how) override
        {
            const std::lock_guard lock(m_mutex);
            m_how = how;
            m_started = true;
            m_arrived.notify_all();
        }
        // The summary counts each frame once, with its last row. A version
        // judged again for new rules is marked "again".
        void Followed(const FollowedRow& followed) override
        {
            const std::lock_guard lock(m_mutex);
            EXPECT_EQ(followed.replaces, !m_frames.insert(followed.row.file).second);
            EXPECT_EQ(followed.soFar.frames, static_cast<int>(m_frames.size()));
            m_rows.push_back(Described(followed.row) + (followed.again ? " again" : ""));
            m_arrived.notify_all();
        }
        // Waits for following to start and `count` rows to come.
        bool WaitFor(std::size_t count)
        {
            std::unique_lock lock(m_mutex);
            return m_arrived.wait_for(lock, RowWait, [&] { return m_started && m_rows.size() >= count; });
        }
        std::string How()
        {
            const std::lock_guard lock(m_mutex);
            return m_how;
        }
        std::size_t Frames()
        {
            const std::lock_guard lock(m_mutex);
            return m_frames.size();
        }
        std::vector<std::string> Rows()
        {
            const std::lock_guard lock(m_mutex);
            return m_rows;
        }

    private:
        std::mutex m_mutex;
        std::condition_variable m_arrived;
        std::vector<std::string> m_rows;
        std::set<std::string> m_frames;
        bool m_started = false;
        std::string m_how;
    };

    TempDir m_dir;
    Sink m_sink;
    FollowEnd m_end;
    std::jthread m_thread;
};

// A writer works in the followed folder; it may wait for rows, so that one
// version is judged before the next replaces it.
struct WriterCase {
    const char* name;
    std::function<void(FollowedFolder&)> write;
    std::vector<std::string> rows;  // in order, each exactly once
};

const WriterCase WriterCases[] = {
    {"WholeFilesInOneWrite",
     [](FollowedFolder& folder) {
         for (std::uint8_t n = 1; n <= 3; ++n)
             WriteInPieces(folder.Path("kalun" + std::to_string(n) + ".bin"), FrameMarked(n), 1, 0ms);
     },
     {"kalun1.bin X1 whole", "kalun2.bin X2 whole", "kalun3.bin X3 whole"}},
    {"PiecesWithShortPauses",
     [](FollowedFolder& folder) {
         for (std::uint8_t n = 1; n <= 3; ++n)
             WriteInPieces(folder.Path("kalun" + std::to_string(n) + ".bin"), FrameMarked(n), 5, 3ms);
     },
     {"kalun1.bin X1 whole", "kalun2.bin X2 whole", "kalun3.bin X3 whole"}},
    {"SlowWriterInManySmallPieces",
     [](FollowedFolder& folder) { WriteInPieces(folder.Path("kalun1.bin"), FrameMarked(9), 40, 15ms); },
     {"kalun1.bin X9 whole"}},
    {"NumbersThatSkip",
     [](FollowedFolder& folder) {
         for (const int n : {3, 40, 7000})
             WriteInPieces(folder.Path("kalun" + std::to_string(n) + ".bin"),
                           FrameMarked(static_cast<std::uint8_t>(n % 256)), 3, 2ms);
     },
     {"kalun3.bin X3 whole", "kalun40.bin X40 whole", "kalun7000.bin X88 whole"}},
    {"ReplacedByRenameAndRewrittenInPlace",
     [](FollowedFolder& folder) {
         WriteInPieces(folder.Path("kalun1.bin"), FrameMarked(1), 3, 2ms);
         ASSERT_TRUE(folder.WaitForRows(1));
         WriteInPieces(folder.Path("next.tmp"), FrameMarked(2), 1, 0ms);
         std::filesystem::rename(folder.Path("next.tmp"), folder.Path("kalun1.bin"));
         ASSERT_TRUE(folder.WaitForRows(2));
         WriteInPieces(folder.Path("kalun1.bin"), FrameMarked(3), 4, 3ms);
         ASSERT_TRUE(folder.WaitForRows(3));
         // Overwritten without truncating: at full length all along.
         WriteInPieces(folder.Path("kalun1.bin"), FrameMarked(4), 4, 3ms, FrameBytes, 0);
     },
     {"kalun1.bin X1 whole", "kalun1.bin X2 whole", "kalun1.bin X3 whole", "kalun1.bin X4 whole"}},
    {"WriterStoppingHalfWayLeavesOneShortRow",
     [](FollowedFolder& folder) {
         WriteInPieces(folder.Path("kalun1.bin"), FrameMarked(1), 4, 3ms, 5000);
         WriteInPieces(folder.Path("kalun2.bin"), FrameMarked(2), 4, 3ms);
     },
     {"kalun1.bin X0 short file (5000 bytes)", "kalun2.bin X2 whole"}},
    {"WriterPausingWithAShortFileOpen",
     [](FollowedFolder& folder) {
         const int fd = ::open(folder.Path("kalun1.bin").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
         const FrameData frame = FrameMarked(1);
         ASSERT_EQ(::write(fd, frame.data(), 5000), 5000);
         std::this_thread::sleep_for(TestSettle + 200ms);
         ASSERT_EQ(::write(fd, frame.data() + 5000, FrameBytes - 5000), static_cast<ssize_t>(FrameBytes - 5000));
         ::close(fd);
     },
     {"kalun1.bin X1 whole"}},
    {"PreallocatedThenWrittenWithPauses",
     [](FollowedFolder& folder) {
         const int fd = ::open(folder.Path("kalun1.bin").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
         ASSERT_EQ(::ftruncate(fd, FrameBytes), 0);
         const FrameData frame = FrameMarked(1);
         // The last piece first, as a capture that writes a frame's pieces as they come.
         ASSERT_EQ(::pwrite(fd, frame.data() + 8000, FrameBytes - 8000, 8000), static_cast<ssize_t>(FrameBytes - 8000));
         std::this_thread::sleep_for(50ms);
         ASSERT_EQ(::pwrite(fd, frame.data(), 8000, 0), 8000);
         ::close(fd);
     },
     {"kalun1.bin X1 whole"}},
    {"LongFileJudgedAgainAsAScanSeesIt",
     [](FollowedFolder& folder) {
         WriteInPieces(folder.Path("kalun1.bin"), FrameMarked(1), 2, 3ms);
         ASSERT_TRUE(folder.WaitForRows(1));
         const int fd = ::open(folder.Path("kalun1.bin").c_str(), O_WRONLY | O_APPEND);
         ASSERT_EQ(::write(fd, "tail", 4), 4);
         ::close(fd);
     },
     {"kalun1.bin X1 whole", "kalun1.bin X1 long file (13831 bytes)"}},
    {"FolderEmptiedAndFilledAgain",
     [](FollowedFolder& folder) {
         WriteInPieces(folder.Path("kalun1.bin"), FrameMarked(1), 2, 2ms);
         WriteInPieces(folder.Path("kalun2.bin"), FrameMarked(2), 2, 2ms);
         ASSERT_TRUE(folder.WaitForRows(2));
         for (const auto& entry : std::filesystem::directory_iterator(folder.Folder()))
             std::filesystem::remove(entry.path());
         WriteInPieces(folder.Path("kalun1.bin"), FrameMarked(5), 2, 2ms);
     },
     {"kalun1.bin X1 whole", "kalun2.bin X2 whole", "kalun1.bin X5 whole"}},
    {"OtherNamesAreLeftAloneAndEntriesThatAreNoFrameAreErrorRows",
     [](FollowedFolder& folder) {
         WriteInPieces(folder.Path("notes.txt"), FrameMarked(1), 1, 0ms);
         WriteInPieces(folder.Path("kalun01x.bin"), FrameMarked(1), 1, 0ms);
         std::filesystem::create_directory(folder.Path("kalun5.bin"));
         ASSERT_TRUE(folder.WaitForRows(1));
         ASSERT_EQ(::mkfifo(folder.Path("kalun7.bin").c_str(), 0644), 0);
         ASSERT_TRUE(folder.WaitForRows(2));
         std::filesystem::create_symlink(folder.Path("nowhere"), folder.Path("kalun8.bin"));
         ASSERT_TRUE(folder.WaitForRows(3));
         WriteInPieces(folder.Path("kalun6.bin"), FrameMarked(6), 1, 0ms);
     },
     {"kalun5.bin X0 cannot read frame kalun5.bin: Is a directory",
      "kalun7.bin X0 short file (0 bytes)",  // as a scan reads a pipe
      "kalun8.bin X0 cannot read frame kalun8.bin: No such file or directory", "kalun6.bin X6 whole"}},
};

void PrintTo(const WriterCase& writer, std::ostream* out)
{
    *out << writer.name;
}

class FollowWriters : public testing::TestWithParam<WriterCase> {};

TEST_P(FollowWriters, EveryWholeVersionIsJudgedOnceAndNoHalfFrameEver)
{
    const WriterCase& writer = GetParam();
    FollowedFolder folder;
    EXPECT_EQ(folder.How(), "as the system tells of each write (inotify)");
    writer.write(folder);
    EXPECT_TRUE(folder.WaitForRows(writer.rows.size()));
    EXPECT_EQ(folder.Stop(), writer.rows);
    EXPECT_EQ(folder.End().error, "");
    EXPECT_EQ(folder.End().summary.frames, static_cast<int>(folder.Frames()));
}

INSTANTIATE_TEST_SUITE_P(Writers, FollowWriters, testing::ValuesIn(WriterCases),
                         [](const testing::TestParamInfo<WriterCase>& writer) { return writer.param.name; });

// Frames already there are judged first, by number as a scan lists them (a
// short one once it has been quiet long enough), then the new ones.
TEST(FollowFrames, FramesAlreadyThereComeFirstByNumber)
{
    FollowedFolder folder([](const std::filesystem::path& dir) {
        for (const int n : {10, 2, 1})
            WriteInPieces(dir / ("kalun" + std::to_string(n) + ".bin"), FrameMarked(static_cast<std::uint8_t>(n)), 1,
                          0ms);
        WriteInPieces(dir / "kalun3.bin", FrameMarked(3), 1, 0ms, 100);
    });
    ASSERT_TRUE(folder.WaitForRows(4));
    WriteInPieces(folder.Path("kalun4.bin"), FrameMarked(4), 2, 2ms);
    EXPECT_TRUE(folder.WaitForRows(5));
    EXPECT_EQ(folder.Stop(),
              (std::vector<std::string>{"kalun1.bin X1 whole", "kalun2.bin X2 whole", "kalun10.bin X10 whole",
                                        "kalun3.bin X0 short file (100 bytes)", "kalun4.bin X4 whole"}));
}

// A frame closed just before following began waits for its second look,
// while the next, closed just after, is whole at once: still they come by
// number, as a scan lists them.
TEST(FollowFrames, FramesAlreadyThereComeByNumberWhenALaterOneIsWholeFirst)
{
    const FrameData second = FrameMarked(2);
    int writing = -1;
    FollowedFolder folder([&](const std::filesystem::path& dir) {
        WriteInPieces(dir / "kalun1.bin", FrameMarked(1), 1, 0ms);
        writing = ::open((dir / "kalun2.bin").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        ASSERT_EQ(::write(writing, second.data(), 100), 100);
    });
    ASSERT_GE(writing, 0);
    ASSERT_EQ(::write(writing, second.data() + 100, FrameBytes - 100), static_cast<ssize_t>(FrameBytes - 100));
    ::close(writing);
    EXPECT_TRUE(folder.WaitForRows(2));
    EXPECT_EQ(folder.Stop(), (std::vector<std::string>{"kalun1.bin X1 whole", "kalun2.bin X2 whole"}));
}

// A stop request ends an idle follower at once, however long it has slept;
// one in the middle of a short frame's settle time too.
TEST(FollowFrames, StopWakesTheFollowerAtOnce)
{
    for (const bool settling : {false, true}) {
        TempDir dir;
        if (settling)
            WriteInPieces(dir.Path() / "kalun1.bin", FrameMarked(1), 1, 0ms, 10);
        class NoRows : public FollowSink {
            void Row(const ScanRow&, const ScanSummary&) override {}
        } sink;
        FollowOptions options;
        options.settle = 1h;
        std::stop_source stop;
        auto followed = std::async(std::launch::async,
                                   [&] { return FollowFrames(dir.Path().string(), options, sink, stop.get_token()); });
        std::this_thread::sleep_for(100ms);
        stop.request_stop();
        ASSERT_EQ(followed.wait_for(RowWait), std::future_status::ready);
        EXPECT_EQ(followed.get().error, "");
    }
}

TEST(FollowFrames, AMissingOrVanishingFolderEndsWithItsReason)
{
    class NoRows : public FollowSink {
        void Row(const ScanRow&, const ScanSummary&) override {}
    } sink;
    const TempDir dir;
    const FollowEnd missing = FollowFrames((dir.Path() / "none").string(), {}, sink, {});
    EXPECT_EQ(missing.error, "cannot follow " + (dir.Path() / "none").string() + ": No such file or directory");

    std::filesystem::create_directory(dir.Path() / "gone");
    auto followed =
        std::async(std::launch::async, [&] { return FollowFrames((dir.Path() / "gone").string(), {}, sink, {}); });
    std::this_thread::sleep_for(100ms);
    std::filesystem::remove(dir.Path() / "gone");
    ASSERT_EQ(followed.wait_for(RowWait), std::future_status::ready);
    EXPECT_EQ(followed.get().error,
              (dir.Path() / "gone").string() + " was removed or moved away while it was followed");

    // A process working in the folder (here an open descriptor, as a viewer
    // started in it holds) keeps the system from telling of its removal.
    std::filesystem::create_directory(dir.Path() / "in use");
    const int inUse = ::open((dir.Path() / "in use").c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(inUse, 0);
    followed =
        std::async(std::launch::async, [&] { return FollowFrames((dir.Path() / "in use").string(), {}, sink, {}); });
    std::this_thread::sleep_for(100ms);
    std::filesystem::remove(dir.Path() / "in use");
    const bool ended = followed.wait_for(RowWait) == std::future_status::ready;
    ::close(inUse);
    ASSERT_TRUE(ended);
    EXPECT_EQ(followed.get().error,
              (dir.Path() / "in use").string() + " was removed or moved away while it was followed");
}

// Following by listing the folder, as on a network file system, finds each
// frame whole by the same rules, its writer's close unseen: a frame is whole
// once two listings find it unchanged.
TEST(FollowFrames, FollowingByListingJudgesEachWholeFrameOnce)
{
    FollowedFolder folder({}, 100ms);
    EXPECT_EQ(folder.How(), "by listing it every 100 ms (as asked)");
    WriteInPieces(folder.Path("kalun1.bin"), FrameMarked(1), 4, 3ms);
    WriteInPieces(folder.Path("kalun2.bin"), FrameMarked(2), 4, 3ms, 5000);
    ASSERT_TRUE(folder.WaitForRows(2));
    WriteInPieces(folder.Path("next.tmp"), FrameMarked(3), 1, 0ms);
    std::filesystem::rename(folder.Path("next.tmp"), folder.Path("kalun1.bin"));
    EXPECT_TRUE(folder.WaitForRows(3));
    EXPECT_EQ(folder.Stop(), (std::vector<std::string>{"kalun1.bin X1 whole", "kalun2.bin X0 short file (5000 bytes)",
                                                       "kalun1.bin X3 whole"}));
}

// New rules reach a running follower: the frames judged so far are judged
// again with them, each row replacing its earlier one, and new frames are
// judged with them; following goes on all the while.
TEST(FollowFrames, NewRulesJudgeTheFramesAgainWithoutFollowingAnew)
{
    const auto rulesChange = std::make_shared<FollowRulesChange>();
    FollowedFolder folder({}, std::nullopt, rulesChange);
    const FrameData ball = testframes::BallWithStoredCircle(Circle{40, 34, 5});
    WriteInPieces(folder.Path("kalun1.bin"), ball, 2, 2ms);
    ASSERT_TRUE(folder.WaitForRows(1));
    ColourRules busyNever = DeviceColourRules();
    busyNever.BusyAbove = MaxBusyAbove;  // no column or row is ever busy: 0, 0, 0
    rulesChange->Change(busyNever);
    ASSERT_TRUE(folder.WaitForRows(2));
    WriteInPieces(folder.Path("kalun2.bin"), ball, 2, 2ms);
    ASSERT_TRUE(folder.WaitForRows(3));
    EXPECT_EQ(folder.Stop(),
              (std::vector<std::string>{"kalun1.bin X40 whole", "kalun1.bin X40 whole again", "kalun2.bin X40 whole"}));
    EXPECT_EQ(folder.End().summary.frames, 2);
    EXPECT_EQ(folder.End().summary.Count(Verdict::Missed), 2);
}

// Following resumed with the versions judged before: a frame still as it
// was keeps its row and is not judged again, one changed since is, and a
// new frame need not wait for the frames skipped. Its end hands on every
// version judged, for the next follower to resume from.
TEST(FollowFrames, ResumedFollowingJudgesOnlyWhatChanged)
{
    std::map<std::string, FileStamp> judged;
    FollowedFolder folder(
        [&judged](const std::filesystem::path& dir) {
            for (const int n : {1, 2})
                WriteInPieces(dir / ("kalun" + std::to_string(n) + ".bin"), FrameMarked(static_cast<std::uint8_t>(n)),
                              1, 0ms);
            judged["kalun1.bin"] = StampOf((dir / "kalun1.bin").string()).value();
            judged["kalun2.bin"] = FileStamp{};  // a version written over since
        },
        std::nullopt, nullptr, &judged);
    ASSERT_TRUE(folder.WaitForRows(1));
    WriteInPieces(folder.Path("kalun3.bin"), FrameMarked(3), 2, 2ms);
    EXPECT_TRUE(folder.WaitForRows(2));
    EXPECT_EQ(folder.Stop(), (std::vector<std::string>{"kalun2.bin X2 whole", "kalun3.bin X3 whole"}));
    std::map<std::string, FileStamp> judgedAtEnd;
    for (const char* name : {"kalun1.bin", "kalun2.bin", "kalun3.bin"})
        judgedAtEnd[name] = StampOf(folder.Path(name).string()).value();
    EXPECT_EQ(folder.End().judged, judgedAtEnd);
}

// The sink's exception ends following and reaches the caller.
TEST(FollowFrames, ASinkThatThrowsEndsFollowing)
{
    class Throwing : public FollowSink {
        void Row(const ScanRow&, const ScanSummary&) override { throw std::runtime_error("disk full"); }
    } sink;
    const TempDir dir;
    WriteInPieces(dir.Path() / "kalun1.bin", FrameMarked(1), 1, 0ms);
    EXPECT_THROW(FollowFrames(dir.Path().string(), {}, sink, {}), std::runtime_error);
}

}  // namespace
