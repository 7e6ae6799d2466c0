#pragma once

#include <QImage>

#include <string>

#include "FrameData.h"
#include "FrameInput.h"

namespace CLI {
class App;
}

// Reads a picture file (PNG, JPEG, or any other format the image library
// reads), upright as its orientation tag says. Throws ToolError when it can't.
QImage ReadPicture(const std::string& path);

// `picture` as a frame: scaled to FrameWidth x FrameHeight (smoothly, ignoring
// the aspect ratio and any transparency), each pixel's Y, U, V from
// InverseColour clamped to 0..255, the two pixels of a group sharing the
// average of their U and of their V and keeping their own luma, all rounded
// half to even; `circle` goes to the trailer.
FrameData ImportPicture(const QImage& picture, Circle circle);

// kalun-frame import IMAGE OUT.bin [--circle X,Y,R]
void AddImportCommand(CLI::App& app);
