#include "SynthCommand.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SynthScene.h"
#include "ToolError.h"
#include "ToolOutput.h"

namespace {

struct SynthCommandOptions {
    std::string folder;
    int count = DefaultSynthCount;
    std::uint64_t seed = DefaultSynthSeed;
    bool layout = false;
    SynthOptions scene;
    std::vector<std::string> kinds;
};

// The kinds named on the command line, where a hyphen stands for a space:
// "edge-ball" is the edge ball.
std::vector<SceneKind> KindsNamed(const std::vector<std::string>& names)
{
    std::vector<SceneKind> kinds;
    for (std::string name : names) {
        std::replace(name.begin(), name.end(), '-', ' ');
        const std::optional<SceneKind> kind = KindNamed(name);
        if (!kind)
            throw ToolError("--kinds: no scene kind \"" + name +
                                "\" (ball, edge-ball, no-ball, flat-bar, two-blobs, tiny-ball)",
                            ExitBadArguments);
        kinds.push_back(*kind);
    }
    return kinds;
}

std::string FormatLayout(int number, const SynthScene& scene)
{
    char line[64];
    std::snprintf(line, sizeof line, "%-14s %-10s %3d %3d %3d  ", SynthFileName(number).c_str(),
                  std::string(KindName(scene.kind)).c_str(), scene.truth.X, scene.truth.Y, scene.truth.R);
    return line + scene.detail;
}

// Written whole or not at all, like every output. Unlike a report it does not
// wait for the disk at every file: a set is thousands of small files that the
// seed makes again.
void WriteFrameFile(const std::filesystem::path& path, const FrameData& frame)
{
    SaveBytes(path.string(), frame, WaitForDisk::No);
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

void RunSynth(SynthCommandOptions& options)
{
    options.scene.kinds = KindsNamed(options.kinds);
    if (options.scene.lit && (options.scene.targetU || options.scene.targetV))
        throw ToolError("--lit draws an orange ball whose chroma follows the light; leave out --target-u and --target-v",
                        ExitBadArguments);
    const std::filesystem::path folder(options.folder);
    MakeFolder(folder);
    for (int number = 1; number <= options.count; ++number) {
        const SynthScene scene = MakeScene(options.seed, number, options.scene);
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
    auto options = std::make_shared<SynthCommandOptions>();
    CLI::App* command = app.add_subcommand("synth", "write synthetic frames with known circles (kalun001.bin, ...)");
    command->add_option("DIR", options->folder, "folder to write into, created if missing")->required();
    command->add_option("--count", options->count, "number of frames")
        ->capture_default_str()
        ->check(CLI::Range(1, MaxSynthCount));
    command->add_option("--seed", options->seed, "seed; the same seed gives the same frames")->capture_default_str();
    command->add_flag("--layout", options->layout, "print one line per frame: file, kind, stored X Y R, what was drawn");
    command->add_option("--target-u", options->scene.targetU, "the target's U (0 to 255) instead of the default colours")
        ->check(CLI::Range(0, 255));
    command->add_option("--target-v", options->scene.targetV, "the target's V (0 to 255) instead of the default colours")
        ->check(CLI::Range(0, 255));
    command->add_flag("--decoys", options->scene.decoys,
                      "add a decoy ball per frame whose chroma lies near the target's, clear of the target");
    command->add_flag("--lit", options->scene.lit,
                      "lit scenes: a shaded orange ball on textured leaves, flowers, wood or sand, changing light");
    command->add_option("--kinds", options->kinds, "draw only these scene kinds, e.g. ball,no-ball")->delimiter(',');
    command->callback([options] { RunSynth(*options); });
}
