/*
 * Holds what the picture-writing commands share: the --scale option, the choice of format from the
 * file name, and saving an enlarged image.
 */
#include "ImageOutput.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "CommandArguments.h"
#include "ToolError.h"
#include "ToolOutput.h"

namespace {

std::string LowerExtension(const std::string& path)
{
    std::string extension = std::filesystem::path(path).extension().string();
    // tolower is undefined for negative values, which a plain char can hold, so each character
    // passes as unsigned.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

}  // namespace

CLI::Option* AddScaleOption(CLI::App& command, int& scale)
{
    // `scale` must hold its default before this call, which copies it into the help, and must
    // outlive the parse.
    return AddWholeNumberOption(command, "--scale", scale, MinScale, MaxScale,
                                "enlarge each pixel to an N x N block, without smoothing");
}

const char* ImageFormatFor(const std::string& path)
{
    const std::string extension = LowerExtension(path);
    if (extension == ".png")
        return "png";
    if (extension == ".ppm")
        return "ppm";
    throw ToolError(path + ": unknown picture type \"" + extension + "\"; use .png or .ppm", ExitBadArguments);
}

void SaveEnlarged(const QImage& image, int scale, const std::string& path)
{
    // ImageFormatFor throws before SaveImage is entered, so a wrong extension writes nothing.
    SaveImage(Enlarge(image, scale), path, ImageFormatFor(path));
}
