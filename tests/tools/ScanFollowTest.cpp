#include "ScanCommand.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "FrameConstants.h"
#include "TestFrames.h"
#include "ToolRunner.h"

namespace {

using testframes::TempDir;
using toolrunner::FindProgram;
using toolrunner::Lines;
using toolrunner::ReadText;
using toolrunner::RunKalunFrame;
using toolrunner::RunProgram;
using toolrunner::ToolRun;

// Runs kalun-frame with `arguments` and sends it `signal` after `seconds`,
// through coreutils' timeout, which every Linux this tool runs on has; the
// run's own exit code is kept. The signal goes to kalun-frame alone, once,
// as Ctrl+C sends one to each process: timeout otherwise sends it to its whole
// process group as well, and a run under LeakSanitizer once hung at exit with
// that second signal pending.
ToolRun RunAndSignal(const std::string& signal, const std::string& seconds, const std::vector<std::string>& arguments,
                     const std::filesystem::path& workDir)
{
    const std::string timeout = FindProgram("timeout");
    EXPECT_NE(timeout, "") << "these tests send signals with coreutils' timeout";
    std::vector<std::string> words{timeout, "--foreground", "--preserve-status", "-s",
                                   signal,  seconds,        KALUN_FRAME_EXE};
    words.insert(words.end(), arguments.begin(), arguments.end());
    return RunProgram(words, workDir);
}

// What kalun-frame with `arguments` shows on a terminal of its own (a
// pseudo-terminal for standard input, output and error), as a person sees it.
std::string RunOnTerminal(std::vector<std::string> arguments, const std::filesystem::path& workDir)
{
    std::vector<std::string> words{KALUN_FRAME_EXE};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    int terminal = -1;
    const pid_t pid = ::forkpty(&terminal, nullptr, nullptr, nullptr);
    if (pid == 0) {
        if (::chdir(workDir.c_str()) == 0)
            ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    std::string screen;
    char buffer[4096];
    for (ssize_t got; pid > 0 && (got = ::read(terminal, buffer, sizeof buffer)) > 0;)
        screen.append(buffer, static_cast<std::size_t>(got));
    if (terminal >= 0)
        ::close(terminal);
    ::waitpid(pid, nullptr, 0);
    return screen;
}

// The rows of a run's CSV without the header, file by file.
std::vector<std::string> CsvRows(const std::string& csv)
{
    std::vector<std::string> rows = Lines(csv);
    if (!rows.empty())
        rows.erase(rows.begin());
    return rows;
}

// Following a live camera gives, frame by frame, what a scan of the finished
// folder gives: no frame judged half-written, none twice, none left out.
TEST(ScanFollow, FollowingALiveCameraGivesTheRowsOfAScanOfItsFrames)
{
    const TempDir dir;
    std::filesystem::create_directory(dir.Path() / "cam");
    ToolRun camera;
    std::thread writer([&] {
        camera = RunKalunFrame({"synth", "cam", "--live", "40", "--count", "24", "--seed", "3"}, dir.Path());
    });
    const ToolRun followed = RunKalunFrame(
        {"scan", "cam", "--follow", "--count", "24", "--from-start", "--csv", "followed.csv"}, dir.Path());
    writer.join();
    ASSERT_EQ(camera.exitCode, 0) << camera.err;
    EXPECT_EQ(camera.out, "wrote 24 frames to cam (seed 3)\n");
    ASSERT_EQ(followed.exitCode, 0) << followed.err;
    EXPECT_NE(followed.out.find("frames 24: 24 read, 0 unreadable"), std::string::npos) << followed.out;

    ASSERT_EQ(RunKalunFrame({"scan", "cam", "--csv", "scanned.csv"}, dir.Path()).exitCode, 0);
    EXPECT_EQ(CsvRows(ReadText(dir.Path() / "followed.csv")), CsvRows(ReadText(dir.Path() / "scanned.csv")));
}

// However following ends, the summary is printed and every report file is
// complete; rows are written as they come, so a pipe gets no summary line.
struct EndingCase {
    const char* name;
    const char* signal;  // sent after a while; "" for none
    std::vector<std::string> limit;
};

void PrintTo(const EndingCase& ending, std::ostream* out)
{
    *out << ending.name;
}

class ScanFollowEnding : public testing::TestWithParam<EndingCase> {};

TEST_P(ScanFollowEnding, LeavesTheSummaryAndCompleteReportFiles)
{
    const EndingCase& ending = GetParam();
    const TempDir dir;
    ASSERT_EQ(RunKalunFrame({"synth", "cam", "--count", "5"}, dir.Path()).exitCode, 0);
    std::vector<std::string> arguments{"scan",     "cam",     "--follow", "--json",      "--csv",
                                       "rows.csv", "--junit", "rows.xml", "--from-start"};
    arguments.insert(arguments.end(), ending.limit.begin(), ending.limit.end());
    const ToolRun run = *ending.signal != '\0' ? RunAndSignal(ending.signal, "2", arguments, dir.Path())
                                               : RunKalunFrame(arguments, dir.Path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 6U) << run.out;
    for (const std::string& line : lines)
        EXPECT_TRUE(nlohmann::json::accept(line)) << line;
    EXPECT_EQ(nlohmann::json::parse(lines.back())["summary"]["frames"], 5);
    EXPECT_EQ(CsvRows(ReadText(dir.Path() / "rows.csv")).size(), 5U);
    const std::string junit = ReadText(dir.Path() / "rows.xml");
    EXPECT_NE(junit.find("tests=\"5\""), std::string::npos) << junit;
    EXPECT_TRUE(junit.ends_with("</testsuites>\n")) << junit;
}

INSTANTIATE_TEST_SUITE_P(Endings, ScanFollowEnding,
                         testing::Values(EndingCase{"CtrlC", "INT", {}}, EndingCase{"Sigterm", "TERM", {}},
                                         EndingCase{"ClosedTerminal", "HUP", {}},
                                         EndingCase{"TimeLimit", "", {"--for", "3"}},
                                         EndingCase{"CountReached", "", {"--count", "5"}}),
                         [](const testing::TestParamInfo<EndingCase>& ending) { return ending.param.name; });

// Runs `script` with sh in `workDir`, KALUN_FRAME standing for the tool.
ToolRun RunShell(const std::string& script, const std::filesystem::path& workDir)
{
    return RunProgram({FindProgram("sh"), "-c", script}, workDir, {.environment = {"KALUN_FRAME=" KALUN_FRAME_EXE}});
}

// A reader of standard output that goes away (| head), or stalls while a
// stop comes, ends following as Ctrl+C does: the report files complete,
// no temporary file left, exit status 0.
TEST(ScanFollow, AReaderGoneOrStalledEndsFollowingWithCompleteFiles)
{
    const TempDir dir;
    ASSERT_EQ(RunKalunFrame({"synth", "cam", "--count", "600"}, dir.Path()).exitCode, 0);
    const ToolRun gone = RunShell(
        "{ \"$KALUN_FRAME\" scan cam --follow --csv gone.csv; echo $? >gone.status; } | "
        "head -n 2",
        dir.Path());
    EXPECT_EQ(Lines(gone.out).size(), 2U) << gone.out;
    EXPECT_EQ(ReadText(dir.Path() / "gone.status"), "0\n") << gone.err;
    const std::vector<std::string> goneRows = CsvRows(ReadText(dir.Path() / "gone.csv"));
    EXPECT_GE(goneRows.size(), 1U);
    EXPECT_TRUE(ReadText(dir.Path() / "gone.csv").ends_with("\n"));

    // The pipe holds far fewer than 600 rows; its reader takes none until
    // the tool has ended, and says whether it had.
    const ToolRun stalled = RunShell(
        "{ timeout --preserve-status -s INT 2 \"$KALUN_FRAME\" scan cam --follow --csv stalled.csv; "
        "echo $? >stalled.status; } | { sleep 6; cat stalled.status; }",
        dir.Path());
    EXPECT_EQ(stalled.out, "0\n") << stalled.err;
    const std::string csv = ReadText(dir.Path() / "stalled.csv");
    EXPECT_GE(CsvRows(csv).size(), 1U);
    EXPECT_TRUE(csv.ends_with("\n"));
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
}

// A standard output that fails for another reason than a reader gone (here
// a full disk) ends following too, with the files complete, but as the
// failure it is.
TEST(ScanFollow, AFailingStandardOutputEndsFollowingInAnErrorWithCompleteFiles)
{
    const TempDir dir;
    ASSERT_EQ(RunKalunFrame({"synth", "cam", "--count", "50"}, dir.Path()).exitCode, 0);
    const ToolRun full = RunShell(
        "\"$KALUN_FRAME\" scan cam --follow --csv full.csv >/dev/full; echo $? >full.status", dir.Path());
    EXPECT_EQ(ReadText(dir.Path() / "full.status"), "1\n");
    EXPECT_TRUE(full.err.ends_with("kalun-frame: cannot write the report to standard output: No space left on device\n"))
        << full.err;
    const std::string csv = ReadText(dir.Path() / "full.csv");
    EXPECT_GE(CsvRows(csv).size(), 1U);
    EXPECT_TRUE(csv.ends_with("\n"));
}

// A report file that can no longer be written (the file size limit stands in
// for a full disk) is told as the error once the other reports are finished:
// the scan goes on to its summary, and following ends at once with its own.
TEST(ScanFollow, AReportFileThatCannotBeWrittenIsToldOnceTheOthersAreFinished)
{
    const TempDir dir;
    ASSERT_EQ(RunKalunFrame({"synth", "cam", "--count", "100"}, dir.Path()).exitCode, 0);
    for (const std::string follow : {"", " --follow"}) {
        const ToolRun run = RunShell(
            "( trap '' XFSZ; ulimit -f 8; \"$KALUN_FRAME\" scan cam" + follow +
                " --csv rows.csv; echo $? >status ) | cat >out.txt",
            dir.Path());
        EXPECT_EQ(ReadText(dir.Path() / "status"), "1\n") << follow;
        EXPECT_TRUE(run.err.ends_with("kalun-frame: cannot write rows.csv: File too large\n")) << run.err;
        EXPECT_NE(ReadText(dir.Path() / "out.txt").find("\nagreement "), std::string::npos) << follow;
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
            EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
        EXPECT_FALSE(std::filesystem::exists(dir.Path() / "rows.csv"));
    }
}

// A plain scan stopped by a signal, here with its standard output stalled
// so that it is surely still at work, leaves no temporary file.
TEST(ScanFollow, AnInterruptedScanLeavesNoTemporaryFile)
{
    const TempDir dir;
    ASSERT_EQ(RunKalunFrame({"synth", "cam", "--count", "600"}, dir.Path()).exitCode, 0);
    for (const std::string signal : {"INT", "TERM", "HUP"}) {
        RunShell("timeout -s " + signal + " 1 \"$KALUN_FRAME\" scan cam --csv rows.csv | sleep 3", dir.Path());
        RunShell("\"$KALUN_FRAME\" scan cam --csv rows.csv | head -n 1", dir.Path());
    }
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
}

// Every stopping signal ends a live camera after the frame it is writing:
// every frame left is whole. A camera started again in the same folder goes
// on after the highest frame number there, and says so.
TEST(ScanFollow, InterruptedCameraLeavesOnlyWholeFramesAndGoesOnAfterThem)
{
    const TempDir dir;
    int total = 0;
    for (const std::string signal : {"INT", "TERM", "HUP"}) {
        const ToolRun run = RunAndSignal(signal, "1", {"synth", "cam", "--live", "100"}, dir.Path());
        ASSERT_EQ(run.exitCode, 0) << run.err;
        int frames = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path() / "cam")) {
            EXPECT_EQ(entry.file_size(), FrameBytes) << entry.path();
            ++frames;
        }
        EXPECT_GT(frames, total);
        EXPECT_EQ(run.out, "wrote " + std::to_string(frames - total) + " frames to cam (seed 1)\n");
        char next[32];
        std::snprintf(next, sizeof next, "kalun%03d.bin", total + 1);
        EXPECT_EQ(run.err, total == 0 ? ""
                                      : "cam already holds frames up to number " + std::to_string(total) +
                                            ": continuing with " + next + "\n");
        total = frames;
    }
}

