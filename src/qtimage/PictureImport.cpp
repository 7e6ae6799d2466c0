#include "PictureImport.h"

#include <QFile>
#include <QImageReader>
#include <QSize>
#include <QString>

#include <algorithm>
#include <vector>

#include "ColourInverse.h"
#include "InputFile.h"
#include "LibraryMessages.h"
#include "PixelPair.h"

namespace {

Yuv PixelYuv(const QRgb* line, int x)
{
    return InverseColour(qRed(line[x]), qGreen(line[x]), qBlue(line[x]));
}

void ImportRow(const QRgb* line, int y, FrameData& frame)
{
    for (int x = 0; x < FrameWidth; x += 2)
        StorePixelPair(frame, x, y, PixelYuv(line, x), PixelYuv(line, x + 1));
}

PictureRead Refused(const std::string& path, const std::string& reason)
{
    return {QImage(), "cannot read picture " + path + ": " + reason};
}

// Import holds the picture at 4 bytes a pixel (Format_RGB32) whatever its file
// stores, so the image library's allocation limit applies to that size.
constexpr qint64 HeldBytesPerPixel = 4;

// Why a picture of `size` is refused unread, or "" when it can be held.
std::string TooLargeReason(QSize size)
{
    constexpr qint64 BytesPerMegabyte = 1024 * 1024;
    const qint64 limit = QImageReader::allocationLimit() * BytesPerMegabyte;
    if (!size.isValid() || limit <= 0 || qint64{size.width()} * size.height() * HeldBytesPerPixel <= limit)
        return {};
    return "the picture is too large, " + std::to_string(size.width()) + " x " + std::to_string(size.height()) +
           " pixels (at most " + std::to_string(QImageReader::allocationLimit()) + " MB at " +
           std::to_string(HeldBytesPerPixel) + " bytes a pixel)";
}

// " (first; second)" quoting the library's messages on the error's one line, or "".
std::string InParentheses(const std::vector<std::string>& messages)
{
    std::string text;
    for (const std::string& message : messages)
        text += (text.empty() ? "" : "; ") + message;
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text.empty() ? text : " (" + text + ")";
}

}  // namespace

PictureRead ReadPicture(const std::string& path)
{
    InputFile input(path);
    if (!input.Error().empty())
        return Refused(path, input.Error());
    QFile file;
    if (!file.open(input.Release(), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return Refused(path, file.errorString().toStdString());
    QImageReader reader(&file);
    reader.setAutoTransform(true);
    const LibraryMessages messages;
    if (const std::string tooLarge = TooLargeReason(reader.size()); !tooLarge.empty())
        return Refused(path, tooLarge);
    QImage picture = reader.read();
    if (picture.isNull())
        return Refused(path, reader.errorString().toStdString() + InParentheses(messages.Warnings()));
    // A picture cut short or damaged still comes back, its missing part grey,
    // with only a warning to tell; a frame made from it would look whole.
    if (const std::vector<std::string> warnings = messages.Warnings(); !warnings.empty())
        return Refused(path, "the picture does not decode whole" + InParentheses(warnings));
    return {picture, {}};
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
