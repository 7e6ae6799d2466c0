/*
 * Draws the detector's result for one frame into a single picture. The parser fills an
 * EvidenceOptions and its callback calls RunEvidence, which checks the output, gets the colour
 * rules, loads the frame, runs the detector with those rules and saves the drawing.
 */
#include "EvidenceCommand.h"

#include <CLI/CLI.hpp>

#include <memory>
#include <string>

#include "EvidenceImage.h"
#include "ImageOutput.h"
#include "LoadFrameOrThrow.h"
#include "RulesOption.h"
#include "ToolOutput.h"

namespace {

// Small enough at 1x to need enlarging for a report.
constexpr int DefaultEvidenceScale = 4;

struct EvidenceOptions {
    std::string frame;
    std::string output;
    int scale = DefaultEvidenceScale;
    std::optional<std::string> rules;
};

void RunEvidence(const EvidenceOptions& options)
{
    // A wrong output is refused before anything is read.
    const char* format = ImageFormatFor(options.output);
    RefuseOverwritingInput(options.frame, options.output);
    // The rules come before the frame, so a problem with them is reported first.
    const ColourRules rules = RulesFromFileOrDevice(options.rules);
    const LoadedFrame loaded = LoadFrameOrThrow(options.frame);
    const DetectorRun run(loaded.frame, rules);
    // The scale goes into the drawing itself rather than into a later enlargement, so the image is
    // saved as it comes.
    SaveImage(EvidenceImage(run, options.scale), options.output, format);
}

}  // namespace

void AddEvidenceCommand(CLI::App& app)
{
    // Shared with the callback, because the options are bound by reference and used after this
    // function has returned.
    auto options = std::make_shared<EvidenceOptions>();
    CLI::App* command = app.add_subcommand(
        "evidence", "one picture of the window after Cog: marks, plots, both circles and the six numbers");
    command->add_option("FRAME", options->frame, "frame file")->required();
    command->add_option("OUT", options->output, "picture to write, .png or .ppm")->required();
    AddScaleOption(*command, options->scale);
    AddRulesOption(*command, options->rules);
    command->callback([options] { RunEvidence(*options); });
}
