#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "TestFrames.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr const char* Prefix = "/usr";

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct ProgramRun {
    int exitCode = -1;
    std::string out;
};

// Runs `words` (no shell) in `folder` with `extraEnvironment` added, its
// standard output captured and its standard error passed through.
ProgramRun RunProgram(std::vector<std::string> words, const fs::path& folder, std::vector<std::string> extraEnvironment = {})
{
    const fs::path outPath = folder / ".out";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    std::vector<char*> env;
    for (std::string& entry : extraEnvironment)
        env.push_back(entry.data());
    for (char** entry = environ; *entry != nullptr; ++entry)
        env.push_back(*entry);
    env.push_back(nullptr);

    ProgramRun run;
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return run;
    int status = 0;
    ::waitpid(pid, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.out = ReadText(outPath);
    fs::remove(outPath);
    return run;
}

TEST(Install, PutsWorkingProgramsTheirDesktopEntryAndIconInPlace)
{
    const testframes::TempDir dir;
    const fs::path root = dir.Path() / "root";
    const ProgramRun install = RunProgram({CMAKE_COMMAND_PATH, "--install", BUILD_FOLDER, "--prefix", Prefix}, dir.Path(),
                                   {"DESTDIR=" + root.string()});
    ASSERT_EQ(install.exitCode, 0) << install.out;

    const fs::path usr = root / "usr";
    const std::string frameTool = (usr / "bin" / "kalun-frame").string();
    EXPECT_EQ(RunProgram({frameTool, "--version"}, dir.Path()).out, std::string("kalun-frame ") + KALUN_VERSION + "\n");
    EXPECT_EQ(RunProgram({(usr / "bin" / "kalun-cog").string(), "--version"}, dir.Path()).out,
              std::string("kalun-cog ") + KALUN_VERSION + "\n");

    FrameData frame = testframes::FrameWithGroups(30, 39, 10, 15);
    frame[CircleXOffset] = 25;
    frame[CircleYOffset] = 34;
    frame[CircleROffset] = 5;
    dir.Write("kalun001.bin", testframes::Bytes(frame));
    const ProgramRun cog = RunProgram({frameTool, "cog", "kalun001.bin"}, dir.Path());
    EXPECT_EQ(cog.exitCode, 0);
    EXPECT_EQ(cog.out.rfind("kalun001.bin: circle X 25 Y 34 R 5, cog X ", 0), 0U) << cog.out;

    const std::string entry = ReadText(usr / "share" / "applications" / "kalun-cog.desktop");
    EXPECT_NE(entry.find("\nExec=kalun-cog %f\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nIcon=kalun-cog\n"), std::string::npos) << entry;
    EXPECT_TRUE(fs::is_regular_file(usr / "share" / "icons" / "hicolor" / "scalable" / "apps" / "kalun-cog.svg"));
}

}  // namespace
