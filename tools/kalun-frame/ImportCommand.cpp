#include "ImportCommand.h"

#include <QImageReader>
#include <QString>

#include <CLI/CLI.hpp>

#include <memory>

#include "ColourInverse.h"
#include "CommandArguments.h"
#include "PixelPair.h"
#include "ToolError.h"
#include "ToolOutput.h"

namespace {

struct ImportOptions {
    std::string picture;
    std::string output;
    std::string circle;
    CLI::Option* circleOption = nullptr;
};

constexpr NumberRange ByteRange{0, 255};
constexpr NumberRange CircleRanges[] = {ByteRange, ByteRange, ByteRange};
Yuv PixelYuv(const QRgb* line, int x)
{
    return InverseColour(qRed(line[x]), qGreen(line[x]), qBlue(line[x]));
}

void ImportRow(const QRgb* line, int y, FrameData& frame)
{
    for (int x = 0; x < FrameWidth; x += 2)
        StorePixelPair(frame, x, y, PixelYuv(line, x), PixelYuv(line, x + 1));
}

Circle ParseCircle(const std::string& text)
{
    const std::vector<int> xyr = ParseNumberList(text, CircleRanges, "--circle", "X,Y,R, each 0..255");
    return Circle{static_cast<std::uint8_t>(xyr[0]), static_cast<std::uint8_t>(xyr[1]),
                  static_cast<std::uint8_t>(xyr[2])};
}

void RunImport(const ImportOptions& options)
{
    const Circle circle = options.circleOption->count() > 0 ? ParseCircle(options.circle) : Circle{};
    RefuseOverwritingInput(options.picture, options.output);
    const FrameData frame = ImportPicture(ReadPicture(options.picture), circle);
    SaveBytes(options.output, frame);
}

}  // namespace

QImage ReadPicture(const std::string& path)
{
    QImageReader reader(QString::fromLocal8Bit(path.data(), static_cast<qsizetype>(path.size())));
    reader.setAutoTransform(true);
    const QImage picture = reader.read();
    if (picture.isNull())
        throw ToolError("cannot read picture " + path + ": " + reader.errorString().toStdString());
    return picture;
}

FrameData ImportPicture(const QImage& picture, Circle circle)
{
    const QImage scaled = picture.convertToFormat(QImage::Format_RGB32)
                              .scaled(FrameWidth, FrameHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    FrameData frame{};
    for (int y = 0; y < FrameHeight; ++y)
        ImportRow(reinterpret_cast<const QRgb*>(scaled.constScanLine(y)), y, frame);
    SetStoredCircle(frame, circle);
    return frame;
}

void AddImportCommand(CLI::App& app)
{
    auto options = std::make_shared<ImportOptions>();
    CLI::App* command = app.add_subcommand("import", "turn a PNG or JPEG picture into a frame file");
    command->add_option("IMAGE", options->picture, "picture to read")->required();
    command->add_option("OUT", options->output, "frame file to write")->required();
    options->circleOption =
        command->add_option("--circle", options->circle, "X,Y,R: the circle for the trailer (default 0,0,0)");
    command->callback([options] { RunImport(*options); });
}
