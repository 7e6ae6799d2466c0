/*
 * Prints a frame file's size, stored circle and, on request, one pixel, as text or as JSON.
 * RunInfo parses the position before it loads the frame, so a bad --at fails without the file
 * being read. InfoText and InfoJson take the same loaded frame and optional position and only
 * build their result; RunInfo alone prints. Both can be called with a position that never went
 * through the parser, so each has it checked before using it.
 */
#include "InfoCommand.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <memory>

#include "Circle.h"
#include "CircleJson.h"
#include "CommandArguments.h"
#include "JsonText.h"
#include "LoadFrameOrThrow.h"
#include "TerminalText.h"
#include "ToolError.h"

namespace {

struct InfoOptions {
    std::string frame;
    std::string at;
    // Owned by the CLI11 app. Its count after parsing tells whether --at was given, which the text
    // alone could not show.
    CLI::Option* atOption = nullptr;
    bool json = false;
};

// The ranges include both ends, hence the - 1: a width of 96 allows X 0..95 and a height of 72
// allows Y 0..71.
constexpr NumberRange PositionRanges[] = {{0, FrameWidth - 1}, {0, FrameHeight - 1}};

std::string SizeText(const LoadedFrame& loaded)
{
    const std::string bytes = ByteCount(loaded.fileBytes);
    // There is no default label, so a compiler can warn when FrameLength gains a value that has no
    // text here.
    switch (loaded.length) {
    case FrameLength::Short:
        // The subtraction belongs to the short case alone, where the file holds fewer bytes than
        // FrameBytes; with a longer file it would not give a count of missing bytes.
        return bytes + " (short: the missing " + ByteCount(FrameBytes - loaded.fileBytes) + " read as 0)";
    case FrameLength::Long:
        return bytes + " (long: the bytes past " + std::to_string(FrameBytes) + " are ignored)";
    case FrameLength::Complete:
        break;
    }
    return bytes + " (complete)";
}

// A position from ParsePixelPosition is inside; one made otherwise is checked
// again before it addresses the frame.
void RequireInsideImage(PixelPosition position)
{
    // The coordinates are signed, so both ends are tested: an x of -1 or 96 throws, while 0 and 95
    // pass.
    if (position.x < 0 || position.x >= FrameWidth || position.y < 0 || position.y >= FrameHeight)
        throw ToolError("--at " + std::to_string(position.x) + "," + std::to_string(position.y) +
                            ": outside the 96 x 72 image",
                        ExitBadArguments);
}

void RunInfo(const InfoOptions& options)
{
    // Stays empty without --at, and both output forms then leave the pixel out.
    std::optional<PixelPosition> at;
    if (options.atOption->count() > 0)
        at = ParsePixelPosition(options.at);
    const LoadedFrame loaded = LoadFrameOrThrow(options.frame);
    std::cout << (options.json ? JsonText(InfoJson(options.frame, loaded, at)) : InfoText(options.frame, loaded, at));
}

}  // namespace

PixelPosition ParsePixelPosition(const std::string& text)
{
    const std::vector<int> xy = ParseNumberList(text, PositionRanges, "--at", "X,Y with X 0..95 and Y 0..71");
    return PixelPosition{xy[0], xy[1]};
}

PixelReadout ReadoutAt(const FrameData& frame, PixelPosition position)
{
    RequireInsideImage(position);
    // The dereference relies on the check above, which has already thrown for a position outside
    // the image.
    return *ReadPixel(frame, position.x, position.y);
}

std::string InfoText(const std::string& path, const LoadedFrame& loaded, std::optional<PixelPosition> at)
{
    const Circle circle = StoredCircle(loaded.frame);
    std::string text = "file    " + ShownOnTerminal(path) + "\n";
    text += "size    " + SizeText(loaded) + "\n";
    text += "circle  X " + std::to_string(circle.X) + " Y " + std::to_string(circle.Y) + " R " +
            std::to_string(circle.R) + "\n";
    if (at) {
        const PixelReadout readout = ReadoutAt(loaded.frame, *at);
        text += "pixel   " + std::to_string(at->x) + "," + std::to_string(at->y) + ": Y " + std::to_string(readout.Y) +
                " U " + std::to_string(readout.U) + " V " + std::to_string(readout.V) + "\n";
    }
    return text;
}

nlohmann::ordered_json InfoJson(const std::string& path, const LoadedFrame& loaded, std::optional<PixelPosition> at)
{
    // An ordered_json keeps its keys in the order they are added, so the output lists file, size,
    // length and circle, with pixel last when there is one.
    nlohmann::ordered_json object{{"file", path},
                                  {"size", loaded.fileBytes},
                                  {"length", FrameLengthName(loaded.length)},
                                  {"circle", CircleJson(StoredCircle(loaded.frame))}};
    if (at) {
        // The bytes named by their role in the file, not by the readout's captions.
        RequireInsideImage(*at);
        object["pixel"] = {{"x", at->x},
                           {"y", at->y},
                           {"luma", loaded.frame[LumaOffset(at->x, at->y)]},
                           {"u", loaded.frame[UOffset(at->x, at->y)]},
                           {"v", loaded.frame[VOffset(at->x, at->y)]}};
    }
    return object;
}

void AddInfoCommand(CLI::App& app)
{
    // Shared with the callback, because the options are filled and used after this function has
    // returned.
    auto options = std::make_shared<InfoOptions>();
    CLI::App* command = app.add_subcommand("info", "a frame's size, stored circle and the readout of one pixel");
    command->add_option("FRAME", options->frame, "frame file")->required();
    options->atOption = command->add_option(
        "--at", options->at,
        "X,Y: show the pixel's Y, U, V bytes under the window's readout captions (its V is a rules file's u)");
    command->add_flag(
        "--json", options->json,
        "one JSON object; the pixel's bytes named luma, u, v by their role in the file, as rules files name them");
    command->callback([options] { RunInfo(*options); });
}