// On a terminal the summary so far is the last line, redrawn in place after
// each row, and erased for the final summary.
TEST(ScanFollow, OnATerminalTheSummarySoFarIsRedrawnUnderTheRows)
{
    const TempDir dir;
    ASSERT_EQ(RunKalunFrame({"synth", "cam", "--count", "3"}, dir.Path()).exitCode, 0);
    const std::string screen = RunOnTerminal({"scan", "cam", "--follow", "--count", "3", "--from-start"}, dir.Path());
    EXPECT_TRUE(screen.starts_with("following cam as the system tells of each write (inotify); Ctrl+C ends\r\n"))
        << screen;
    const std::string erase = "\r\x1b[K";
    EXPECT_NE(screen.find("agree\r\nfollowing: 1 frame, agreement 100.0%, 0 unreadable (Ctrl+C ends)" + erase +
                          "cam/kalun002.bin"),
              std::string::npos)
        << screen;
    EXPECT_NE(screen.find("following: 3 frames, agreement 100.0%, 0 unreadable (Ctrl+C ends)" + erase +
                          "frames 3: 3 read, 0 unreadable"),
              std::string::npos)
        << screen;
}

// The first line on standard error says how the folder is followed.
TEST(ScanFollow, ListingTheFolderWhenAskedIsSaidAndGivesTheSameRows)
{
    const TempDir dir;
    ASSERT_EQ(RunKalunFrame({"synth", "cam", "--count", "2"}, dir.Path()).exitCode, 0);
    const ToolRun run = RunKalunFrame(
        {"scan", "cam", "--follow", "--poll", "50", "--count", "2", "--from-start", "--csv", "listed.csv"}, dir.Path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "following cam by listing it every 50 ms (as asked); Ctrl+C ends\n");
    ASSERT_EQ(RunKalunFrame({"scan", "cam", "--csv", "scanned.csv"}, dir.Path()).exitCode, 0);
    EXPECT_EQ(CsvRows(ReadText(dir.Path() / "listed.csv")), CsvRows(ReadText(dir.Path() / "scanned.csv")));
}

