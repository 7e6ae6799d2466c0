#include "ScanCommand.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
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
    const ToolRun followed =
        RunKalunFrame({"scan", "cam", "--follow", "--count", "24", "--csv", "followed.csv"}, dir.Path());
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
    std::vector<std::string> arguments{"scan", "cam", "--follow", "--json", "--csv", "rows.csv", "--junit", "rows.xml"};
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
                                         EndingCase{"TimeLimit", "", {"--for", "0.5"}},
                                         EndingCase{"CountReached", "", {"--count", "5"}}),
                         [](const testing::TestParamInfo<EndingCase>& ending) { return ending.param.name; });

// Ctrl+C ends a live camera after the frame it is writing: every frame left
// is whole.
TEST(ScanFollow, InterruptedCameraLeavesOnlyWholeFrames)
{
    const TempDir dir;
    const ToolRun run = RunAndSignal("INT", "1.5", {"synth", "cam", "--live", "100"}, dir.Path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    int frames = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path() / "cam")) {
        EXPECT_EQ(entry.file_size(), FrameBytes) << entry.path();
        ++frames;
    }
    EXPECT_GT(frames, 0);
    EXPECT_EQ(run.out, "wrote " + std::to_string(frames) + " frames to cam (seed 1)\n");
}

// On a terminal the summary so far is the last line, redrawn in place after
// each row, and erased for the final summary.
TEST(ScanFollow, OnATerminalTheSummarySoFarIsRedrawnUnderTheRows)
{
    const TempDir dir;
    ASSERT_EQ(RunKalunFrame({"synth", "cam", "--count", "3"}, dir.Path()).exitCode, 0);
    const std::string screen = RunOnTerminal({"scan", "cam", "--follow", "--count", "3"}, dir.Path());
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

TEST(ScanFollow, OptionsThatCannotWorkAreRefusedBeforeAnyOutput)
{
    const TempDir dir;
    ASSERT_EQ(RunKalunFrame({"synth", "cam", "--count", "2"}, dir.Path()).exitCode, 0);
    const struct {
        std::vector<std::string> arguments;
        std::string message;
    } refused[] = {
        {{"scan", "cam", "--count", "3"}, "--count and --for end --follow; give --follow or leave them out"},
        {{"scan", "cam", "--for", "2"}, "--count and --for end --follow; give --follow or leave them out"},
        {{"scan", "cam", "cam", "--follow"}, "--follow follows one folder; give one DIR"},
        {{"scan", "cam", "--follow", "--for", "-1"}, "--for -1: expected seconds above 0, at most 1000000"},
        {{"synth", "cam", "--live", "0"}, "--live 0: expected a whole number from 1 to 1000"},
    };
    for (const auto& [arguments, message] : refused) {
        const ToolRun run = RunKalunFrame(arguments, dir.Path());
        EXPECT_EQ(run.exitCode, 2) << message;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "kalun-frame: " + message + "\n");
    }
    for (const std::string folder : {"cam/kalun001.bin", "none"}) {
        const ToolRun run = RunKalunFrame({"scan", folder, "--follow", "--csv", "rows.csv"}, dir.Path());
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "kalun-frame: cannot follow " + folder + ": " +
                               (folder == "none" ? "No such file or directory" : "not a folder") + "\n");
        EXPECT_FALSE(std::filesystem::exists(dir.Path() / "rows.csv"));
    }
}

}  // namespace
