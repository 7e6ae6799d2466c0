#include "SynthCommand.h"

#include <CLI/CLI.hpp>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <system_error>

#include "SynthScene.h"
#include "ToolError.h"

namespace {

struct SynthOptions {
    std::string folder;
    int count = DefaultSynthCount;
    std::uint64_t seed = DefaultSynthSeed;
    bool layout = false;
};

std::string FormatLayout(int number, const SynthScene& scene)
{
    char line[64];
    std::snprintf(line, sizeof line, "%-14s %-10s %3d %3d %3d  ", SynthFileName(number).c_str(),
                  std::string(KindName(scene.kind)).c_str(), scene.truth.X, scene.truth.Y, scene.truth.R);
    return line + scene.detail;
}

[[noreturn]] void CannotWrite(const std::string& path, int errorNumber)
{
    throw ToolError("cannot write " + path + ": " + std::generic_category().message(errorNumber));
}

// 0 when every byte went out, else the errno of the failure.
int WriteAll(int fd, const FrameData& frame)
{
    std::size_t written = 0;
    while (written < frame.size()) {
        const ssize_t got = ::write(fd, frame.data() + written, frame.size() - written);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return errno;
        written += static_cast<std::size_t>(got);
    }
    return 0;
}

// Writes the frame under a temporary name and renames it over `path`, so a
// failed or interrupted run never leaves a partial frame under a frame's name.
// Unlike SaveBytes it does not wait for the disk at every file: a set is
// thousands of small files that the seed makes again. The temporary name is
// created afresh (never through a link) and removed on failure.
void WriteFrameFile(const std::filesystem::path& path, const FrameData& frame)
{
    const std::string target = path.string();
    const std::string temporary = target + ".partial-" + std::to_string(::getpid());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        CannotWrite(target, errno);
    int failure = WriteAll(fd, frame);
    if (::close(fd) != 0 && failure == 0)
        failure = errno;
    if (failure == 0 && ::rename(temporary.c_str(), target.c_str()) != 0)
        failure = errno;
    if (failure != 0) {
        ::unlink(temporary.c_str());
        CannotWrite(target, failure);
    }
}

void MakeFolder(const std::filesystem::path& folder)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        throw ToolError("cannot create folder " + folder.string() + ": " + error.message());
    if (!std::filesystem::is_directory(folder, error))
        throw ToolError("cannot write into " + folder.string() + ": not a folder");
}

void RunSynth(const SynthOptions& options)
{
    const std::filesystem::path folder(options.folder);
    MakeFolder(folder);
    for (int number = 1; number <= options.count; ++number) {
        const SynthScene scene = MakeScene(options.seed, number);
        WriteFrameFile(folder / SynthFileName(number), scene.frame);
        if (options.layout)
            std::cout << FormatLayout(number, scene) << '\n';
    }
    if (!options.layout)
        std::cout << "wrote " << options.count << " frames to " << options.folder << " (seed " << options.seed
                  << ")\n";
}

}  // namespace

void AddSynthCommand(CLI::App& app)
{
    auto options = std::make_shared<SynthOptions>();
    CLI::App* command = app.add_subcommand("synth", "write synthetic frames with known circles (kalun001.bin, ...)");
    command->add_option("DIR", options->folder, "folder to write into, created if missing")->required();
    command->add_option("--count", options->count, "number of frames")
        ->capture_default_str()
        ->check(CLI::Range(1, MaxSynthCount));
    command->add_option("--seed", options->seed, "seed; the same seed gives the same frames")->capture_default_str();
    command->add_flag("--layout", options->layout, "print one line per frame: file, kind, stored X Y R, what was drawn");
    command->callback([options] { RunSynth(*options); });
}
