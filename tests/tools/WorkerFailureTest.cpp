#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "KalunFrame.h"
#include "SynthScene.h"
#include "TestFrames.h"
#include "WorkerAllocationFailure.h"

namespace {

using testframes::Bytes;
using testframes::TempDir;

// As many frames as a command takes without showing progress on a terminal,
// enough that every helper thread scans some.
constexpr int RecordingFrames = 200;

// What one run of kalun-frame's program in this process did.
struct InProcessRun {
    int exitCode = -1;
    std::string err;
};

// Runs the program on `arguments` here, with its standard streams captured,
// so a test can reach its worker threads.
InProcessRun RunHere(std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), "kalun-frame");
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::ostringstream out, err;
    std::streambuf* const standardOut = std::cout.rdbuf(out.rdbuf());
    std::streambuf* const standardErr = std::cerr.rdbuf(err.rdbuf());
    InProcessRun run;
    run.exitCode = RunKalunFrame(static_cast<int>(arguments.size()), argv.data());
    std::cout.rdbuf(standardOut);
    std::cerr.rdbuf(standardErr);
    run.err = err.str();
    return run;
}

std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The names in `folder` that start with a dot: OutputFile's files written aside.
std::vector<std::string> HiddenFiles(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().starts_with("."))
            names.push_back(entry.path().filename().string());
    return names;
}

// A worker of a scan, a fit or a report that runs out of memory ends the
// command with one line saying so and exit 1, instead of ending the process;
// the output it was writing is left as it was.
TEST(KalunFrame, AWorkerOutOfMemoryEndsTheCommandWithOneLine)
{
    const TempDir dir;
    const std::filesystem::path frames = dir.Path() / "recording";
    std::filesystem::create_directory(frames);
    for (int number = 1; number <= RecordingFrames; ++number)
        dir.Write("recording/" + SynthFileName(number), Bytes(MakeScene(1, number).frame));
    const std::string earlier = "an earlier output";
    const std::string output = (dir.Path() / "output").string();
    struct Case {
        const char* command;
        std::vector<std::string> arguments;
    } cases[] = {
        {"scan", {"scan", frames.string(), "--csv", output}},
        {"rules fit", {"rules", "fit", frames.string(), "--out", output}},
        {"report", {"report", frames.string(), "--html", output}},
    };
    // On a loaded machine the caller may scan every frame itself before a
    // helper is ever scheduled, and then no worker allocates anything to
    // fail: such a run is made again.
    constexpr int MostRuns = 5;
    for (Case& oneCase : cases) {
        SCOPED_TRACE(oneCase.command);
        oneCase.arguments.insert(oneCase.arguments.end(), {"--threads", "3"});
        InProcessRun run;
        bool struck = false;
        for (int attempt = 0; attempt < MostRuns && !struck; ++attempt) {
            dir.Write("output", std::vector<std::uint8_t>(earlier.begin(), earlier.end()));
            const WorkerAllocationFailure outOfMemory;
            run = RunHere(oneCase.arguments);
            struck = outOfMemory.Struck();
        }
        EXPECT_TRUE(struck);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err, "kalun-frame: out of memory\n");
        EXPECT_EQ(ReadText(output), earlier);
        EXPECT_TRUE(HiddenFiles(dir.Path()).empty());
    }
}

}  // namespace
