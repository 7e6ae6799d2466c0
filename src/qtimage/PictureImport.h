#pragma once

#include <QImage>

#include <string>

#include "Circle.h"
#include "FrameData.h"

// A picture read from a file, or why it could not be.
struct PictureRead {
    QImage picture;
    std::string error;

    bool Ok() const { return error.empty(); }
};

// Reads a picture file (PNG, JPEG, or any other format the image library
// reads), upright as its orientation tag says. When it can't, `error` says
// why on one line ("cannot read picture <path>: <reason>"), quoting what the
// image library said: for anything but a regular file (a pipe is never
// waited on), a picture too large to hold, and a picture that does not decode
// whole (cut short, damaged). The library's own messages never reach stderr.
PictureRead ReadPicture(const std::string& path);

// `picture` as a frame: scaled to FrameWidth x FrameHeight (smoothly, ignoring
// the aspect ratio and any transparency), each pixel's Y, U, V from
// InverseColour, stored pair by pair with StorePixelPair (the pair's mean
// chroma, each its own luma, rounded half to even and clamped to a byte);
// `circle` goes to the trailer.
FrameData ImportPicture(const QImage& picture, Circle circle);
