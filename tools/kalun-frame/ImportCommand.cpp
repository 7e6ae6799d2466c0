/*
 * Turns a PNG or JPEG picture into a frame file. CLI11 fills a shared options struct while it
 * parses, and the callback then works through the steps in order: circle, check of output against
 * input, read, convert, save. The first step that fails throws, and since saving comes last,
 * nothing has been written by then.
 */
#include "ImportCommand.h"

#include <CLI/CLI.hpp>

#include <memory>
#include <vector>

#include "CommandArguments.h"
#include "PictureImport.h"
#include "ToolError.h"
#include "ToolOutput.h"

namespace {

struct ImportOptions {
    std::string picture;
    std::string output;
    std::string circle;
    // Kept so that RunImport can ask, after parsing, whether --circle was given at all; CLI11 owns
    // the option.
    CLI::Option* circleOption = nullptr;
};

constexpr NumberRange ByteRange{0, 255};
constexpr NumberRange CircleRanges[] = {ByteRange, ByteRange, ByteRange};

Circle ParseCircle(const std::string& text)
{
    const std::vector<int> xyr = ParseNumberList(text, CircleRanges, "--circle", "X,Y,R, each 0..255");
    // The casts to a byte rely on ParseNumberList having returned three numbers, each held to
    // 0..255 by CircleRanges.
    return Circle{static_cast<std::uint8_t>(xyr[0]), static_cast<std::uint8_t>(xyr[1]),
                  static_cast<std::uint8_t>(xyr[2])};
}

void RunImport(const ImportOptions& options)
{
    const Circle circle = options.circleOption->count() > 0 ? ParseCircle(options.circle) : Circle{};
    RefuseOverwritingInput(options.picture, options.output);
    const PictureRead read = ReadPicture(options.picture);
    if (!read.Ok())
        throw ToolError(read.error);
    SaveBytes(options.output, ImportPicture(read.picture, circle));
}

}  // namespace

void AddImportCommand(CLI::App& app)
{
    // The callback holds a copy of this pointer, so the struct outlives this function and is still
    // there when CLI11 writes into it.
    auto options = std::make_shared<ImportOptions>();
    CLI::App* command = app.add_subcommand("import", "turn a PNG or JPEG picture into a frame file");
    command->add_option("IMAGE", options->picture, "picture to read")->required();
    command->add_option("OUT", options->output, "frame file to write")->required();
    options->circleOption =
        command->add_option("--circle", options->circle, "X,Y,R: the circle for the trailer (default 0,0,0)");
    command->callback([options] { RunImport(*options); });
}
