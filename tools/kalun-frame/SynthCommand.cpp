/*
 * Defines the synth subcommand and runs it. The parser fills one SynthCommandOptions, and RunSynth
 * checks how the options combine before it touches the disk. It then either writes a numbered
 * batch from the seed or hands over to a live camera that goes on after the frames already in the
 * folder. With --layout a line is printed for each frame; without it a single closing line tells
 * how many were written. Wrong options and folder errors leave as exceptions.
 */
#include "SynthCommand.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "CommandArguments.h"
#include "FrameBatch.h"
#include "FrameList.h"
#include "FrameName.h"
#include "LightOptions.h"
#include "SynthLive.h"
#include "SynthScene.h"
#include "TerminalText.h"
#include "ToolError.h"
#include "ToolOutput.h"

namespace {

// Filled by the parser and read by RunSynth. The two "given" flags tell an option that was typed
// from one left at its default, which the value alone cannot show.
struct SynthCommandOptions {
    std::string folder;
    int count = DefaultSynthCount;
    std::uint64_t seed = DefaultSynthSeed;
    bool layout = false;
    bool lightGiven = false;
    SynthOptions scene;
    std::string kinds;
    std::optional<int> liveFps;
    bool countGiven = false;
};

// The kinds named by --kinds, a comma list where a hyphen stands for a space:
// "ball,edge-ball" is the ball and the edge ball.
std::vector<SceneKind> KindsNamed(const std::string& list)
{
    std::vector<SceneKind> kinds;
    // Without --kinds the result is empty, so the scene options name no kinds.
    if (list.empty())
        return kinds;
    std::istringstream names(list);
    for (std::string name; std::getline(names, name, ',');) {
        // KindNamed takes the name with a space, so "edge-ball" is looked up as "edge ball"; the
        // error below still quotes the list as typed.
        std::replace(name.begin(), name.end(), '-', ' ');
        const std::optional<SceneKind> kind = KindNamed(name);
        if (!kind)
            throw WrongValue("--kinds", list,
                             "scene kinds separated by commas: ball, edge-ball, no-ball, flat-bar, two-blobs, "
                             "tiny-ball");
        // Order and repeats are kept: "ball,ball" gives two entries.
        kinds.push_back(*kind);
    }
    return kinds;
}

// The detail is appended outside the fixed buffer, so it may have any length; only the columns
// before it are bounded by the 64 bytes, and snprintf would cut them there. The name and kind are
// padded on the right to keep the columns aligned.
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

// A folder that already exists is no error. The second test is for a path that exists but is
// something else, such as a file, so that this is told once here and not at the first frame.
void MakeFolder(const std::filesystem::path& folder)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        throw ToolError("cannot create folder " + folder.string() + ": " + error.message());
    if (!std::filesystem::is_directory(folder, error))
        throw ToolError("cannot write into " + folder.string() + ": not a folder");
}

// Gives the seed even when it is the default, as it is needed to make the same set again.
void PrintWritten(const SynthCommandOptions& options, int written)
{
    std::cout << "wrote " << written << (written == 1 ? " frame" : " frames") << " to "
              << ShownOnTerminal(options.folder) << " (seed " << options.seed << ")\n";
}

// The number a camera goes on from in `folder`: after the highest frame
// number there, so that a second session never overwrites the first's
// frames; said on standard error.
int FirstLiveNumber(const std::filesystem::path& folder)
{
    std::error_code error;
    const std::vector<std::string> names = FrameNamesIn(folder, error);
    if (error)
        throw ToolError("cannot list folder " + folder.string() + ": " + error.message());
    int highest = 0;
    for (const std::string& name : names)
        highest = std::max(highest, FrameNumber(name));
    // No numbered frame was found, so numbering starts at 1 without a message.
    if (highest == 0)
        return 1;
    // Adding 1 to the largest int would overflow.
    if (highest == std::numeric_limits<int>::max())
        throw ToolError(ShownOnTerminal(folder.string()) + " holds the highest frame number a camera can write; " +
                        "choose another folder");
    // Standard error keeps this message out of the layout lines on standard output. With a highest
    // number of 12 the camera goes on with 13.
    std::cerr << ShownOnTerminal(folder.string()) << " already holds frames up to number " << highest
              << ": continuing with " << SynthFileName(highest + 1) << "\n";
    return highest + 1;
}

// A camera: frames written one by one at the rate asked, each as it is
// captured, until --count or Ctrl+C.
void RunLive(const SynthCommandOptions& options, const std::filesystem::path& folder)
{
    LiveCamera camera;
    camera.firstNumber = FirstLiveNumber(folder);
    camera.framesPerSecond = *options.liveFps;
    // The default count is meant for the batch; passing it on here would end a camera that was
    // asked to run until Ctrl+C.
    if (options.countGiven)
        camera.count = options.count;
    camera.seed = options.seed;
    camera.scene = options.scene;
    // endl flushes each line, so that a reader on a pipe sees a frame when it is captured and not
    // when a buffer fills.
    const int written = WriteLiveFrames(folder, camera, [&options](int number, const SynthScene& scene) {
        if (options.layout)
            std::cout << FormatLayout(number, scene) << std::endl;
    });
    // Uses the number returned, which can be below --count when the camera was stopped early.
    if (!options.layout)
        PrintWritten(options, written);
}

