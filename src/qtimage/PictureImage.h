#pragma once

#include <QImage>

#include "PictureSurface.h"
#include "PixelQuad.h"

// The core's pictures as Qt images, for the tool's picture files and the
// report's PNG, exactly their colours, top row first.

// The converted frame as an image.
QImage PixelDataImage(const PixelData& pixels);

// A picture's persistent image as an image.
QImage PictureImage(const PictureSurface& picture);

// Each pixel becomes a factor x factor block of the same colour: no smoothing.
QImage Enlarge(const QImage& image, int factor);
