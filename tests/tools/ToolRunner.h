#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <optional>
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

// How a run is set up beyond its arguments.
struct RunSetup {
    // A file standard output goes to (e.g. /dev/full) instead of being captured.
    std::string standardOutput{};
    // The largest file the run may write, in bytes (RLIMIT_FSIZE, which binds
    // root too); SIGXFSZ is ignored so a write past it fails with EFBIG.
    std::optional<rlim_t> fileSizeLimit{};
    // Variables set for the run, "NAME=value", on top of this process's environment.
    std::vector<std::string> environment{};
};

// Runs the program `words[0]` (a path) with the rest as its arguments in the
// folder `workDir`, without DISPLAY, stdout and stderr captured; no shell is
// involved.
inline ToolRun RunProgram(std::vector<std::string> words, const std::filesystem::path& workDir,
                          const RunSetup& setup = {})
{
    const testframes::TempDir capture;
    const std::string outPath = setup.standardOutput.empty() ? (capture.Path() / "out").string() : setup.standardOutput;
    const std::string errPath = (capture.Path() / "err").string();
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    std::vector<char*> env = EnvironmentWithoutDisplay();
    std::vector<std::string> extra = setup.environment;
    for (std::string& variable : extra) {
        const std::string name = variable.substr(0, variable.find('=') + 1);
        std::erase_if(env, [&name](const char* entry) { return entry != nullptr && std::string_view(entry).starts_with(name); });
        env.insert(env.end() - 1, variable.data());
    }

    ToolRun run;
    const pid_t pid = ::fork();
    if (pid < 0)
        return run;
    if (pid == 0) {
        // Only async-signal-safe calls between fork and exec.
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0 || ::chdir(workDir.c_str()) != 0)
            ::_exit(127);
        if (setup.fileSizeLimit) {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{*setup.fileSizeLimit, *setup.fileSizeLimit};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
                ::_exit(127);
        }
        ::execve(argv[0], argv.data(), env.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (setup.standardOutput.empty())
        run.out = ReadText(outPath);
    run.err = ReadText(errPath);
    return run;
}

// Runs kalun-frame with `arguments`, as RunProgram does.
inline ToolRun RunKalunFrame(const std::vector<std::string>& arguments, const std::filesystem::path& workDir,
                             const RunSetup& setup = {})
{
    std::vector<std::string> words{KALUN_FRAME_EXE};
    words.insert(words.end(), arguments.begin(), arguments.end());
    return RunProgram(std::move(words), workDir, setup);
}

// The path of the program `name` on PATH, or "" when it is not installed.
inline std::string FindProgram(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "/usr/bin:/bin");
    for (std::string folder; std::getline(folders, folder, ':');) {
        const std::filesystem::path candidate = std::filesystem::path(folder.empty() ? "." : folder) / name;
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate.string();
    }
    return {};
}

}  // namespace toolrunner
