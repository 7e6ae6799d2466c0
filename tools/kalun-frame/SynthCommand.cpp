#include "SynthCommand.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <span>
#include <string>
#include <system_error>

#include "OutputFile.h"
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
        SaveBytes((folder / SynthFileName(number)).string(), std::span<const std::uint8_t>(scene.frame));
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