TEST(ScanFollow, OptionsThatCannotWorkAreRefusedBeforeAnyOutput)
{
    const std::string WithFollowOnly =
        "--count, --from-start, --poll and --for go with --follow; give --follow or leave them out";
    const TempDir dir;
    ASSERT_EQ(RunKalunFrame({"synth", "cam", "--count", "2"}, dir.Path()).exitCode, 0);
    const struct {
        std::vector<std::string> arguments;
        std::string message;
    } refused[] = {
        {{"scan", "cam", "--count", "3"}, WithFollowOnly},
        {{"scan", "cam", "--for", "2"}, WithFollowOnly},
        {{"scan", "cam", "--from-start"}, WithFollowOnly},
        {{"scan", "cam", "--poll", "100"}, WithFollowOnly},
        {{"scan", "cam", "--follow", "--poll", "0"}, "--poll 0: expected a whole number from 1 to 60000"},
        {{"scan", "cam", "--follow", "--csv", "cam/kalun7.bin"},
         "cam/kalun7.bin is a frame name in the followed folder; choose another output"},
        {{"scan", "cam", "--follow", "--junit", "./cam/../cam/kalun001.bin"},
         "./cam/../cam/kalun001.bin is a frame name in the followed folder; choose another output"},
        {{"scan", "cam", "cam", "--follow"}, "--follow follows one folder; give one DIR"},
        {{"scan", "cam", "--follow", "--for", "-1"}, "--for -1: expected seconds above 0, at most 1000000"},
        {{"synth", "cam", "--live", "0"}, "--live 0: expected a whole number from 1 to 1000"},
        {{"synth", "cam", "--live", "--count", "3"},
         "--live needs its value before --count: expected a whole number from 1 to 1000"},
    };
    for (const auto& [arguments, message] : refused) {
        const ToolRun run = RunKalunFrame(arguments, dir.Path());
        EXPECT_EQ(run.exitCode, 2) << message;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "kalun-frame: " + message + "\n");
    }
    // A follow that cannot start leaves earlier report files as they were.
    for (const char* report : {"rows.csv", "rows.xml"})
        std::ofstream(dir.Path() / report) << "earlier";
    for (const std::string folder : {"cam/kalun001.bin", "none"}) {
        const ToolRun run =
            RunKalunFrame({"scan", folder, "--follow", "--csv", "rows.csv", "--junit", "rows.xml"}, dir.Path());
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "kalun-frame: cannot follow " + folder + ": " +
                               (folder == "none" ? "No such file or directory" : "not a folder") + "\n");
        EXPECT_EQ(ReadText(dir.Path() / "rows.csv"), "earlier");
        EXPECT_EQ(ReadText(dir.Path() / "rows.xml"), "earlier");
    }
}

}  // namespace
