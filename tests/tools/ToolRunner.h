#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "TestFrames.h"

extern char** environ;

namespace toolrunner {

// What one run of the built kalun-frame did.
struct ToolRun {
    int exitCode = -1;
    std::string out;
    std::string err;

    // Lines written to stderr.
    int ErrorLines() const
    {
        int lines = 0;
        for (const char c : err)
            lines += c == '\n' ? 1 : 0;
        return lines;
    }
};

// The lines of captured output, without their line ends.
inline std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

inline std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// This process's environment without DISPLAY, null-terminated for posix_spawn.
inline std::vector<char*> EnvironmentWithoutDisplay()
{
    std::vector<char*> env;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (!std::string_view(*entry).starts_with("DISPLAY="))
            env.push_back(*entry);
    }
    env.push_back(nullptr);
    return env;
}

// Runs kalun-frame with `arguments` in the folder `workDir`, without DISPLAY,
// stdout and stderr captured; no shell is involved.
inline ToolRun RunKalunFrame(const std::vector<std::string>& arguments, const std::filesystem::path& workDir)
{
    const testframes::TempDir capture;
    const std::string outPath = (capture.Path() / "out").string();
    const std::string errPath = (capture.Path() / "err").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str());

    std::vector<std::string> words{KALUN_FRAME_EXE};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    std::vector<char*> env = EnvironmentWithoutDisplay();

    ToolRun run;
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return run;
    int status = 0;
    ::waitpid(pid, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.out = ReadText(outPath);
    run.err = ReadText(errPath);
    return run;
}

}  // namespace toolrunner
