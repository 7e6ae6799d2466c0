/*
 * Turns a picture into an image and has Qt write it as PNG into memory; a failed save gives an
 * empty vector.
 */
#include "PngEncoder.h"

#include <QBuffer>
#include <QByteArray>

#include "PictureImage.h"

std::vector<std::uint8_t> PngEncoder::Png(const PictureSurface& picture) const
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!PictureImage(picture).save(&buffer, "PNG"))
        return {};
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}