// The option checks stand before MakeFolder, so a refused command leaves no new folder behind.
void RunSynth(SynthCommandOptions& options)
{
    options.scene.kinds = KindsNamed(options.kinds);
    if (options.scene.lit && (options.scene.targetU || options.scene.targetV))
        throw ToolError(
            "--lit draws a ball whose chroma follows the light; give its colour with --target R,G,B, not --target-u "
            "and --target-v",
            ExitBadArguments);
    // Needs lightGiven because the light options have defaults: their values do not show whether
    // the user set them.
    if (options.lightGiven && !options.scene.lit)
        throw ToolError("--gain and --tint set the light of lit scenes: add --lit", ExitBadArguments);
    if (options.scene.litTarget && !options.scene.lit)
        throw ToolError("--target sets the colour of a lit scene's ball: add --lit", ExitBadArguments);
    const std::filesystem::path folder(options.folder);
    MakeFolder(folder);
    if (options.liveFps) {
        RunLive(options, folder);
        return;
    }
    const auto total = static_cast<std::size_t>(options.count);
    // With --layout, lines reach standard output during the loop, so the progress display is told
    // that the report appears while the work goes on.
    const FrameProgress progress =
        ProgressOnTerminal(total, "wrote", options.layout ? ReportOutput::WhileWorking : ReportOutput::AfterWork);
    // Starts at 1 whatever the folder holds, unlike the camera. Each scene is made from the seed
    // and its own number, and the loop carries nothing from one frame to the next.
    for (int number = 1; number <= options.count; ++number) {
        const SynthScene scene = MakeScene(options.seed, number, options.scene);
        WriteFrameFile(folder / SynthFileName(number), scene.frame);
        // A plain line break, without the camera's flush for every frame, as nobody waits for a
        // single line of a batch.
        if (options.layout)
            std::cout << FormatLayout(number, scene) << '\n';
        if (progress)
            progress(static_cast<std::size_t>(number), total);
    }
    if (!options.layout)
        PrintWritten(options, options.count);
}

}  // namespace

// The parser writes into the options and calls the callback after this function has returned, so
// the options live in a shared_ptr. The callbacks' copies of it keep them alive as long as the
// command; a local object would leave the bound references dangling.
void AddSynthCommand(CLI::App& app)
{
    auto options = std::make_shared<SynthCommandOptions>();
    CLI::App* command = app.add_subcommand("synth", "write synthetic frames with known circles (kalun001.bin, ...)");
    command->add_option("DIR", options->folder, "folder to write into, created if missing")->required();
    const CLI::Option* count =
        AddWholeNumberOption(*command, "--count", options->count, 1, MaxSynthCount, "number of frames");
    AddWholeNumberOption(*command, "--seed", options->seed, std::uint64_t{0}, std::numeric_limits<std::uint64_t>::max(),
                         "seed; the same seed gives the same frames");
    command->add_flag("--layout", options->layout,
                      "print one line per frame: file, kind, stored X Y R, what was drawn");
    AddWholeNumberOption(*command, "--target-u", options->scene.targetU, std::uint8_t{0}, std::uint8_t{255},
                         "the target's U instead of the default colours");
    AddWholeNumberOption(*command, "--target-v", options->scene.targetV, std::uint8_t{0}, std::uint8_t{255},
                         "the target's V instead of the default colours");
    command->add_flag("--decoys", options->scene.decoys,
                      "add a decoy ball per frame whose chroma lies near the target's, clear of the target");
    command->add_flag("--lit", options->scene.lit,
                      "lit scenes: a shaded orange ball on textured leaves, flowers, wood or sand, changing light");
    AddSessionLightOptions(*command, options->scene.light, options->lightGiven);
    const auto readTarget = [options](const std::string& text) {
        constexpr NumberRange Level{0, 255};
        // One range for each of R, G and B. The indexes 0 to 2 below rely on three levels coming
        // back, and the casts to a byte on the range of 0 to 255.
        const std::vector<int> levels =
            ParseNumberList(text, std::array{Level, Level, Level}, "--target", "R,G,B, each 0 to 255, e.g. 170,200,40");
        options->scene.litTarget = LitTargetColour{static_cast<std::uint8_t>(levels[0]),
                                                   static_cast<std::uint8_t>(levels[1]),
                                                   static_cast<std::uint8_t>(levels[2])};
    };
    command
        ->add_option_function<std::string>("--target", readTarget,
                                           "with --lit: the ball's colour instead of orange, as the camera stores it "
                                           "under full light at gain 1 (e.g. 170,200,40 for yellow-green)")
        ->type_name("R,G,B");
    command->add_option("--kinds", options->kinds, "draw only these scene kinds, a comma list, e.g. ball,no-ball")
        ->type_name("K,...");
    AddWholeNumberOption(*command, "--live", options->liveFps, 1, MaxLiveFramesPerSecond,
                         "write frames as a camera does, FPS a second, each in pieces, until --count or Ctrl+C")
        ->type_name("FPS");
    command->callback([options, count] {
        // Known only after parsing, hence read in the callback. It counts how often the option was
        // typed, so --count with the default value still counts as given.
        options->countGiven = count->count() > 0;
        RunSynth(*options);
    });
}
