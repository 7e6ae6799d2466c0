/*
 * Runs a program for a test and returns its exit code and standard output. The output passes
 * through a file in the working folder, read once the child has ended, so runs sharing a folder
 * must not overlap.
 */
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace installtest {

namespace fs = std::filesystem;

inline std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct ProgramRun {
    // Stays -1 when the program could not be started.
    int exitCode = -1;
    std::string out;
};

// Runs `words` (no shell) in `folder` with `extraEnvironment` added, its
// standard output captured and its standard error passed through.
inline ProgramRun RunProgram(std::vector<std::string> words, const fs::path& folder, std::vector<std::string> extraEnvironment = {})
{
    const fs::path outPath = folder / ".out";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The actions run in order: opening before the change of folder lets a relative `folder`
    // resolve from the caller's directory.
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    // Extra entries go first, as getenv commonly finds the first of two entries with one name.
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
    // A child ended by signal 11 gives 139, as a shell reports it.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.out = ReadText(outPath);
    fs::remove(outPath);
    return run;
}

}  // namespace installtest
