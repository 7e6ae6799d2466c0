/*
 * Writes one frame as a colour picture, with or without the detector's marks. AddConvertCommand
 * binds the command line to a ConvertOptions, and the parser's callback hands it to RunConvert,
 * which checks the output, loads the frame, converts it and saves it enlarged.
 */
#include "ConvertCommand.h"

#include <CLI/CLI.hpp>

#include <memory>
#include <string>

#include "ConvertFrame.h"
#include "DetectorRun.h"
#include "ImageOutput.h"
#include "LoadFrameOrThrow.h"
#include "ToolOutput.h"

namespace {

struct ConvertOptions {
    std::string frame;
    std::string output;
    bool marks = false;
    int scale = MinScale;
};

void RunConvert(const ConvertOptions& options)
{
    // A wrong output is refused before anything is read.
    ImageFormatFor(options.output);
    RefuseOverwritingInput(options.frame, options.output);
    const LoadedFrame loaded = LoadFrameOrThrow(options.frame);
    SaveEnlarged(ConvertedImage(loaded.frame, options.marks), options.scale, options.output);
}

}  // namespace

QImage ConvertedImage(const FrameData& frame, bool marks)
{
    // DetectorRun converts the frame itself before marking it, so this path needs no ConvertFrame
    // of its own.
    if (marks) {
        const DetectorRun run(frame);
        return PictureImage(run.PictureCog());
    }
    PixelData pixels;
    ConvertFrame(frame, pixels);
    return PixelDataImage(pixels);
}

void AddConvertCommand(CLI::App& app)
{
    // The parser keeps references to these fields after this function returns; the callback's copy
    // of the pointer keeps them alive until the command runs.
    auto options = std::make_shared<ConvertOptions>();
    CLI::App* command = app.add_subcommand("convert", "write a frame as a colour picture (.png or .ppm)");
    command->add_option("FRAME", options->frame, "frame file")->required();
    command->add_option("OUT", options->output, "picture to write, .png or .ppm")->required();
    command->add_flag("--marks", options->marks, "overlay the detector's magenta marks");
    AddScaleOption(*command, options->scale);
    command->callback([options] { RunConvert(*options); });
}
