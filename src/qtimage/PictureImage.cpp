/*
 * Copies the core's pixels into Qt images row by row, and enlarges images by repeating pixels.
 * Rows are accessed as QRgb, which is valid only because each image accessed so is Format_RGB32.
 */
#include "PictureImage.h"

#include <algorithm>

namespace {

QRgb RgbOf(const PixelQuad& quad)
{
    // qRgb sets alpha to 255, the opaque value Format_RGB32 expects.
    return qRgb(quad.Red, quad.Green, quad.Blue);
}

}  // namespace

QImage PixelDataImage(const PixelData& pixels)
{
    QImage image(FrameWidth, FrameHeight, QImage::Format_RGB32);
    for (int y = 0; y < FrameHeight; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < FrameWidth; ++x)
            line[x] = RgbOf(pixels[PixelIndex(x, y)]);
    }
    return image;
}

QImage PictureImage(const PictureSurface& picture)
{
    QImage image(picture.Width(), picture.Height(), QImage::Format_RGB32);
    for (int y = 0; y < picture.Height(); ++y) {
        const auto source = picture.ScanLine(y);
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        std::transform(source.begin(), source.end(), line, RgbOf);
    }
    return image;
}

QImage Enlarge(const QImage& image, int factor)
{
    // Lets an image of another format be read as QRgb below.
    const QImage source = image.convertToFormat(QImage::Format_RGB32);
    QImage enlarged(source.width() * factor, source.height() * factor, QImage::Format_RGB32);
    for (int y = 0; y < enlarged.height(); ++y) {
        // With factor 3, rows 0 to 2 read source row 0 and rows 3 to 5 read row 1; columns repeat
        // likewise.
        const auto* from = reinterpret_cast<const QRgb*>(source.constScanLine(y / factor));
        auto* to = reinterpret_cast<QRgb*>(enlarged.scanLine(y));
        for (int x = 0; x < enlarged.width(); ++x)
            to[x] = from[x / factor];
    }
    return enlarged;
}
