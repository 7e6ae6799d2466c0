/*
 * Turns failed writes into ToolError. Text and encoded images both go as bytes through SaveBytes,
 * whose result ThrowUnlessWritten checks. The comparison of input and output paths is a separate
 * step, useful only before saving.
 */
#include "ToolOutput.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <filesystem>

#include "ToolError.h"

void RefuseOverwritingInput(const std::string& input, const std::string& output)
{
    std::error_code error;
    // With an error code passed, equivalent returns false instead of throwing when the output does
    // not exist yet, so a new file is accepted.
    if (std::filesystem::equivalent(input, output, error))
        throw ToolError(output + " is the input file; choose another output", ExitBadArguments);
}

void ThrowUnlessWritten(const FileWriteResult& result)
{
    if (!result.ok)
        throw ToolError(result.error);
}

void SaveBytes(const std::string& path, std::span<const std::uint8_t> bytes, WaitForDisk wait)
{
    ThrowUnlessWritten(SaveFile(path, bytes, wait));
}

// The image is encoded in memory first, so an encoding failure touches no file.
void SaveImage(const QImage& image, const std::string& path, const char* format)
{
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format))
        throw ToolError("cannot write " + path + ": the image could not be encoded as " + format);
    // The span only borrows the array's memory, so encoded must live until SaveBytes returns.
    SaveBytes(path, std::span(reinterpret_cast<const std::uint8_t*>(encoded.constData()),
                              static_cast<std::size_t>(encoded.size())));
}

void SaveText(const std::string& path, std::string_view text)
{
    SaveBytes(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}
